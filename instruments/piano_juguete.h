// The toy piano: a row of keys from the lowest note, each with two voices so neighbouring notes
// ring together, a pressed look, a low mode an octave down (new notes only) with its halo, and
// the song book on the same object playing through the same keys.
#pragma once
#include <vector>

#include "instruments/ajuste_al_hueco.h"
#include "instruments/bocinas.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace Fenlora::Instrumentos {

class PianoJuguete : public platform::Component {
 public:
  struct Tecla {
    platform::Ref<platform::Image> tecla;
    platform::SharedClip nota;
  };
  static constexpr int VocesPorTecla = 2;
  static constexpr int Prioridad = 128;
  static constexpr float Apagado = 0.12f;
  static constexpr float SostenerToque = 0.12f;
  static constexpr float SostenerCancion = 0.7f;  // of the note's seconds
  static constexpr float TonoGrave = 0.5f;

  platform::Ref<platform::Object> piano;
  platform::Ref<AjusteAlHueco> ajuste;
  std::vector<Tecla> teclas;
  platform::Ref<platform::Object> botonGrave;
  platform::Ref<platform::Image> estelaGrave;
  platform::Ref<platform::AudioSource> audioFuente;
  float colorHundida = 0.72f;

  std::vector<Bocinas> voces;
  platform::Vec3 escalaPiano{1, 1, 1};
  bool grave = false;

  // Plays key i (nothing outside the keys) at pitch 0.5 in low mode.
  void Sonar(int i);
  // Key i pressed for sostener seconds.
  void Hundir(int i, float sostener);
  void TocarTecla(int i);
  // Back to scale 1 and white, tweens stopped.
  static void Soltar(platform::Image& tecla);
  void CambiarGrave();

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace Fenlora::Instrumentos
