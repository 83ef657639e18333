// One piece of squishy art drawn as a 19 x 19 grid whose vertices a DeformarSquishy pushes around,
// optionally coloured by a PinturaSquishy through the mesh's own copy of the paint material.
#pragma once
#include <array>
#include <memory>

#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace Fenlora::BolasDeNieve {

class DeformarSquishy;
class PinturaSquishy;

// The paint shader's name and the game's template material of it (made once per run).
inline constexpr const char* ShaderPintura = "Fenlora/SquishyPintado";
[[nodiscard]] platform::Material MaterialPintura();

class MallaSquishy : public platform::Graphic {
 public:
  static constexpr int Divisiones = 18;  // cells per side
  static constexpr int Lado = Divisiones + 1;

  // ---- set by the game ----
  platform::Sprite sprite;                  // none: an empty mesh
  platform::Ref<DeformarSquishy> deformar;  // set by DeformarSquishy::Registrar
  std::shared_ptr<PinturaSquishy> pintura;  // set by Pintable

  // Draws the mesh painted by p through a copy of molde; an empty molde leaves it unpainted.
  void Pintable(const platform::Material& molde, std::shared_ptr<PinturaSquishy> p);
  // The mesh's own paint material (empty when unpainted).
  [[nodiscard]] const platform::Material& Propio() const { return propio; }
  // Changes the art and rebuilds.
  void PonerSprite(platform::Sprite s);

  // The texture rectangle (uMin, vMin, uMax, vMax) of s's full rectangle, trimmed borders included.
  [[nodiscard]] static std::array<float, 4> UVCompleto(const platform::Sprite& s);
  // The rectangle the art is drawn in: the graphic's rectangle at the art's aspect, centred.
  [[nodiscard]] platform::Rect Dibujo() const;

  [[nodiscard]] platform::Texture mainTexture() const override;

  // The paint step (the frame's update runs it with the scaled frame time).
  void Pintar(float dt);

 protected:
  void OnPopulateMesh(platform::VertexHelper& vh) override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  platform::Material propio;
};

}  // namespace Fenlora::BolasDeNieve
