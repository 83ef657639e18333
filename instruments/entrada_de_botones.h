// The staggered pop-in of a set of buttons with rising blips, on its first frame. With
// soloLaPrimeraVez it plays once per run for its screen ("scene/object"); the memory lasts for the
// run and is cleared at engine start. Tweens run on real time.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"

namespace Fenlora::Instrumentos {

class EntradaDeBotones : public platform::Component {
 public:
  // The buttons, in the order they appear.
  std::vector<platform::Ref<platform::Object>> botones;
  bool soloLaPrimeraVez = false;
  float espera = 0.1f;
  float entreBotones = 0.05f;
  float duracion = 0.35f;
  // Source of the pop (its group, volume and blend are copied to the extra voices) and the pop.
  platform::Ref<platform::AudioSource> audioFuente;
  platform::SharedClip sonido;
  float separacionSonido = 0.1f;
  // Pitch step per button when there are no notes.
  float subidaTono = 0;
  // Semitones above tonoBase of pop i (the last one repeats).
  std::vector<int> notas;
  float tonoBase = 1;
  float volumen = 1;
  // Four pop voices, made on first use.
  std::vector<platform::Ref<platform::AudioSource>> fuentes;
  int siguienteFuente = 0;

  // Keys of the screens whose entrance already played in this run.
  inline static std::set<std::string> yaEntraron;
  // Engine start: no entrance has played.
  static void Reiniciar() { yaEntraron.clear(); }

  // Plays one pop at pitch tono; nothing without a source or a pop.
  void Sonar(float tono);
  // The pitch of button i's pop.
  [[nodiscard]] float Tono(int i) const;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  std::vector<platform::Tween> tweens_;
};

}  // namespace Fenlora::Instrumentos
