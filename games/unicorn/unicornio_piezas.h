// The unicorn of the unicorn-care game, built from separate part pictures in its own art space
// (823 x 1072 units, origin top-left, y down), dressed with the clothes it wears and kept alive
// on the game clock: breathing, head sway, tail wag, random blinks and chewing on request.
//
// ImagenMitad draws one half of a picture, so the two eyes can show the halves of one eye-pair
// picture at their own anchors.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform

namespace Fenlora::Unicornio {

using platform::Vec2;

// A graphic of the left or the right half of a sprite, its trimmed margins respected: the whole
// half maps onto the rectangle and the margins only shrink the quad.
class ImagenMitad : public platform::Graphic {
 public:
  platform::Sprite sprite;  // none: nothing is drawn
  bool izquierda = true;    // true: the left half

  // A new half graphic named nombre under padre (local placement), pivot at its centre, no touches.
  static ImagenMitad* Crear(std::string nombre, platform::RectTransform* padre, bool izquierda);

  // The picture's texture, or the default white texture without one.
  [[nodiscard]] platform::Texture mainTexture() const override;

 protected:
  void OnPopulateMesh(platform::VertexHelper& vh) override;
};

// One part of a table: picture p centred at (x, y) in art space, scale s, mirrored, turned giro
// degrees counter-clockwise.
struct FilaPieza {
  std::string_view p;
  float x, y, s;
  bool flip;
  float giro;
};

// A clothing anchor in art space; the picture is scaled to ancho.
struct AnclaRopa {
  float x, y, ancho;
};

class UnicornioPiezas : public platform::Component {
 public:
  static constexpr float AnchoPng = 823, AltoPng = 1072;
  static constexpr float EscalaOjos = 2.05f;
  static constexpr Vec2 OjoIzq{198, 528}, OjoDer{499, 528};
  static constexpr Vec2 LugarBoca{360, 690};
  static constexpr Vec2 Cuello{382, 760};
  static constexpr Vec2 BaseCola{560, 900};
  static constexpr Vec2 PuntoBoca = LugarBoca, PuntoOjoIzq = OjoIzq, PuntoOjoDer = OjoDer;
  static constexpr std::string_view Prefijo = "UNICORNGAME-";

  // The part tables, in drawing order.
  static const std::array<FilaPieza, 4> Cuerpo;
  static const std::array<FilaPieza, 2> Delanteras;
  static const std::array<FilaPieza, 4> Cabeza;
  // Category -> anchor; "zapato" gives the y and width of both shoes (at x 272 and 440).
  static const std::map<std::string, AnclaRopa, std::less<>> Ropa;
  static constexpr float ZapatoIzqX = 272, ZapatoDerX = 440;

  // Picture finder by name; returns none for a missing picture.
  using Buscador = std::function<platform::Sprite(std::string_view)>;
  // Worn clothes: category -> item number.
  using Puesto = std::map<std::string, int>;

  // Builds the figure in its own rectangle (823 x 1072 x escala canvas units). ropa may be null.
  void Armar(Buscador buscar, float escala, const Puesto* ropa);
  [[nodiscard]] bool armado() const { return grupoCuerpo != nullptr; }

  // The figure's own rectangle.
  [[nodiscard]] platform::RectTransform& Rect() const;
  // Sets the resting eyes, cancels a running blink and shows them at once.
  void Ojos(std::string_view cuales);
  // Shows a mouth and stops chewing.
  void Boca(std::string_view cual);
  // Chews for segundos of figure time, then smiles.
  void Masticar(float segundos = 1.4f);
  // An art-space point as a local point of the figure's rectangle.
  [[nodiscard]] Vec2 PuntoLocal(float x, float y) const;
  // One frame of the idle life after dt seconds of figure time (the figure's update runs it with
  // the game delta); nothing before Armar. Allocates nothing.
  void Vivir(float dt);

  // ---- state, read by the game and the tests ----
  float k = 0;  // canvas units per art unit
  std::string ojosAhora = "abiertos";
  std::string ojosQuieto = "abiertos";
  float siguienteParpadeo = 0;
  float finParpadeo = -1;
  float tiempo = 0;
  bool masticando = false;
  float finMasticar = 0;

  [[nodiscard]] platform::RectTransform* grupoDelCuerpo() const { return grupoCuerpo; }
  [[nodiscard]] platform::RectTransform* grupoDeLaCabeza() const { return grupoCabeza; }
  [[nodiscard]] platform::RectTransform* giroCola() const { return cola; }
  [[nodiscard]] const std::vector<ImagenMitad*>& ojos() const { return ojosImg; }
  [[nodiscard]] platform::Image* boca() const { return bocaImg; }

 protected:
  void OnUpdate() override;

 private:
  platform::RectTransform* Grupo(std::string nombre, Vec2 pivote);
  void Envolver(platform::Image* pieza, Vec2 pivote);
  platform::Image* Pieza(platform::RectTransform* padre, const FilaPieza& f);
  void PonerRopa(platform::RectTransform* padre, std::string_view categoria);
  void RopaEn(platform::RectTransform* padre, const std::string& nombre, float x, float y, float ancho, bool flip);
  void Ojo(std::string nombre, bool izquierda, Vec2 en);
  void PonerOjos(std::string_view cuales);
  void PonerOjos(std::string_view cuales, const platform::Sprite& s);
  void MostrarBoca(const platform::Sprite& s);
  [[nodiscard]] Vec2 Lugar(float x, float y) const { return {k * x, -k * y}; }
  [[nodiscard]] platform::Sprite Buscar(std::string_view nombre) const;

  Buscador arte;
  const Puesto* ropa = nullptr;  // only during Armar
  platform::RectTransform* grupoCuerpo = nullptr;
  platform::RectTransform* grupoCabeza = nullptr;
  platform::RectTransform* cola = nullptr;
  std::vector<ImagenMitad*> ojosImg;
  platform::Image* bocaImg = nullptr;
  // Looked up once per blink routine and chew, so a figure's frame allocates nothing.
  platform::Sprite ojosCerrados, ojosQuietoSprite;
  platform::Sprite bocaAbierta, bocaMasticando;

  friend class UnicornioPrueba;
};

}  // namespace Fenlora::Unicornio
