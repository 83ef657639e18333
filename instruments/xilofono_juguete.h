// The toy xylophone: bars from the longest and lowest, two voices each, a repeat guard for touches
// and songs alike, and a punch of scale and rotation on every strike.
#pragma once
#include <vector>

#include "instruments/bocinas.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"

namespace Fenlora::Instrumentos {

class XilofonoJuguete : public platform::Component {
 public:
  struct Barra {
    platform::Ref<platform::Object> barra;
    platform::SharedClip nota;
  };
  static constexpr int VocesPorBarra = 2;
  static constexpr int Prioridad = 128;
  static constexpr float Apagado = 0.1f;

  platform::Ref<platform::Object> xilofono;
  std::vector<Barra> barras;
  platform::Ref<platform::AudioSource> audioFuente;
  // The shortest time (real seconds) before the same bar sounds again.
  float repiqueMinimo = 0.045f;

  std::vector<Bocinas> voces;
  std::vector<double> ultimoGolpe;  // real time of each bar's last note, -1 = never
  platform::Vec3 escalaXilofono{1, 1, 1};

  // Strikes bar i, unless it sounded less than repiqueMinimo ago.
  void Golpear(int i);

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace Fenlora::Instrumentos
