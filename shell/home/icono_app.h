// One home-screen icon: its picture squashes on press and bounces back on release; a tap bursts
// five snowflakes into the effects layer and, 0.18 s later (real time), opens the icon's scene
// behind the loading screen. While one icon is opening, or any scene change runs, every icon is
// busy and ignores presses and taps.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/timers.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/events.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::Main {

class IconoApp : public platform::Component, public platform::PointerDownHandler, public platform::PointerUpHandler {
 public:
  using Requires = platform::RequiredComponents<platform::Button>;

  // The design width of an icon; flake sizes and distances scale with width / IconoDiseno.
  static constexpr float IconoDiseno = 290;
  // One flake of the burst: offset from the icon's centre and size, design units.
  struct Copito {
    float dx, dy, tamano;
  };
  static constexpr std::array<Copito, 5> Copitos = {Copito{-150, 140, 34}, Copito{140, 120, 26}, Copito{160, -110, 30},
                                                    Copito{-130, -140, 22}, Copito{0, 175, 20}};

  // The scene it opens; empty: a tap only raises alTocar.
  [[nodiscard]] const std::string& Escena() const { return escena; }
  // True while an icon is opening its scene or a scene change runs.
  [[nodiscard]] static bool Ocupado();
  // The icon whose scene is opening, or null.
  [[nodiscard]] static IconoApp* Abriendo() { return abriendo.Get(); }
  // Engine start: no icon is opening.
  static void Reiniciar();

  // The tap: the burst, then the scene change after esperaAntesDeAbrir (or alTocar). Ignored while busy.
  void Tocado();
  // Starts the scene change now, from this icon.
  void Abrir();
  // Stops the picture's tweens and springs it back to scale 1.
  void Rebotar();
  // Bursts the five flakes into the effects layer.
  void Copos();

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;

  // Set with the scene.
  std::string escena;
  platform::Ref<platform::Object> dibujo;       // the picture that sinks and bounces (default: first child)
  platform::Sprite copo;                        // flake of the burst; none: no burst
  platform::Ref<platform::Object> capaEfectos;  // where flakes appear (default: the icon's parent)
  float apretado = 0.9f;                        // picture scale while pressed
  float esperaAntesDeAbrir = 0.18f;             // seconds of real time from the tap to the change

  // Raised on a tap when escena is empty.
  platform::Event<> alTocar;
  // A press is under way.
  bool apretando = false;

 protected:
  void OnWake() override;
  // Ends a press and puts the picture back at scale 1, so a hidden icon never stays squashed.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] platform::RectTransform* Dibujo() const;

  int clic_ = 0;
  platform::Ref<platform::Button> boton_;
  platform::TimerHandle espera_;
  platform::Subscription fallo_;

  inline static platform::Ref<IconoApp> abriendo;
};

}  // namespace Fenlora::Main
