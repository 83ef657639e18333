// The toy wind instrument: a row of keys sharing two voices, a repeat guard for touches only
// (a song may repeat a key at any speed), and a pressed look that shrinks and darkens the key.
#pragma once
#include <vector>

#include "instruments/ajuste_al_hueco.h"
#include "instruments/bocinas.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace Fenlora::Instrumentos {

class InstrumentoDeSoplo : public platform::Component {
 public:
  struct Llave {
    platform::Ref<platform::Image> llave;
    platform::SharedClip nota;
  };
  static constexpr int Voces = 2;
  static constexpr int Prioridad = 128;
  static constexpr float Apagado = 0.1f;
  static constexpr float SostenerToque = 0.12f;
  static constexpr float SostenerCancion = 0.7f;

  platform::Ref<platform::Object> instrumento;
  platform::Ref<AjusteAlHueco> ajuste;
  std::vector<Llave> llaves;
  platform::Ref<platform::AudioSource> audioFuente;
  float colorHundida = 0.72f;
  float escalaHundida = 0.88f;
  float repiqueMinimo = 0.06f;

  Bocinas voces;
  std::vector<double> ultimoToque;  // real time of each key's last note, -1 = never
  platform::Vec3 escalaInstrumento{1, 1, 1};

  // Plays key i pressed for sostener seconds; cancion marks a song-book note (no guard).
  void Tocar(int i, float sostener, bool cancion);

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace Fenlora::Instrumentos
