// The colouring screens' background, the picker's card grid sizing and the sparkle star sprite.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::Colorear {

// Sprites by name (without their atlas prefix).
using IndiceSprites = std::map<std::string, platform::Sprite, std::less<>>;

// Sky gradient, castle, two hills, frost in the top corners and 14 drifting snowflakes.
class FondoColorear : public platform::Component {
 public:
  static constexpr int CantidadCopos = 14;

  struct Copo {
    platform::Ref<platform::Object> rect;
    float velocidad = 0;  // fall speed, units per second
    float vaiven = 0;     // sway amplitude, units
    float fase = 0;       // sway phase, radians
    float giro = 0;       // spin, degrees per second
    float x = 0;          // horizontal position, fraction of the area's width
  };

  // Builds the background as the first child of padre (behind the whole screen).
  static FondoColorear* Crear(platform::Object* padre, const IndiceSprites& piezas);
  // Fills raiz, the component's own element; called by Crear.
  void Construir(platform::Object* raiz, const IndiceSprites& piezas);
  // An element with a rectangle and a graphic of kind G, on the UI layer, that never takes touches.
  template <typename G>
  static G* Nuevo(std::string nombre, platform::Object* padre) {
    platform::Object* o = platform::CreateUiObject(std::move(nombre), padre);
    o->SetLayer(platform::UiLayer);
    G* g = o->AddComponent<G>();
    g->SetRaycastTarget(false);
    return g;
  }
  // Puts a flake desdeArriba units below the area's top, swaying on real time.
  void Colocar(const Copo& copo, float desdeArriba) const;

  platform::Ref<platform::Object> area;
  platform::Texture cielo;  // 1 x 64, owned; released with the component
  std::vector<Copo> copos;

  // The sky's colour at row i of 64 (0 at the bottom).
  [[nodiscard]] static platform::Color ColorCielo(int i);

 protected:
  void OnUpdate() override;
  void OnDestroy() override;
};

// Sizes the picker's grid: 2 or 3 columns of cards of a fixed aspect filling the viewport's width.
class RejillaColorear : public platform::Component {
 public:
  platform::Ref<platform::GridLayoutGroup> rejilla;
  platform::Vec2 tarjeta{560, 700};
  int minimoColumnas = 2, maximoColumnas = 3;
  float lados = 44;       // margin left and right
  float separacion = 44;  // gap between cards, both ways
  float arriba = 320, abajo = 60;

  // Stores the grid and the values, then lays the grid out.
  void Configurar(platform::GridLayoutGroup* destino, platform::Vec2 tamanoTarjeta, int columnasMinimas,
                  int columnasMaximas, float margenLados, float entreTarjetas, float margenArriba, float margenAbajo);
  // Lays the grid out for the component's own width; nothing without a grid or a width.
  void Refrescar();
  // The column count for a viewport width (halves round to even), clamped to the limits.
  [[nodiscard]] int ColumnasPara(float ancho) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Subscription tamano_;
};

// Procedural sprites: the white five-pointed star with a dark outline of the card sparkles.
class TexturasToque {
 public:
  static constexpr platform::Color32 Contorno{30, 24, 44, 255};

  // The star of tam x tam pixels as a sprite "estrella" (the caller owns it and its texture).
  [[nodiscard]] static platform::Sprite Estrella(int tam);
  // The star's pixels, row 0 at the bottom.
  [[nodiscard]] static std::vector<platform::Color32> PixelesEstrella(int tam);
  // A sprite over a new texture of the pixels (row 0 at the bottom), pivot at the centre, 100 per unit.
  [[nodiscard]] static platform::Sprite Hacer(const std::vector<platform::Color32>& px, int ancho, int alto,
                                              std::string nombre);
};

}  // namespace Fenlora::Colorear
