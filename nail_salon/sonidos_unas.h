// The salon's sound player: every salon sound by name, one-shots through six sources in turn (the
// pitch set first), repeated sounds at most once per spacing, and looping sounds that keep playing
// only while they are requested every frame.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Fenlora::Unas {

class SonidosUnas : public platform::Component {
 public:
  static constexpr float CallarDespues = 0.15f;
  static constexpr int Bocinas = 6;

  // Editor data, set before it wakes: names and their clips, pairwise.
  std::vector<std::string> nombres;
  std::vector<platform::SharedClip> clips;
  float separacion = 0.18f;

  // The living player, or null.
  [[nodiscard]] static SonidosUnas* Actual() { return actual.Get(); }

  // Plays nombre once at volumen and tono; with repetido, not again within separacion seconds.
  static void Tocar(std::string_view nombre, float volumen = 1, float tono = 1, bool repetido = false);
  // Keeps the looping nombre playing while it is asked for every frame.
  static void Continuo(std::string_view nombre, float volumen = 1);

  void Sonar(std::string_view nombre, float volumen, float tono, bool repetido);
  void SonarContinuo(std::string_view nombre, float volumen);

  // For tests and the play-through: the sources and the looping source of a name (or null).
  [[nodiscard]] platform::AudioSource* Bocina(int i) const { return bocinas_[static_cast<std::size_t>(i)]; }
  [[nodiscard]] int Turno() const { return turno_; }
  [[nodiscard]] platform::AudioSource* ContinuoDe(std::string_view nombre) const;
  [[nodiscard]] bool Tiene(std::string_view nombre) const { return porNombre_.contains(nombre); }

 protected:
  void OnWake() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::map<std::string, platform::SharedClip, std::less<>> porNombre_;
  std::map<std::string, double, std::less<>> ultimo_;
  std::array<platform::AudioSource*, Bocinas> bocinas_{};
  int turno_ = 0;
  std::map<std::string, platform::AudioSource*, std::less<>> continuos_;
  std::map<std::string, double, std::less<>> pedido_;

  inline static platform::Ref<SonidosUnas> actual;
};

}  // namespace Fenlora::Unas
