// A button of the music player's window: acts on press (not on click), shows a pressed face
// while held, squashes on press and bounces back on release, on real time.
#pragma once
#include <cstdint>
#include <limits>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/events.h"
#include "platform/ui/image.h"

namespace Fenlora::Main {

class BotonMusica : public platform::Component, public platform::PointerDownHandler, public platform::PointerUpHandler {
 public:
  using Requires = platform::RequiredComponents<platform::Image>;

  // dedo while no pointer holds the button.
  static constexpr int SinDedo = std::numeric_limits<std::int32_t>::min();
  static constexpr float EscalaApretado = 0.94f;
  static constexpr float SegundosApretar = 0.05f;
  static constexpr float EscalaRebote = 1.05f;
  static constexpr float SegundosRebote = 0.08f;
  static constexpr float SegundosVolver = 0.14f;

  // Replaces both faces (an empty pressed face shows the normal one) and repaints.
  void Poner(platform::Sprite nuevoNormal, platform::Sprite nuevoPresionado);
  // The normal face's size on screen, canvas units (the rectangle's size without a normal face).
  [[nodiscard]] platform::Vec2 Medida() const;
  // Shows the face of the current state and sizes the button for it.
  void Pintar();

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;

  // Faces, set with the scene.
  platform::Sprite normal;
  platform::Sprite presionado;
  // On-screen width of the normal face, canvas units; 0 keeps the sprite's own size. The pressed
  // face keeps the same proportion.
  float ancho = 0;
  // Raised on press.
  platform::Event<> alTocar;
  // Read-only state: held, and by which pointer.
  bool abajo = false;
  int dedo = SinDedo;

 protected:
  void OnWake() override;
  // Released, at rest and repainted, so a button hidden mid-press comes back whole.
  void OnDisable() override;

 private:
  [[nodiscard]] float Factor() const;
};

}  // namespace Fenlora::Main
