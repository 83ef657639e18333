/*
 * Places the hand at a world position, pops it in and loops a skeleton animation; a drag adds a
 * movement sequence on top. Preparar stops the previous gesture first, so a new one can start at
 * any moment.
 */
#include "nail_salon/manita_guia.h"

#include "platform/ui/rect_transform.h"

namespace Fenlora::Unas {

using platform::Tweens;

void ManitaGuia::OnWake() {
  rect_ = platform::RectOf(&object());
  if (platform::SkeletonGraphic* g = esqueleto.Get()) g->SetRaycastTarget(false);
}

void ManitaGuia::Preparar(platform::Vec3 q, std::string_view animacion) {
  object().SetActive(true);
  Detener();
  transform().SetPosition(q);
  transform().SetLocalScale({0.6f, 0.6f, 1});
  Tweens::Scale(transform(), 1.0f, 0.25f).SetEase(platform::Ease::OutBack).SetRealTime();
  if (platform::SkeletonGraphic* g = esqueleto.Get()) {
    g->Initialize();
    if (platform::AnimationState* s = g->animationState()) (void)s->SetAnimation(animacion, true);
  }
}

void ManitaGuia::Tocar(platform::Vec3 q) { Preparar(q, "click"); }

void ManitaGuia::Arrastrar(platform::Vec3 desde, platform::Vec3 hasta) {
  Preparar(desde, "click");
  platform::Transform& t = transform();
  platform::Sequence s = Tweens::NewSequence();
  // One pass takes 0.9 + 0.25 + 0.01 + 0.15 = 1.31 s, so the three last 3.93 s.
  s.Append(Tweens::Move(t, hasta, Ida).SetEase(platform::Ease::InOutSine))
      .AppendInterval(Espera)
      .Append(Tweens::Move(t, desde, Vuelta))
      .AppendInterval(Pausa);
  s.SetLoops(Pasadas).SetRealTime().SetLink(&object()).OnComplete([m = platform::Ref<ManitaGuia>(this)] {
    if (ManitaGuia* g = m.Get()) {
      // Cleared before Ocultar, so that Detener does not kill the sequence that is just
      // completing.
      g->haySecuencia_ = false;
      g->Ocultar();
    }
  });
  secuencia_ = s;
  haySecuencia_ = true;
}

void ManitaGuia::Detener() {
  if (haySecuencia_) {
    haySecuencia_ = false;
    secuencia_.Kill();
  }
  // The pop-in scale is not part of the sequence and has to be stopped separately.
  Tweens::Kill(&transform());
}

void ManitaGuia::Ocultar() {
  Detener();
  object().SetActive(false);
}

}  // namespace Fenlora::Unas
