/*
 * Handles a home-screen icon's touch: the picture shrinks while pressed and bounces back, and a
 * tap throws a burst of snowflakes. An icon with a scene then waits a moment and asks the loading
 * screen to change to it; one without a scene raises alTocar instead. The icons share abriendo,
 * the icon now opening, and while it is set or a scene change is under way, presses and taps are
 * ignored.
 */
#include "shell/home/icono_app.h"

#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "shell/core/pantalla_carga.h"

namespace Fenlora::Main {
namespace {

using platform::Ease;
using platform::Tweens;
using platform::Vec2;
using platform::Vec3;

constexpr float SegundosApretar = 0.08f;
constexpr float SegundosRebote = 0.3f;
constexpr float ReboteExceso = 2.6f;

}  // namespace

bool IconoApp::Ocupado() { return abriendo.isAlive() || UI::PantallaCarga::Pasando(); }

void IconoApp::Reiniciar() { abriendo.Reset(); }

void IconoApp::OnWake() {
  platform::EnsureRectTransform(object());
  if (auto* b = GetComponent<platform::Button>()) {
    // Remembered so that OnDestroy can take the listener off the same button.
    boton_ = b;
    clic_ = b->onClick().AddListener([this] { Tocado(); });
  }
  if (!dibujo && object().childCount() > 0) dibujo = object().child(0);
  // A change that did not happen (unknown scene, a load that broke off) must not leave every
  // icon busy for the rest of the run.
  fallo_ = UI::PantallaCarga::alFallar.Subscribe([this](const std::string&) {
    // Just the icon that started the opening clears the mark; the others hear the same failure and
    // leave it alone.
    if (abriendo == this) abriendo.Reset();
  });
}

void IconoApp::OnDisable() {
  apretando = false;
  if (platform::RectTransform* rt = Dibujo()) {
    Tweens::Kill(rt);
    // Killing the tween midway would leave the picture shrunk, so it goes back to full size for
    // the next time it is enabled.
    rt->SetLocalScale({1, 1, 1});
  }
}

void IconoApp::OnDestroy() {
  if (platform::Button* b = boton_.Get()) b->onClick().RemoveListener(clic_);
  // A destroyed icon must not stay marked as opening, nor have its delayed call run.
  if (abriendo == this) abriendo.Reset();
  platform::Timers::Cancel(espera_);
  fallo_.Reset();
  if (platform::RectTransform* rt = Dibujo()) Tweens::Kill(rt);
}

platform::RectTransform* IconoApp::Dibujo() const {
  platform::Object* o = dibujo.Get();
  return o ? &platform::EnsureRectTransform(*o) : nullptr;
}

void IconoApp::OnPointerDown(platform::PointerEventData& e) {
  if (e.button != platform::PointerButton::Left || Ocupado()) return;
  apretando = true;
  platform::RectTransform* rt = Dibujo();
  if (!rt) return;
  Tweens::Kill(rt);
  Tweens::Scale(*rt, apretado, SegundosApretar).SetRealTime();
}

void IconoApp::OnPointerUp(platform::PointerEventData&) {
  // Bounces back only after a press that OnPointerDown accepted, so other buttons and presses made
  // while busy do nothing.
  if (!apretando) return;
  apretando = false;
  Rebotar();
}

void IconoApp::Rebotar() {
  platform::RectTransform* rt = Dibujo();
  if (!rt) return;
  // The press animation may still be running, and two tweens would fight over the same scale.
  Tweens::Kill(rt);
  Tweens::Scale(*rt, 1, SegundosRebote).SetEase(Ease::OutBack, ReboteExceso).SetRealTime();
}

void IconoApp::Tocado() {
  if (Ocupado()) return;
  Copos();
  if (escena.empty()) {
    alTocar.Raise();
    return;
  }
  // Set before the wait starts, so a second tap on this or another icon is refused during it.
  // Abrir does not clear it; a failed change or the icon's destruction does.
  abriendo = this;
  espera_ = platform::Timers::After(
      esperaAntesDeAbrir, [this] { Abrir(); }, platform::TimeKind::Real, &object());
}

void IconoApp::Abrir() { UI::PantallaCarga::Cambiar(escena, {}, &platform::EnsureRectTransform(object())); }

void IconoApp::Copos() {
  if (!copo) return;
  platform::Object* capa = capaEfectos.Get();
  if (!capa) capa = object().parent();
  if (!capa) return;
  platform::RectTransform& rtCapa = platform::EnsureRectTransform(*capa);
  const platform::RectTransform& rtIcono = platform::EnsureRectTransform(object());
  const Vec3 centro = rtIcono.TransformPoint(Vec3(rtIcono.rect().center()));
  // The icon's centre goes through world space into the layer's own space. The flakes are anchored
  // to the layer's centre, so that centre is subtracted to get an anchored position.
  const Vec2 enCapa = rtCapa.InverseTransformPoint(centro).xy() - rtCapa.rect().center();  // AlAncla
  // Scales flake sizes and distances with the icon: one drawn at half of IconoDiseno throws flakes
  // half as large and half as far.
  const float k = rtIcono.rect().width / IconoDiseno;
  const platform::Rect px = copo.rect();
  const float proporcion = px.width > 0 ? px.height / px.width : 1;

  for (const Copito& c : Copitos) {
    platform::Object* obj = platform::CreateUiObject("Copito", capa);
    platform::RectTransform& rt = platform::EnsureRectTransform(*obj);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    const float w = k * c.tamano * 2.2f;
    rt.SetSizeDelta({w, w * proporcion});
    auto* img = obj->AddComponent<platform::Image>();
    img->SetSprite(copo);
    img->SetPreserveAspect(true);
    img->SetUseSpriteMesh(true);
    img->SetRaycastTarget(false);
    rt.SetAnchoredPosition(enCapa);
    rt.SetLocalScale({0.25f, 0.25f, 1});
    const float giro = platform::Random::Range(-40.0f, 40.0f);
    rt.SetLocalEulerAngles({0, 0, giro});
    const float vuelta = platform::Random::Range(-120.0f, 120.0f);

    platform::Sequence s = Tweens::NewSequence();
    // Growth ends at 0.28 s, before the shrink starts at 0.38 s, so the two scale tweens never
    // overlap. Fade, shrink and spin all end at 0.7 s, when the flake is already transparent and
    // gets destroyed.
    s.Insert(0, platform::UiTweens::MoveAnchored(rt, enCapa + Vec2{c.dx, c.dy} * k, 0.42f).SetEase(Ease::OutCubic))
        .Insert(0, Tweens::Scale(rt, 1, 0.28f).SetEase(Ease::OutBack, 2))
        .Insert(0, Tweens::RotateZ(rt, giro + vuelta, 0.7f).SetEase(Ease::OutQuad))
        .Insert(0.38f, platform::UiTweens::Fade(*img, 0, 0.32f).SetEase(Ease::InQuad))
        .Insert(0.38f, Tweens::Scale(rt, 0.6f, 0.32f).SetEase(Ease::InQuad));
    s.SetRealTime().SetLink(obj).OnComplete([obj] { platform::Object::Destroy(obj); });
  }
}

}  // namespace Fenlora::Main
