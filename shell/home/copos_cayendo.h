// The endless snowfall over the home screen's wallpaper: one layer of flakes built from one
// sprite in a pattern that looks scattered but is seeded (the same every time) and repeats every
// four rows, slid down at a steady speed and wrapped after four rows, so the fall shows no seam.
#pragma once
#include <string_view>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

namespace Fenlora::Main {

// Needs a rect transform (installed when it wakes); the layer covers that rectangle.
class CoposCayendo : public platform::Component {
 public:
  static constexpr std::string_view NombreCapa = "__CapaCopos";
  static constexpr int Periodo = 4;  // rows after which the pattern repeats

  // Removes the layer and builds it again for the rectangle's current size, keeping how far it fell.
  void Armar();
  // Asks for a rebuild on the next frame.
  void MarcarSucio() { sucio = true; }

  // Set with the scene.
  platform::Sprite copo;                  // none: no snow
  platform::Color color{1, 1, 1, 0.59f};  // the flakes' tint
  platform::Vec2 tamano{44, 72};          // smallest and largest flake side, canvas units
  platform::Vec2 separacion{230, 230};    // between flakes of a row (x) and between rows (y)
  float desorden = 20;                    // how far each flake strays from its place
  float velocidad = 30;                   // canvas units per second

  // State, read-only from outside.
  platform::Ref<platform::Object> capa;  // the layer, or none
  float bajado = 0;                      // how far the layer has fallen, [0, four rows)
  bool sucio = false;                    // rebuild on the next frame

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Quitar();

  platform::Subscription alCambiarTamano_;
};

}  // namespace Fenlora::Main
