// The entrance and idle life of the home screen's icons. The first time the home screen shows in
// a run the icons pop in one by one with rising notes (a pentatonic scale over four overlapping
// voices) and a final sound; after that they breathe, and now and then a random one hops.
// The entrance runs on its own clock, which waits for the first smooth frames and advances by at
// most PasoMaximo per frame, so slow start-up frames neither hide nor skip part of it.
#pragma once
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "shell/ui/ronda_de_voces.h"

namespace Fenlora::Main {

class IconosMain : public platform::Component {
 public:
  // The largest clock step per frame, seconds.
  static constexpr float PasoMaximo = 1.0f / 30.0f;
  // A frame is smooth below this real-time delta; the entrance starts after two in a row, or
  // at the latest this long after waking.
  static constexpr float CuadroFluido = 0.1f;
  static constexpr float EsperaMaxima = 0.6f;
  static constexpr int Voces = 4;

  struct Rango {
    float min, max;
  };

  // The entrance has played in this run (set by the first IconosMain that wakes).
  [[nodiscard]] static bool YaAparecieron() { return yaAparecieron; }
  // Engine start: the entrance has not played.
  static void Reiniciar() { yaAparecieron = false; }
  // The out-back growth curve for progress p in [0, 1] with overshoot rebote.
  [[nodiscard]] static float SalidaConRebote(float p, float rebote);
  // The pitch of icon i's note.
  [[nodiscard]] float Tono(int i) const;
  // Plays clip once at pitch and volume on the next voice (cycling); nothing without voices or clip.
  void Sonar(const platform::SharedClip& clip, float tono, float volumen);

  // Set with the scene.
  std::vector<platform::Ref<platform::Object>> iconos;              // grid icons, then the dock's
  float esperaArranque = 0;                                         // seconds from a smooth start to the first icon
  float pausaEntreIconos = 0.084f;                                  // seconds between one icon and the next
  float duracionCrecer = 0.35f;                                     // seconds each icon takes to grow
  float rebote = 2.2f;                                              // overshoot of the growth curve
  float giroEntrada = 14;                                           // largest arrival tilt, degrees
  float respirar = 0.015f;                                          // breathing amplitude, fraction of the size
  Rango cadaSaltito{2.5f, 5};                                       // seconds between hops
  float duracionSaltito = 0.6f;                                     // seconds of a hop
  platform::Ref<platform::AudioSource> fuente;                      // the first voice; none: silent
  platform::SharedClip sonidoIcono;                                 // each icon's note
  platform::SharedClip sonidoFinal;                                 // when all have appeared
  float tonoBase = 0.6f;                                            // the first icon's pitch
  std::vector<float> notas{0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};  // semitones above tonoBase
  float volumenFinal = 0.6f;

  // Run-time state, read-only from outside.
  struct Estado {
    float inicio = -10;     // clock time its growth starts
    float giroInicial = 0;  // degrees
    float fase = 0;         // radians
    float ritmo = 1;
    float saltito = -10;  // clock time of its last hop
    bool sono = false;    // its note has sounded
  };
  float reloj = 0;
  bool esperandoArranque = false;
  int cuadrosFluidos = 0;
  double despertoEn = 0;
  std::vector<Estado> estados;
  float finalEn = -1;
  float siguienteSaltito = 0;
  UI::RondaDeVoces voces;

 protected:
  void OnWake() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  [[nodiscard]] bool Arranco();
  [[nodiscard]] float Azar(Rango r) const;

  inline static bool yaAparecieron = false;
};

}  // namespace Fenlora::Main
