/*
 * Turns touches on the phone's buttons into events, sounds and a pressed look, and fits the
 * screens to the tab bar. A key raises its own event, and the keypad that holds it plays the tone
 * and passes the value on. The pressed states are reset on disable, because a button hidden under
 * a finger may get no release.
 */
#include "phone/teclado_telefono.h"

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::Telefono {

using platform::Tweens;

// ---------------------------------------------------------------- TeclaTelefono

void TeclaTelefono::OnWake() {
  imagen = object().GetComponent<platform::Image>();
  if (imagen) colorNormal = imagen->color();
}

void TeclaTelefono::OnPointerDown(platform::PointerEventData&) {
  // Counts fingers, so with two on the key it sinks once and rises when the last one lifts, while
  // alPresionar is raised for both.
  if (dedos++ == 0) {
    Tweens::Kill(&transform());
    Tweens::Scale(transform(), hundida, 0.06f).SetRealTime().SetLink(&object());
    if (imagen) imagen->SetColor(colorPresionada);
  }
  alPresionar.Raise(this);
}

void TeclaTelefono::OnPointerUp(platform::PointerEventData&) {
  // A release can arrive after OnDisable has zeroed the count. Going to -1 would make the next
  // press miss the 0 test and not sink.
  if (dedos == 0) return;
  if (--dedos == 0) Soltar();
}

void TeclaTelefono::Soltar() {
  Tweens::Kill(&transform());
  Tweens::Scale(transform(), 1, 0.2f).SetEase(platform::Ease::OutBack).SetRealTime().SetLink(&object());
  if (imagen) imagen->SetColor(colorNormal);
}

void TeclaTelefono::OnDisable() {
  dedos = 0;
  Tweens::Kill(&transform());
  transform().SetLocalScale({1, 1, 1});
  if (imagen) imagen->SetColor(colorNormal);
}

// ---------------------------------------------------------------- TecladoTelefono

void TecladoTelefono::OnWake() {
  teclas_.clear();
  for (TeclaTelefono* t : object().GetComponentsInChildren<TeclaTelefono>(true))
    teclas_.push_back(t->alPresionar.Subscribe([this](TeclaTelefono* tecla) { Presionada(tecla); }));
}

void TecladoTelefono::Presionada(TeclaTelefono* tecla) {
  if (!tecla) return;
  // A key without tone, or a keypad without source, still reports its value.
  if (platform::AudioSource* f = fuente.Get(); f && tecla->Tono()) f->PlayOneShot(tecla->Tono());
  alTeclear.Raise(tecla->Valor());
}

// ---------------------------------------------------------------- BotonRepetir

void BotonRepetir::OnPointerDown(platform::PointerEventData&) {
  if (presionado) return;
  presionado = true;
  siguiente = platform::Time::RealTime() + espera;
  Tweens::Kill(&transform());
  Tweens::Scale(transform(), 0.88f, 0.06f).SetRealTime().SetLink(&object());
  alRepetir.Raise();
}

void BotonRepetir::OnUpdate() {
  if (!presionado || platform::Time::RealTime() + platform::Time::Epsilon < siguiente) return;
  // Steps from the planned time, not from now, so slow frames do not slow the rhythm: pressed at
  // 10.00, it repeats at 10.45, 10.54 and 10.63. After a late frame the missed ones follow one per
  // frame.
  siguiente += intervalo;
  alRepetir.Raise();
}

void BotonRepetir::OnPointerUp(platform::PointerEventData&) {
  if (!presionado) return;
  presionado = false;
  Tweens::Kill(&transform());
  Tweens::Scale(transform(), 1, 0.2f).SetEase(platform::Ease::OutBack).SetRealTime().SetLink(&object());
}

void BotonRepetir::OnDisable() {
  presionado = false;
  Tweens::Kill(&transform());
  transform().SetLocalScale({1, 1, 1});
}

// ---------------------------------------------------------------- CarasBoton

void CarasBoton::Poner(const platform::Sprite& cara, const platform::Sprite& caraPresionada) {
  normal = cara;
  presionado = caraPresionada;
  Pintar();
}

void CarasBoton::OnPointerDown(platform::PointerEventData&) {
  abajo = true;
  Pintar();
}

void CarasBoton::OnPointerUp(platform::PointerEventData&) {
  abajo = false;
  Pintar();
}

void CarasBoton::OnDisable() {
  abajo = false;
  Pintar();
}

void CarasBoton::Pintar() {
  // Without a pressed face the normal one stays.
  if (auto* img = object().GetComponent<platform::Image>()) img->SetSprite(abajo && presionado ? presionado : normal);
}

// ---------------------------------------------------------------- AcomodarTelefono

void AcomodarTelefono::Conectar(platform::Object* barraPestanas, const std::vector<platform::Object*>& pantallas) {
  barra = barraPestanas;
  arribaDeLaBarra.clear();
  for (platform::Object* p : pantallas) arribaDeLaBarra.emplace_back(p);
  // Forgets the last height, so the new objects are laid out even if the screen has not changed.
  altoVisto = -1;
}

void AcomodarTelefono::OnAfterUpdate() {
  platform::Object* padre = object().parent();
  auto* r = padre ? dynamic_cast<platform::RectTransform*>(&padre->transform()) : nullptr;
  if (!r) return;
  const float h = r->rect().height;
  // Height 0 means no layout yet; an unchanged height needs no work.
  if (h <= 0 || platform::Approximately(h, altoVisto)) return;
  altoVisto = h;
  Acomodar(h);
}

void AcomodarTelefono::Acomodar(float altoPantalla) {
  // A height of 1499 gives a bar of 200, and 1500 gives 320. The bar's height and the screens'
  // bottom inset get the same figure, so they meet without gap or overlap.
  const float b = AltoBarra(altoPantalla);
  if (platform::Object* o = barra.Get()) {
    platform::RectTransform& r = platform::EnsureRectTransform(*o);
    r.SetSizeDelta({r.sizeDelta().x, b});
  }
  for (const auto& p : arribaDeLaBarra)
    if (platform::Object* o = p.Get()) {
      platform::RectTransform& r = platform::EnsureRectTransform(*o);
      r.SetOffsetMin({r.offsetMin().x, b});
    }
}

}  // namespace Fenlora::Telefono
