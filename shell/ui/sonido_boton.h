// The tap sound: every tap of the app plays as a one-shot on one shared audio source that
// survives scene changes, so taps overlap instead of cutting each other off.
#pragma once
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/ui/events.h"

namespace Fenlora::UI {

// As a component: sounds its clip when pressed with the primary button (every touch is).
class SonidoBoton : public platform::Component, public platform::PointerDownHandler {
 public:
  // Resource-store path of the default tap sound.
  static constexpr std::string_view ClipPorDefecto = "boton-toque";
  static constexpr float VolumenPorDefecto = 0.8f;

  // Plays the default tap once at volumen (0..1) on the shared source. The clip is loaded on
  // first use; while it cannot be loaded nothing plays and no source is made.
  static void Tocar(float volumen = VolumenPorDefecto);
  // The shared source, made on first use: the object "SonidoBoton", kept across scenes.
  static platform::AudioSource& Bocina();
  // Engine start: forgets the source (its object is gone) and the default clip.
  static void Reiniciar();

  // Plays sonido once at volumen on the shared source; only while active and enabled.
  void Sonar();

  void OnPointerDown(platform::PointerEventData& e) override;

  platform::SharedClip sonido;
  float volumen = VolumenPorDefecto;

 private:
  inline static platform::Ref<platform::AudioSource> bocina;
  inline static platform::SharedClip porDefecto;
  inline static bool avisado = false;  // the missing default clip was reported once
};

}  // namespace Fenlora::UI
