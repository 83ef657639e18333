/*
 * Plays taps through one lazily made audio source, which the static default tap and the component
 * instances share. Tocar finds its clip before asking for the source, while Sonar uses the clip
 * set on its own component.
 */
#include "shell/ui/sonido_boton.h"

#include "platform/resources/resources.h"

namespace Fenlora::UI {

void SonidoBoton::Tocar(float volumen) {
  if (!porDefecto) {
    // The store warns about a missing clip; say it once, then only retry once it is there.
    if (avisado && !platform::Resources::Exists(ClipPorDefecto)) return;
    avisado = true;
    porDefecto = platform::Resources::LoadClip(ClipPorDefecto);
    if (!porDefecto) return;
  }
  Bocina().PlayOneShot(porDefecto, volumen);
}

platform::AudioSource& SonidoBoton::Bocina() {
  // The reference yields null once the source is gone, so the next tap builds a new one instead of
  // using a dead pointer.
  if (platform::AudioSource* fuente = bocina.Get()) return *fuente;
  platform::Object* obj = platform::Object::Create("SonidoBoton");
  platform::Object::KeepAcrossScenes(obj);
  auto* fuente = obj->AddComponent<platform::AudioSource>();
  fuente->SetPlayOnWake(false);
  bocina = fuente;
  return *fuente;
}

void SonidoBoton::Reiniciar() {
  bocina.Reset();
  // Clearing the clip and the flag together lets a new run load, and warn, afresh.
  porDefecto.reset();
  avisado = false;
}

void SonidoBoton::Sonar() {
  if (!sonido || !isActiveAndEnabled()) return;
  Bocina().PlayOneShot(sonido, volumen);
}

void SonidoBoton::OnPointerDown(platform::PointerEventData& e) {
  if (e.button == platform::PointerButton::Left) Sonar();
}

}  // namespace Fenlora::UI
