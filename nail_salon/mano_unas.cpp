/*
 * Takes the hand through its care steps to painting and then to the photo. Iniciar builds the
 * image pools and subscriptions once and then resets; IrAlPaso enters a step, RevisarListo notices
 * that it is done, Completar marks it, and PulsarSiguiente moves on, at once or after a short
 * wait. The step number, the tool index within it and the done flag steer the strip, the progress
 * bar, the hints and the touches. Effects are drawn from fixed pools of images that are hidden and
 * reused, never created during play.
 */
#include "nail_salon/mano_unas.h"

#include <algorithm>
#include <cmath>

#include "nail_salon/catalogo_unas.h"
#include "nail_salon/manita_guia.h"
#include "nail_salon/sonidos_unas.h"
#include "nail_salon/unas_juego.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

namespace Fenlora::Unas {

using platform::Ease;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Tweens;
using platform::Vec2;
using platform::Vec3;

namespace {

platform::PunchOptions Golpe(int vibrato) { return {.vibrato = vibrato, .elasticity = 0.5f}; }

// A random point within radius r.
Vec2 EnCirculo(float r) {
  const float a = platform::Random::Range(0.0f, 6.2831853f);
  // The square root spreads the points evenly over the disc: with r = 25 a random value of 0.25
  // gives a distance of 12.5, and the inner half radius does hold a quarter of the area.
  const float d = r * std::sqrt(platform::Random::Value());
  return {std::cos(a) * d, std::sin(a) * d};
}

const platform::Sprite& Al(const std::vector<platform::Sprite>& lista) {
  // Static, because the function returns a reference and an empty list has no element to refer to.
  static const platform::Sprite nada;
  if (lista.empty()) return nada;
  return lista[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(lista.size())))];
}

// Both targets are needed: scale tweens hang on the transform and fades on the image, and the
// effect sequences are tagged with one or the other.
void Detener(Image* img) {
  if (!img) return;
  Tweens::Kill(&img->transform());
  Tweens::Kill(img);
}

}  // namespace

// Sets the alpha of every graphic below the element; invisible touch targets (no picture, alpha 0)
// stay invisible.
void ManoUnas::Alfa(Object* o, float a) {
  if (!o) return;
  if (auto* g = o->GetComponent<Image>(); g && (g->sprite() || g->color().a > 0)) g->SetAlpha(a);
  if (auto* g = o->GetComponent<platform::RawImage>(); g && (g->texture() || g->color().a > 0)) g->SetAlpha(a);
  for (Object* c : o->children()) Alfa(c, a);
}

// ---- building and new hands ----

Image* ManoUnas::NuevaImagen(const char* nombre, const platform::Sprite& sprite, float factor) {
  // Without an effects layer the pools fill with empty references, which is why their users test
  // each image before touching it.
  Object* capa = efectos.Get();
  if (!capa) return nullptr;
  Object* o = platform::CreateUiObject(nombre, capa);
  o->SetLayer(platform::UiLayer);
  RectTransform& rt = platform::EnsureRectTransform(*o);
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  auto* img = o->AddComponent<Image>();
  img->SetUseSpriteMesh(true);
  img->SetRaycastTarget(false);
  if (sprite) {
    img->SetSprite(sprite);
    rt.SetSizeDelta(sprite.rect().size() * factor);
  }
  return img;
}

void ManoUnas::Iniciar() {
  // Building happens on the first call only; later calls just reset the hand, so pools and
  // subscriptions are not doubled.
  if (!construido) {
    construido = true;
    UnasJuego* j = juego.Get();
    for (int i = 0; i < Unas; ++i) {
      // A nail with no design in the game, or with no game at all, is started with an empty
      // Diseno.
      const Diseno d =
          j && i < static_cast<int>(j->Disenos().size()) ? j->Disenos()[static_cast<std::size_t>(i)] : Diseno{};
      if (i < static_cast<int>(unas.size()))
        if (VistaUna* v = unas[static_cast<std::size_t>(i)].Get()) {
          v->Iniciar(d);
          subs_.push_back(v->alTocar.Subscribe([this, i] { TocarUna(i); }));
        }
      if (i < static_cast<int>(unasBandeja.size()))
        if (VistaUna* v = unasBandeja[static_cast<std::size_t>(i)].Get()) {
          v->Iniciar(d);
          if (platform::Transform* p = v->transform().parent()) {
            // On the tray the touch is taken by the nail's parent, not by the nail view; a
            // ToqueUna already there is reused.
            auto* t = p->object().GetComponent<ToqueUna>();
            if (!t) t = p->object().AddComponent<ToqueUna>();
            subs_.push_back(t->alTocar.Subscribe([this, i] { TocarUna(i); }));
          }
        }
    }
    const CatalogoUnas* cat = CatalogoUnas::Actual();
    // Wraps around the list, so a pool may be larger than its set of pictures: with four pictures,
    // k = 5 takes number 1.
    const auto sprite = [](const std::vector<platform::Sprite>& l, int k) {
      return l.empty() ? platform::Sprite{} : l[static_cast<std::size_t>(k) % l.size()];
    };
    static const std::vector<platform::Sprite> ninguno;
    const auto& ms = cat ? cat->manchas : ninguno;
    const auto& es = cat ? cat->espumas : ninguno;
    const auto& bs = cat ? cat->burbujas : ninguno;
    const auto& cs = cat ? cat->cremas : ninguno;
    for (int k = 0; k < 6; ++k) manchas.push_back({NuevaImagen("mancha", sprite(ms, k), 0.9f), 1, 1, false, false});
    for (int k = 0; k < 30; ++k) {
      // Every third image is a bubble, so the 30 split into 20 of foam and 10 bubbles.
      const bool burbuja = k % 3 == 2;
      espuma.push_back({NuevaImagen("espuma", burbuja ? sprite(bs, k) : sprite(es, k), burbuja ? 0.8f : 0.7f), 1,
                        burbuja ? 0.2f : 0.4f, false, false});
    }
    for (int k = 0; k < 9; ++k) cremas.push_back({NuevaImagen("crema", sprite(cs, k), 0.6f), 1, 0.3f, false, false});
    // Sparkles, drops and small bubbles start without a picture, since each use picks one at
    // random.
    for (int k = 0; k < 16; ++k) destellos.push_back(NuevaImagen("destello", {}, 1));
    for (int k = 0; k < 10; ++k) polvito.push_back(NuevaImagen("polvito", cat ? cat->polvito : platform::Sprite{}, 1));
    for (int k = 0; k < 5; ++k)
      pedacitos.push_back(NuevaImagen("pedacito", cat ? cat->pedacito : platform::Sprite{}, 1));
    for (int k = 0; k < 10; ++k) gotas.push_back(NuevaImagen("gota", {}, 1));
    for (int k = 0; k < 14; ++k) burbujitas.push_back(NuevaImagen("burbujita", {}, 1));
    // New images start out active, so both kinds of pool are hidden here until Encender or Tomar
    // shows one.
    for (auto* l : {&manchas, &espuma, &cremas})
      for (Sucio& s : *l)
        if (Image* i = s.img.Get()) i->object().SetActive(false);
    for (auto* l : {&destellos, &polvito, &pedacitos, &gotas, &burbujitas})
      for (auto& r : *l)
        if (Image* i = r.Get()) i->object().SetActive(false);
    if (ZonaFrotar* z = zonaMano.Get())
      subs_.push_back(z->alTocar.Subscribe([this](platform::PointerEventData&) { Toco(); }));
  }
  Reiniciar();
}

void ManoUnas::Reiniciar() {
  if (UnasJuego* j = juego.Get())
    for (const Diseno& d : j->Disenos()) d->Reiniciar();
  for (int i = 0; i < Unas; ++i) {
    cortada[static_cast<std::size_t>(i)] = limaLista[static_cast<std::size_t>(i)] =
        secaLista[static_cast<std::size_t>(i)] = false;
    limado[static_cast<std::size_t>(i)] = secado[static_cast<std::size_t>(i)] = 0;
    if (i < static_cast<int>(unas.size()))
      if (VistaUna* v = unas[static_cast<std::size_t>(i)].Get()) {
        v->PonerLarga(false);
        v->PonerToque(false);
        // Stops a nudge from Empujar that is still running and restores the scale it may have left
        // half way.
        Tweens::Kill(&v->transform());
        v->transform().SetLocalScale({1, 1, 1});
      }
  }
  pesoGastado = 0;
  cremaSoltada = 0;
  for (auto* l : {&manchas, &espuma, &cremas})
    for (Sucio& s : *l) Apagar(s);
  idxEspuma = idxCrema = 0;
  LimpiarEfectos();
  // A pending advance from the previous hand would otherwise move the new one on by a step.
  OlvidarAvance();
  paso = 0;
  PonerPose(false, false);
  Empezar();
}

void ManoUnas::Empezar() {
  // Without the care tools on the strip a new hand starts clean, cut and filed, on the paint step.
  if (herramientas.empty()) {
    SaltarAPintar();
    return;
  }
  EnsuciarMano();
  IrAlPaso(PasoLimpiar, false);
}

void ManoUnas::OnEnable() {
  // The component may be enabled before Iniciar has built anything; there is nothing to tidy up
  // then.
  if (!construido) return;
  LimpiarEfectos();
  for (const auto& e : elementos) (void)e;
  // A drag interrupted by disabling may not have had its release, so its image, flag and finger
  // are reset here and the tools are made fully visible again.
  if (Object* a = arrastre.Get()) a->SetActive(false);
  arrastrando = false;
  dedo = -1;
  for (const auto& h : herramientas)
    if (HerramientaUna* t = h.Get()) Alfa(&t->object(), 1);
}

void ManoUnas::OnDestroy() {
  // The pulse of the current step loops without end, and these tweens act on other objects'
  // transforms, so they are stopped explicitly.
  for (const auto& p : pasos)
    if (Image* i = p.Get()) Tweens::Kill(&i->transform());
  if (Object* t = tira.Get()) Tweens::Kill(&t->transform());
  if (Object* m = mano.Get()) Tweens::Kill(&m->transform());
  OlvidarAvance();
}

// ---- steps ----

void ManoUnas::OlvidarAvance() {
  // The flag tells whether the handle holds a call that has not run yet; only then is there
  // something to kill.
  if (hayAvance_) avance_.Kill();
  hayAvance_ = false;
  avanceEnEspera = false;
}

// The way into a step, whether by advancing, restarting or skipping. The step fields are set
// before the bar and the strip are refreshed, because both read them.
void ManoUnas::IrAlPaso(int n, bool animar) {
  OlvidarAvance();
  // Going past the cutting step counts the remaining nails as cut, so a skipped step leaves no
  // long nail behind. The growing tween is stopped before the long part is hidden.
  if (n > PasoCortar)
    for (int i = 0; i < Unas; ++i)
      if (!cortada[static_cast<std::size_t>(i)]) {
        cortada[static_cast<std::size_t>(i)] = true;
        if (i < static_cast<int>(unas.size()))
          if (VistaUna* v = unas[static_cast<std::size_t>(i)].Get()) {
            if (Image* l = v->Larga()) Tweens::Kill(&l->transform());
            v->PonerLarga(false);
          }
      }
  // Kept because paso is about to change: the hand zooms out only when the step being left was
  // painting.
  const int antes = paso;
  // Out-of-range requests stay at the ends: -1 gives step 0 and Pasos gives the last step.
  paso = std::clamp(n, 0, Pasos - 1);
  sub = 0;
  saliendoDePintar = false;
  listo = false;
  if (UnasJuego* j = juego.Get()) j->MostrarSiguiente(false);
  ActualizarBarra();
  Deslizar(animar);
  // The nails on the hand accept touches during the painting step only.
  for (const auto& u : unas)
    if (VistaUna* v = u.Get()) v->PonerToque(paso == PasoPintar);
  if (paso == PasoPintar)
    PonerPose(true, animar);
  else if (antes == PasoPintar)
    PonerPose(false, animar);
  // Each uncut nail grows from half its length, 0.08 s after the one before; the fifth starts at
  // 0.32 s and is done at 0.72 s.
  if (paso == PasoCortar) {
    for (int i = 0; i < static_cast<int>(unas.size()) && i < Unas; ++i) {
      if (cortada[static_cast<std::size_t>(i)]) continue;
      VistaUna* v = unas[static_cast<std::size_t>(i)].Get();
      Image* l = v ? v->Larga() : nullptr;
      if (!l) continue;
      v->PonerLarga(true);
      l->transform().SetLocalScale({1, 0.5f, 1});
      Tweens::Scale(l->transform(), Vec3{1, 1, 1}, 0.4f)
          .SetEase(Ease::OutBack)
          .SetDelay(static_cast<float>(i) * 0.08f)
          .SetRealTime();
    }
    SonidosUnas::Tocar("sticker", 0.6f, 1);
  }
  // Last, once the step is fully set up, because it may already be done: entering painting with a
  // nail painted completes it at once.
  RevisarListo();
}

void ManoUnas::PonerPose(bool zoom, bool animar) {
  Object* m = mano.Get();
  RectTransform* rt = m ? platform::RectOf(m) : nullptr;
  if (!rt) return;
  const Vec2 pos = zoom ? PosicionZoom : PosicionNormal;
  const float escala = zoom ? EscalaZoom : EscalaNormal;
  // A pose change still under way is stopped first; otherwise it would go on pulling the hand
  // towards the old place.
  Tweens::Kill(&m->transform());
  if (!animar) {
    rt->SetAnchoredPosition(pos);
    m->transform().SetLocalScale({escala, escala, 1});
    return;
  }
  platform::UiTweens::MoveAnchored(*rt, pos, 0.9f).SetEase(Ease::InOutCubic).SetRealTime();
  Tweens::Scale(m->transform(), escala, 0.9f).SetEase(Ease::InOutCubic).SetRealTime();
}

void ManoUnas::ActualizarBarra() {
  for (int i = 0; i < static_cast<int>(pasos.size()); ++i) {
    Image* img = pasos[static_cast<std::size_t>(i)].Get();
    if (!img) continue;
    // Earlier steps count as done whatever happened in them; the current one does only once listo
    // is set.
    const bool hecho = i < paso || (i == paso && listo);
    const platform::Sprite& s = hecho ? pasoHecho : pasoVacio;
    if (s) img->SetSprite(s);
    const float lado = i == paso ? 96.0f : 80.0f;
    img->rectTransform().SetSizeDelta({lado, lado});
    // Ends the endless pulse and removes its leftover scale, or a step that is no longer current
    // would keep beating.
    Tweens::Kill(&img->transform());
    img->transform().SetLocalScale({1, 1, 1});
    if (i == paso && !listo)
      Tweens::Scale(img->transform(), 1.1f, 0.6f)
          .SetEase(Ease::InOutSine)
          .SetLoops(-1, platform::LoopKind::Yoyo)
          .SetRealTime();
  }
}

void ManoUnas::Deslizar(bool animar) {
  const int desde = Desde[static_cast<std::size_t>(paso)];
  const int cuantos = Cuantos[static_cast<std::size_t>(paso)];
  // When tools are used one at a time the range shrinks to the single element desde + sub;
  // otherwise it spans all of the step's elements.
  const int a = UnaALaVez() ? desde + sub : desde;
  const int b = UnaALaVez() ? desde + sub : desde + cuantos - 1;
  const auto x = [this](int k) -> std::optional<float> {
    if (k < 0 || k >= static_cast<int>(elementos.size())) return std::nullopt;
    const Object* o = elementos[static_cast<std::size_t>(k)].Get();
    const RectTransform* r = o ? platform::RectOf(o) : nullptr;
    if (!r) return std::nullopt;
    return r->anchoredPosition().x;
  };
  if (Object* t = tira.Get())
    if (RectTransform* rt = platform::RectOf(t)) {
      const auto xa = x(a), xb = x(b);
      if (xa || xb) {
        // The strip moves opposite to the middle of the range: elements 3 and 4, at -5600 and
        // -4200, have their middle at -4900, so the strip goes to 4900.
        const float medio = (xa.value_or(*xb) + xb.value_or(*xa)) / 2;
        Tweens::Kill(&t->transform());
        if (animar)
          platform::UiTweens::MoveAnchoredX(*rt, -medio, 0.7f).SetEase(Ease::InOutCubic).SetRealTime();
        else
          rt->SetAnchoredPosition({-medio, rt->anchoredPosition().y});
      }
    }
  for (int k = 0; k < static_cast<int>(elementos.size()); ++k) {
    Object* o = elementos[static_cast<std::size_t>(k)].Get();
    if (!o) continue;
    const bool enRango = k >= a && k <= b;
    const bool delPaso = k >= desde && k < desde + cuantos;
    // The range in use is opaque, the step's other tools are hidden, and elements of other steps
    // are dimmed to 0.6.
    Alfa(o, enRango ? 1.0f : (delPaso ? 0.0f : 0.6f));
  }
  // Tools after the step's first pop in 0.35 s later, half way through the 0.7 s slide.
  if (animar && UnaALaVez() && sub > 0 && a < static_cast<int>(elementos.size()))
    if (Object* o = elementos[static_cast<std::size_t>(a)].Get()) {
      Tweens::Kill(&o->transform());
      o->transform().SetLocalScale({0.6f, 0.6f, 1});
      Tweens::Scale(o->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack).SetDelay(0.35f).SetRealTime();
    }
}

bool ManoUnas::AlgunaPintada() const {
  const UnasJuego* j = juego.Get();
  if (!j) return false;
  for (const Diseno& d : j->Disenos())
    if (d->HayAlgo()) return true;
  return false;
}

// Care steps can be left unfinished; painting holds the player until at least one nail has
// something on it.
bool ManoUnas::PuedeSeguir() const { return paso != PasoPintar || AlgunaPintada(); }

// The x scale is enough, because PonerPose gives x and y the same value; without a hand the scale
// is 1.
float ManoUnas::Escala() const {
  const Object* m = mano.Get();
  return m ? m->transform().localScale().x : 1.0f;
}

void ManoUnas::Toco() {
  if (UnasJuego* j = juego.Get()) j->Actividad();
}

void ManoUnas::RevisarListo() {
  // A finished step stays finished, so repeated checks cost nothing and do not celebrate twice.
  if (listo) return;
  switch (paso) {
    case PasoPintar:
      if (AlgunaPintada()) Completar();
      break;
    default: RevisarCuidado(); break;
  }
}

void ManoUnas::Completar() {
  if (listo) return;
  // Set before the bar is refreshed, which reads it to show the step as done and to leave out the
  // pulse.
  listo = true;
  // This must come before the punch below, since it kills the tweens on the step images.
  ActualizarBarra();
  if (paso < static_cast<int>(pasos.size()))
    if (Image* m = pasos[static_cast<std::size_t>(paso)].Get())
      Tweens::PunchScale(m->transform(), {0.3f, 0.3f, 0}, 0.4f, Golpe(6)).SetRealTime();
  SonidosUnas::Tocar("listo-paso", 1, 1);
  if (UnasJuego* j = juego.Get()) j->MostrarSiguiente(true);
}

void ManoUnas::Avanzar() {
  if (paso < Pasos - 1) {
    IrAlPaso(paso + 1, true);
  } else if (UnasJuego* j = juego.Get()) {
    j->AbrirFoto();
  }
}

void ManoUnas::PulsarSiguiente() {
  // Further presses are ignored while a delayed advance is waiting, so one wait moves on by one
  // step only.
  if (avanceEnEspera) return;
  const auto luego = [this](float segundos) {
    avanceEnEspera = true;
    hayAvance_ = true;
    avance_ = Tweens::DelayedCall(segundos, [ref = platform::Ref<ManoUnas>(this)] {
      ManoUnas* m = ref.Get();
      if (!m) return;
      // Both flags are cleared before Avanzar, because IrAlPaso calls OlvidarAvance, which would
      // otherwise kill the call that is running now.
      m->hayAvance_ = false;
      m->avanceEnEspera = false;
      m->Avanzar();
    });
    avance_.SetLink(&object());
  };
  // A finished care step advances at once. An unfinished one goes through SaltarPaso first, and
  // the advance waits EsperaAvance seconds.
  if (paso != PasoPintar) {
    if (listo) {
      Avanzar();
      return;
    }
    SaltarPaso();
    luego(EsperaAvance);
    return;
  }
  // Leaving painting needs a painted nail and happens once; IrAlPaso clears the flag when a step
  // is entered.
  if (!AlgunaPintada() || saliendoDePintar) return;
  saliendoDePintar = true;
  CopiarAVacias();
  listo = true;
  luego(EsperaPintar);
}

void ManoUnas::CopiarAVacias() {
  UnasJuego* j = juego.Get();
  if (!j) return;
  const auto& ds = j->Disenos();
  // The source is the first painted nail in nail order, chosen before any copying. If only nail 2
  // is painted, nails 0, 1, 3 and 4 all take its design; nails with anything on them are kept.
  const DisenoUna* primero = nullptr;
  for (const Diseno& d : ds)
    if (d->HayAlgo()) {
      primero = d.get();
      break;
    }
  if (!primero) return;
  bool copio = false;
  for (int i = 0; i < static_cast<int>(ds.size()); ++i) {
    DisenoUna& d = *ds[static_cast<std::size_t>(i)];
    if (d.HayAlgo()) continue;
    d.CopiarDe(primero);
    copio = true;
    Destello(CentroUna(i), 0.8f);
  }
  // One sound for the whole batch, and none when every nail was already painted.
  if (copio) SonidosUnas::Tocar("brillos", 1, 1);
}

void ManoUnas::TocarUna(int i) {
  // Touches from the hand and from the tray both arrive here; outside painting, or while a tool is
  // being dragged, they do nothing.
  if (paso != PasoPintar || arrastrando) return;
  Toco();
  if (UnasJuego* j = juego.Get()) j->AbrirUna(i);
}

void ManoUnas::SaltarAPintar() {
  for (auto* l : {&manchas, &espuma, &cremas})
    for (Sucio& s : *l) Apagar(s);
  // The nails are marked cut and filed before IrAlPaso runs, so the hand looks and counts as if
  // its care had been done.
  for (int i = 0; i < Unas; ++i) {
    cortada[static_cast<std::size_t>(i)] = limaLista[static_cast<std::size_t>(i)] = true;
    if (i < static_cast<int>(unas.size()))
      if (VistaUna* v = unas[static_cast<std::size_t>(i)].Get()) v->PonerLarga(false);
  }
  paso = PasoCrema;
  PonerPose(true, false);
  IrAlPaso(PasoPintar, false);
}

void ManoUnas::Empujar() {
  const UnasJuego* j = juego.Get();
  if (!j) return;
  for (int i = 0; i < Unas && i < static_cast<int>(j->Disenos().size()); ++i) {
    if (j->Disenos()[static_cast<std::size_t>(i)]->HayAlgo()) continue;
    if (i < static_cast<int>(unas.size()))
      if (VistaUna* v = unas[static_cast<std::size_t>(i)].Get()) {
        // Each nudge starts from scale 1; punching from a scale left by the previous one could let
        // the nail drift in size.
        Tweens::Kill(&v->transform());
        v->transform().SetLocalScale({1, 1, 1});
        Tweens::PunchScale(v->transform(), {0.18f, 0.18f, 0}, 0.5f, Golpe(5)).SetRealTime();
      }
    if (i < static_cast<int>(unasBandeja.size()))
      if (VistaUna* v = unasBandeja[static_cast<std::size_t>(i)].Get())
        if (platform::Transform* p = v->transform().parent()) {
          // On the tray the parent is nudged, so the whole place moves and not just the nail view.
          Tweens::Kill(p);
          p->SetLocalScale({1, 1, 1});
          Tweens::PunchScale(*p, {0.12f, 0.12f, 0}, 0.5f, Golpe(5)).SetRealTime();
        }
  }
}

void ManoUnas::OnUpdate() {
  // Unscaled time keeps nudges and checks running when game time is slowed or paused.
  const float dt = platform::Time::UnscaledDeltaTime();
  if (paso == PasoPintar) {
    pulso += dt;
    // The small margin absorbs the rounding of summed frame times, which could otherwise delay the
    // nudge by a frame.
    if (pulso + 1e-6f >= Empujon) {
      pulso = 0;
      Empujar();
    }
  } else {
    // Reset outside painting, so the first nudge comes a full Empujon after the step is entered.
    pulso = 0;
  }
  CuidarCadaCuadro(dt);
  if (UnaALaVez()) {
    revisar += dt;
    if (revisar + 1e-6f >= Revision) {
      revisar = 0;
      RevisarHerramienta();
      RevisarListo();
    }
  }
}

void ManoUnas::Pista(ManitaGuia* manita) {
  if (!manita) return;
  // A finished step points at the next button; painting points at the first nail still empty; a
  // care step leaves the choice to PistaCuidado.
  if (listo) {
    if (UnasJuego* j = juego.Get()) j->SenalarSiguiente(manita);
    return;
  }
  if (paso == PasoPintar) {
    const UnasJuego* j = juego.Get();
    if (!j) return;
    for (int i = 0; i < Unas && i < static_cast<int>(j->Disenos().size()); ++i)
      if (!j->Disenos()[static_cast<std::size_t>(i)]->HayAlgo()) {
        // CentroUna answers in the content's coordinates, while the guide hand is placed in world
        // space.
        manita->Tocar(AlMundo(CentroUna(i)));
        return;
      }
    return;
  }
  PistaCuidado(manita);
}

// ---- spots ----

void ManoUnas::Apagar(Sucio& s) {
  s.activo = false;
  if (Image* i = s.img.Get()) {
    Detener(i);
    i->object().SetActive(false);
  }
}

void ManoUnas::Encender(Sucio& s, Vec2 q) {
  s.activo = true;
  // A reused spot starts at full life, and its colour and scale are restored because AplicarVida
  // faded and shrank it.
  s.vida = 1;
  if (Image* i = s.img.Get()) {
    Detener(i);
    i->object().SetActive(true);
    i->SetColor(platform::Color::White());
    i->transform().SetLocalScale({1, 1, 1});
    i->rectTransform().SetAnchoredPosition(q);
  }
}

void ManoUnas::AplicarVida(Sucio& s) {
  if (Image* i = s.img.Get()) {
    // Opacity starts to drop only below a life of about 0.77, while size shrinks from the start:
    // life 0.5 gives alpha 0.65 and scale 0.875, life 0 gives alpha 0 and scale 0.75.
    i->SetAlpha(platform::Clamp01(1.3f * s.vida));
    const float e = 0.75f + 0.25f * platform::Clamp01(s.vida);
    i->transform().SetLocalScale({e, e, 1});
  }
}

// ---- effects ----

Image* ManoUnas::Tomar(std::vector<platform::Ref<Image>>& lista, int& indice) {
  // Hands out the pool in a ring, so when all are busy the one given out longest ago is taken
  // over. It may still be animating, which is why callers run Detener before setting it up.
  if (lista.empty()) return nullptr;
  if (indice < 0 || indice >= static_cast<int>(lista.size())) indice = 0;
  Image* img = lista[static_cast<std::size_t>(indice)].Get();
  indice = (indice + 1) % static_cast<int>(lista.size());
  if (img) img->object().SetActive(true);
  return img;
}

void ManoUnas::Destello(Vec2 q, float tam) {
  Image* img = Tomar(destellos, iDest);
  if (!img) return;
  Detener(img);
  const CatalogoUnas* cat = CatalogoUnas::Actual();
  // The conditional yields a temporary sprite, which the const reference keeps alive until the
  // function ends.
  const platform::Sprite& s = cat ? Al(cat->destellos) : platform::Sprite{};
  if (s) {
    img->SetSprite(s);
    img->rectTransform().SetSizeDelta(s.rect().size() * (0.6f * tam));
  }
  img->rectTransform().SetAnchoredPosition(q);
  img->rectTransform().SetLocalEulerAngles({0, 0, platform::Random::Range(-20.0f, 20.0f)});
  img->SetColor(platform::Color::White());
  img->transform().SetLocalScale({0, 0, 1});
  platform::Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Scale(img->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack))
      .Append(Tweens::Scale(img->transform(), 0.0f, 0.3f).SetEase(Ease::InBack))
      .AppendCallback([r = platform::Ref<Image>(img)] {
        if (Image* i = r.Get()) i->object().SetActive(false);
      });
  // Tagging the sequence with the transform lets Detener find it when this image is taken again
  // before its 0.5 s are over.
  seq.SetRealTime().SetTarget(&img->transform());
}

void ManoUnas::Burbujita(Vec2 q) {
  Image* img = Tomar(burbujitas, iBur);
  if (!img) return;
  Detener(img);
  const CatalogoUnas* cat = CatalogoUnas::Actual();
  const platform::Sprite& s = cat ? Al(cat->burbujas) : platform::Sprite{};
  if (s) {
    img->SetSprite(s);
    img->rectTransform().SetSizeDelta(s.rect().size() * platform::Random::Range(0.2f, 0.4f));
  }
  RectTransform& rt = img->rectTransform();
  rt.SetAnchoredPosition(q);
  img->SetColor(platform::Color::White());
  img->transform().SetLocalScale({0, 0, 1});
  // The pop-in runs beside the sequence below, which rises for 0.8 s, fades for 0.3 s and then
  // hides the image.
  Tweens::Scale(img->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack).SetRealTime();
  platform::Sequence seq = Tweens::NewSequence();
  seq.Append(platform::UiTweens::MoveAnchoredY(rt, q.y + 50, 0.8f))
      .Append(platform::UiTweens::Fade(*img, 0, 0.3f))
      .AppendCallback([r = platform::Ref<Image>(img)] {
        if (Image* i = r.Get()) i->object().SetActive(false);
      });
  seq.SetRealTime().SetTarget(img);
}

void ManoUnas::SoltarGota(Vec2 q) {
  Image* img = Tomar(gotas, iGota);
  if (!img) return;
  Detener(img);
  const CatalogoUnas* cat = CatalogoUnas::Actual();
  const platform::Sprite& s = cat ? Al(cat->gotas) : platform::Sprite{};
  if (s) {
    img->SetSprite(s);
    img->rectTransform().SetSizeDelta(s.rect().size() * 0.5f);
  }
  RectTransform& rt = img->rectTransform();
  const Vec2 p = q + EnCirculo(25);
  rt.SetAnchoredPosition(p);
  rt.SetLocalEulerAngles({0, 0, 0});
  img->transform().SetLocalScale({1, 1, 1});
  img->SetColor({1, 1, 1, 0});
  platform::Sequence seq = Tweens::NewSequence();
  // The times overlap: the drop appears in 0.15 s, falls 70 units over 1.3 s and fades from 0.5 s
  // on, so fall and fade end together.
  seq.Append(platform::UiTweens::Fade(*img, 1, 0.15f))
      .Insert(0, platform::UiTweens::MoveAnchoredY(rt, p.y - 70, 1.3f).SetEase(Ease::InQuad))
      .Insert(0.5f, platform::UiTweens::Fade(*img, 0, 0.8f))
      .AppendCallback([r = platform::Ref<Image>(img)] {
        if (Image* i = r.Get()) i->object().SetActive(false);
      });
  seq.SetRealTime().SetTarget(img);
  SonidosUnas::Tocar("gota", 0.6f, platform::Random::Range(0.9f, 1.2f));
}

void ManoUnas::Pedacito(Vec2 q, int una) {
  Image* img = Tomar(pedacitos, iPed);
  if (!img) return;
  Detener(img);
  const CatalogoUnas* cat = CatalogoUnas::Actual();
  const float ancho = TamanoUna(una).x;
  // The clipping is scaled to the nail it came from: full size for a nail 202 wide, half size for
  // one 101 wide.
  if (cat && cat->pedacito) img->rectTransform().SetSizeDelta(cat->pedacito.rect().size() * (ancho / 202.0f));
  RectTransform& rt = img->rectTransform();
  rt.SetAnchoredPosition(q);
  float giro = 0;
  // The piece starts at the nail's own angle, so it seems to come off that nail; with no such nail
  // it starts upright.
  if (una >= 0 && una < static_cast<int>(unas.size()))
    if (const VistaUna* v = unas[static_cast<std::size_t>(una)].Get()) giro = v->transform().localEulerAngles().z;
  rt.SetLocalEulerAngles({0, 0, giro});
  img->transform().SetLocalScale({1, 1, 1});
  img->SetColor(platform::Color::White());
  // Between 300 and 600 degrees, with an even chance of turning either way.
  const float vuelta = platform::Random::Range(300.0f, 600.0f) * (platform::Random::Value() < 0.5f ? -1.0f : 1.0f);
  platform::Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::RotateZ(img->transform(), giro + vuelta, 0.9f))
      .Join(platform::UiTweens::MoveAnchored(rt, {q.x + platform::Random::Range(-40.0f, 40.0f), q.y - 330}, 0.9f)
                .SetEase(Ease::InQuad))
      .Insert(0.6f, platform::UiTweens::Fade(*img, 0, 0.3f))
      .AppendCallback([r = platform::Ref<Image>(img)] {
        if (Image* i = r.Get()) i->object().SetActive(false);
      });
  seq.SetRealTime().SetTarget(img);
  SonidosUnas::Tocar("pedacito", 0.8f, platform::Random::Range(0.9f, 1.15f));
}

void ManoUnas::Polvito(Vec2 q) {
  Image* img = Tomar(polvito, iPol);
  if (!img) return;
  Detener(img);
  const CatalogoUnas* cat = CatalogoUnas::Actual();
  if (cat && cat->polvito) img->rectTransform().SetSizeDelta(cat->polvito.rect().size() * 0.5f);
  RectTransform& rt = img->rectTransform();
  const Vec2 p = q + EnCirculo(20);
  rt.SetAnchoredPosition(p);
  rt.SetLocalEulerAngles({0, 0, platform::Random::Range(-40.0f, 40.0f)});
  img->transform().SetLocalScale({1, 1, 1});
  img->SetColor(platform::Color::White());
  platform::Sequence seq = Tweens::NewSequence();
  // Fall and fade are joined, so the dust is gone just as it reaches the end of its 70 units.
  seq.Append(platform::UiTweens::MoveAnchoredY(rt, p.y - 70, 0.6f))
      .Join(platform::UiTweens::Fade(*img, 0, 0.6f))
      .AppendCallback([r = platform::Ref<Image>(img)] {
        if (Image* i = r.Get()) i->object().SetActive(false);
      });
  seq.SetRealTime().SetTarget(img);
}

void ManoUnas::LimpiarEfectos() {
  for (auto* l : {&destellos, &polvito, &pedacitos, &gotas, &burbujitas})
    for (auto& r : *l)
      if (Image* i = r.Get()) {
        // Killing a sequence stops its final callback too, so the image has to be hidden here.
        Detener(i);
        i->object().SetActive(false);
      }
}

// ---- geometry ----

Vec2 ManoUnas::PosicionMano() const {
  const Object* m = mano.Get();
  const RectTransform* rt = m ? platform::RectOf(m) : nullptr;
  return rt ? rt->anchoredPosition() : Vec2{};
}

Vec2 ManoUnas::CentroUna(int i) const {
  if (i < 0 || i >= static_cast<int>(unas.size())) return PosicionMano();
  const VistaUna* v = unas[static_cast<std::size_t>(i)].Get();
  const RectTransform* rt = v ? v->Raiz() : nullptr;
  if (!rt) return PosicionMano();
  // The nail's offset grows with the hand: hand at (0, -100), scale 2, nail at (30, 40) gives (60,
  // -20). Position and scale are read live, so the result follows the hand while it zooms.
  return PosicionMano() + rt->anchoredPosition() * Escala();
}

Vec2 ManoUnas::TamanoUna(int i) const {
  if (i < 0 || i >= static_cast<int>(unas.size())) return {};
  const VistaUna* v = unas[static_cast<std::size_t>(i)].Get();
  const RectTransform* rt = v ? v->Raiz() : nullptr;
  if (!rt) return {};
  const Vec3 s = rt->localScale();
  // Both scales count: a nail 100 wide with its own scale 0.5 on a hand at scale 2 measures 100. A
  // missing nail has size zero.
  return {rt->rect().width * s.x * Escala(), rt->rect().height * s.y * Escala()};
}

Vec2 ManoUnas::PuntaUna(int i) const {
  float a = 0;
  if (i >= 0 && i < static_cast<int>(unas.size()))
    if (const VistaUna* v = unas[static_cast<std::size_t>(i)].Get())
      a = v->transform().localEulerAngles().z * 0.017453293f;
  // The up direction turned by the nail's angle, counter-clockwise: 0 degrees gives (0, 1) and 90
  // degrees gives (-1, 0).
  const Vec2 arriba{-std::sin(a), std::cos(a)};
  // The nail's edge is at 0.5 of its height, so 0.72 lies beyond it: a nail 100 high has this
  // point 72 from its centre, 22 past the edge.
  return CentroUna(i) + arriba * (0.72f * TamanoUna(i).y);
}

bool ManoUnas::EnLaMano(Vec2 q, float margen) const {
  const Vec2 m = PosicionMano();
  const float s = Escala();
  // A rectangle set off from the hand's position: at the origin with scale 1 and no margin it
  // covers x -150 to 190 and y -410 to 130. The margin is added after scaling, so it stays the
  // same when the hand is zoomed.
  return std::abs(q.y - (m.y - 140 * s)) <= 270 * s + margen && std::abs(q.x - (m.x + 20 * s)) <= 170 * s + margen;
}

Vec2 ManoUnas::Local(const platform::PointerEventData& e) const {
  const Object* c = contenido.Get();
  const RectTransform* rt = c ? platform::RectOf(c) : nullptr;
  Vec2 p;
  // A missing content panel or a failed conversion gives the origin.
  if (!rt || !platform::RectUtility::ScreenPointToLocalPoint(*rt, e.position, p)) return {};
  return p;
}

Vec3 ManoUnas::AlMundo(Vec2 q) const {
  const Object* c = contenido.Get();
  // The way back from content coordinates, for things placed in world space; without a content
  // panel the point is returned unchanged.
  return c ? c->transform().TransformPoint({q.x, q.y, 0}) : Vec3{q.x, q.y, 0};
}

}  // namespace Fenlora::Unas
