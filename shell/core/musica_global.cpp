#include "shell/core/musica_global.h"

#include <algorithm>

#include "platform/io/preferences.h"

namespace Fenlora {

bool MusicaGlobal::Apagada() { return platform::Preferences::GetInt(Clave, 0) == 1; }

void MusicaGlobal::Registrar(platform::AudioSource* fuente) {
  if (!fuente) return;
  platform::Ref<platform::AudioSource> ref(fuente);
  if (std::find(fuentes.begin(), fuentes.end(), ref) == fuentes.end()) fuentes.push_back(ref);
  fuente->SetMute(Apagada());
}

void MusicaGlobal::Apagar(bool apagada) {
  if (apagada == Apagada()) return;
  platform::Preferences::SetInt(Clave, apagada ? 1 : 0);
  // A failed save is logged by the preferences; the switch still holds for this run.
  (void)platform::Preferences::Save();
  // Last to first, so that removing an entry does not skip the next one.
  for (std::size_t i = fuentes.size(); i-- > 0;) {
    platform::AudioSource* fuente = fuentes[i].Get();
    if (!fuente) {
      fuentes.erase(fuentes.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    fuente->SetMute(apagada);
  }
  if (alCambiar.ListenerCount() > 0) alCambiar.Raise(apagada);
}

}  // namespace Fenlora
