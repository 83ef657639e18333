// The app's one music switch. Music sources register; while music is off they are muted, and
// muting keeps playback advancing, so switching back on continues where each source is.
#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace Fenlora {

class MusicaGlobal {
 public:
  // Preference key (integer): 1 is music off; any other value or none is on.
  static constexpr std::string_view Clave = "musica-apagada";

  // Read from the preferences on every call.
  [[nodiscard]] static bool Apagada();
  // Adds a music source (once) and sets its mute to Apagada at once; null is ignored.
  // The source is held weakly: a destroyed one stays listed until the next Apagar.
  static void Registrar(platform::AudioSource* fuente);
  // Switches music off (true) or on (false): stores, saves, re-applies the mute to every live
  // source and raises alCambiar. Does nothing when the state does not change.
  static void Apagar(bool apagada);
  // Entries of the source list, destroyed ones included until the next Apagar.
  [[nodiscard]] static int Registradas() { return static_cast<int>(fuentes.size()); }
  // Engine start: empties the source list (every object is gone by then).
  static void Reiniciar() { fuentes.clear(); }

  // Raised by Apagar with the new off state.
  inline static platform::Event<bool> alCambiar;

 private:
  inline static std::vector<platform::Ref<platform::AudioSource>> fuentes;
};

}  // namespace Fenlora
