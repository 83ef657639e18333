/*
 * Plays a toy guitar whose strings sound and shake, whose chord buttons sound on press, and whose
 * percussion buttons turn loops on and off. OnWake must run first: it creates the voices, loop
 * sources and button handlers and records where the strings rest. OnEnable schedules the loops
 * together at volume zero, so switching one on is a volume change and a pulse timed from the same
 * start, inicioPistas. RasgueoCuerdas turns each finger's path into horizontal stretches in its
 * own coordinates and asks the guitar which strings to play. OnDisable silences and resets
 * everything for the next opening.
 */
#include "instruments/guitarra_juguete.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "instruments/efectos.h"
#include "instruments/toque_al_pasar.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/tween/ease.h"

namespace Fenlora::Instrumentos {

using platform::AudioSource;
using platform::Object;
using platform::Ref;
using platform::Tweens;
using platform::Vec2;

namespace {

// Each string gets its own Bocinas with these values, while the chords share one and the
// percussion hits share another.
constexpr int VocesCuerda = 2, PrioridadCuerda = 128;
constexpr float ApagadoCuerda = 0.08f;
constexpr int VocesAcorde = 3, PrioridadAcorde = 64;
constexpr float ApagadoAcorde = 0.15f;
constexpr int VocesGolpe = 2, PrioridadGolpe = 64;
constexpr float ApagadoGolpe = 0.1f;
// Seconds between opening the screen and the loops' common start: opened at clock 12.0, they start
// at 12.1.
constexpr double EsperaPistas = 0.1;

platform::RectTransform* Rect(const Ref<Object>& o) { return o ? platform::RectOf(o.Get()) : nullptr; }

}  // namespace

// ---------------------------------------------------------------- life

void GuitarraJuguete::OnWake() {
  if (Object* g = guitarra.Get()) g->transform().SetLocalScale(escalaGuitarra);
  const AudioSource* modelo = audioFuente.Get();
  vocesCuerda.clear();
  for (std::size_t i = 0; i < cuerdas.size(); ++i)
    vocesCuerda.emplace_back(object(), VocesCuerda, PrioridadCuerda, ApagadoCuerda, modelo);
  vocesAcorde = Bocinas(object(), VocesAcorde, PrioridadAcorde, ApagadoAcorde, modelo);
  vocesGolpe = Bocinas(object(), VocesGolpe, PrioridadGolpe, ApagadoGolpe, modelo);
  // -1 means not played yet, so the first touch skips the repeat limit in TocarCuerda.
  ultimoToque.assign(cuerdas.size(), -1);

  for (Percusion& p : percusiones) {
    // Without a loop no source is created here, so later code tests fuente before using it.
    if (!p.pista) continue;
    AudioSource* a = object().AddComponent<AudioSource>();
    a->SetPlayOnWake(false);
    a->SetPriority(platform::HighestPriority);
    a->SetSpatialBlend(0);
    if (modelo) a->SetOutputGroup(modelo->outputGroup());
    a->SetLoop(true);
    a->SetVolume(0);
    a->SetClip(p.pista);
    p.fuente = a;
  }

  // Read before any shake moves the strings. A missing string still adds an entry, which keeps the
  // indexes in step with cuerdas.
  posicionesCuerda.clear();
  for (const Cuerda& c : cuerdas) {
    platform::RectTransform* r = Rect(c.cuerda);
    posicionesCuerda.push_back(r ? r->anchoredPosition() : Vec2{});
  }

  // The handlers hold a Ref and test it, so one that fires after this component is gone does
  // nothing.
  Ref<GuitarraJuguete> yo(this);
  for (std::size_t i = 0; i < notas.size(); ++i)
    if (platform::Image* b = notas[i].boton.Get()) {
      auto* trigger = b->object().GetOrAddComponent<platform::EventTrigger>();
      const int k = static_cast<int>(i);
      // Serves both release and exit, so a finger that slides off the button also restores its
      // picture. Running twice does no harm.
      auto soltar = [yo, k] {
        if (GuitarraJuguete* g = yo.Get()) g->Soltar(k);
      };
      Agregar(*trigger, platform::EventTriggerType::PointerDown, [yo, k] {
        if (GuitarraJuguete* g = yo.Get()) g->Presionar(k);
      });
      Agregar(*trigger, platform::EventTriggerType::PointerUp, soltar);
      Agregar(*trigger, platform::EventTriggerType::PointerExit, soltar);
    }
  for (std::size_t i = 0; i < percusiones.size(); ++i)
    if (Object* b = percusiones[i].boton.Get()) {
      auto* t = b->GetOrAddComponent<ToqueAlPasar>();
      t->soloAlPresionar = true;
      const int k = static_cast<int>(i);
      t->alTocar.SubscribeForever([yo, k] {
        if (GuitarraJuguete* g = yo.Get()) g->Percutir(k);
      });
    }
}

void GuitarraJuguete::OnEnable() {
  if (Object* g = guitarra.Get()) Efectos::Asomar(g->transform(), escalaGuitarra);
  for (std::size_t i = 0; i < percusiones.size(); ++i) {
    Percusion& p = percusiones[i];
    p.prendida = false;
    if (platform::Image* e = p.estela.Get()) {
      Tweens::Kill(&e->transform());
      e->object().SetActive(false);
    }
    if (Object* b = p.boton.Get()) {
      // Old tweens must be gone before the scale is set to zero, or their next step would
      // overwrite it.
      Tweens::Complete(&b->transform());
      Tweens::Kill(&b->transform());
      b->transform().SetLocalScale({0, 0, 1});
      // The buttons appear one after another: the delays are 0.1, 0.18 and 0.26 seconds for
      // indexes 0, 1 and 2.
      Tweens::Scale(b->transform(), 1, 0.3f)
          .SetEase(platform::Ease::OutBack)
          .SetDelay(0.1f + 0.08f * static_cast<float>(i))
          .SetRealTime();
    }
  }
  // Every loop starts on the same sample and runs silently while the screen is open.
  inicioPistas = platform::Audio::Clock() + EsperaPistas;
  for (Percusion& p : percusiones)
    if (AudioSource* a = p.fuente.Get()) {
      Tweens::Kill(a);
      a->SetVolume(0);
      // All sources get the same start time. Latir counts its beats from it too, so changing it
      // for one loop would break both.
      a->PlayScheduled(inicioPistas);
    }
}

void GuitarraJuguete::OnDisable() {
  for (int i = 0; i < static_cast<int>(cuerdas.size()); ++i) Descansar(i);
  // A chord may still be held when the screen closes, so its normal picture is restored without
  // waiting for the release.
  for (Nota& n : notas)
    if (platform::Image* b = n.boton.Get())
      if (n.normal) b->SetSprite(n.normal);
  for (Bocinas& b : vocesCuerda) b.Callar();
  vocesAcorde.Callar();
  vocesGolpe.Callar();
  // Lets the first touch after reopening sound at once, however recent the last one was.
  ultimoToque.assign(cuerdas.size(), -1);
  for (Percusion& p : percusiones) {
    p.prendida = false;
    if (AudioSource* a = p.fuente.Get()) {
      Tweens::Kill(a);
      a->Stop();
    }
    if (platform::Image* e = p.estela.Get()) {
      Tweens::Kill(&e->transform());
      e->object().SetActive(false);
    }
    if (Object* b = p.boton.Get()) {
      Tweens::Kill(&b->transform());
      // Killing a pulse leaves the button at whatever size it had reached, so full size is set
      // explicitly.
      b->transform().SetLocalScale({1, 1, 1});
    }
  }
}

void GuitarraJuguete::OnDestroy() {
  // The objects may outlive this component, so tweens are stopped by target. Positions and
  // pictures are left alone here.
  if (Object* g = guitarra.Get()) Tweens::Kill(&g->transform());
  for (const Cuerda& c : cuerdas)
    if (Object* o = c.cuerda.Get()) Tweens::Kill(&o->transform());
  for (Percusion& p : percusiones) {
    if (Object* b = p.boton.Get()) Tweens::Kill(&b->transform());
    if (platform::Image* e = p.estela.Get()) Tweens::Kill(&e->transform());
    if (AudioSource* a = p.fuente.Get()) Tweens::Kill(a);
  }
  for (Bocinas& b : vocesCuerda) b.Callar();
  vocesAcorde.Callar();
  vocesGolpe.Callar();
}

// ---------------------------------------------------------------- strings

void GuitarraJuguete::Descansar(int i) {
  if (i < 0 || i >= static_cast<int>(cuerdas.size())) return;
  platform::RectTransform* r = Rect(cuerdas[static_cast<std::size_t>(i)].cuerda);
  if (!r) return;
  // The shake is stopped before the string is moved, or its next step would push it away again.
  // The target is the Transform pointer, the same one TocarCuerda gives to SetTarget.
  Tweens::Kill(static_cast<platform::Transform*>(r));
  if (static_cast<std::size_t>(i) < posicionesCuerda.size())
    r->SetAnchoredPosition(posicionesCuerda[static_cast<std::size_t>(i)]);
}

void GuitarraJuguete::TocarCuerda(int i) {
  // -1 is an expected argument: CuerdaCercana returns it when no string is near, and nothing
  // sounds.
  if (i < 0 || i >= static_cast<int>(cuerdas.size())) return;
  const std::size_t k = static_cast<std::size_t>(i);
  if (ultimoToque.size() != cuerdas.size()) ultimoToque.assign(cuerdas.size(), -1);
  const double ahora = platform::Time::RealTime();
  // An ignored touch does not renew the time. With a limit of 0.05 s, touches at 10.00, 10.03 and
  // 10.06 sound at the first and the last.
  if (ultimoToque[k] >= 0 && ahora - ultimoToque[k] < repiqueMinimo) return;
  ultimoToque[k] = ahora;
  if (k < vocesCuerda.size()) vocesCuerda[k].Tocar(cuerdas[k].nota, 1, 1);
  // Starting the new shake from the resting place keeps quick repeats from adding up into a drift.
  Descansar(i);
  platform::RectTransform* r = Rect(cuerdas[k].cuerda);
  if (!r) return;
  Ref<GuitarraJuguete> yo(this);
  Ref<Object> o(&r->object());
  Tweens::Shake([o] { return o ? platform::EnsureRectTransform(*o).anchoredPosition() : Vec2{}; },
                [o](Vec2 v) {
                  if (Object* ob = o.Get()) platform::EnsureRectTransform(*ob).SetAnchoredPosition(v);
                },
                duracionVibracion, Vec2{vibracion, 0}, {.vibrato = 30, .randomness = 0, .fadeOut = true})
      .SetRealTime()
      .SetTarget(static_cast<const platform::Transform*>(r))
      .OnComplete([yo, i] {
        if (GuitarraJuguete* g = yo.Get()) g->Descansar(i);
      });
}

float GuitarraJuguete::XEn(const platform::RectTransform& zona, int i) const {
  if (i < 0 || i >= static_cast<int>(cuerdas.size())) return 0;
  const platform::RectTransform* r = Rect(cuerdas[static_cast<std::size_t>(i)].cuerda);
  if (!r) return 0;
  // The resting place: where the string is, less how far its shake has moved it.
  Vec2 desvio{};
  if (static_cast<std::size_t>(i) < posicionesCuerda.size())
    desvio = r->anchoredPosition() - posicionesCuerda[static_cast<std::size_t>(i)];
  // The shake shifts the local and the anchored position equally. A string resting at local x 40
  // and now at 46 has desvio 6 and is measured at 40, so a vibrating string does not cross a still
  // finger.
  platform::Vec3 local = r->localPosition();
  local.x -= desvio.x;
  local.y -= desvio.y;
  const platform::Transform* padre = r->parent();
  const platform::Vec3 mundo = padre ? padre->TransformPoint(local) : local;
  return zona.InverseTransformPoint(mundo).x;
}

int GuitarraJuguete::CuerdaCercana(const platform::RectTransform& zona, float x, float alcance) const {
  int mejor = -1;
  float menor = std::numeric_limits<float>::infinity();
  for (int i = 0; i < static_cast<int>(cuerdas.size()); ++i) {
    const float d = std::fabs(XEn(zona, i) - x);
    // Both limits are inclusive, so on a tie the later string wins: with strings at 10 and 20, x
    // 15 and alcance 8, index 1 is chosen.
    if (d <= alcance && d <= menor) {
      menor = d;
      mejor = i;
    }
  }
  return mejor;
}

void GuitarraJuguete::Rasguear(const platform::RectTransform& zona, float a, float b) {
  // A purely vertical move crosses no string.
  if (platform::Approximately(a, b)) return;
  const int n = static_cast<int>(cuerdas.size());
  // The start is excluded and the end included, so joined stretches play a string once. For moves
  // 0 to 10 and 10 to 20 with a string at 10, the first plays it and the second does not.
  if (a < b) {
    for (int i = 0; i < n; ++i) {
      const float h = XEn(zona, i);
      if (a < h && h <= b) TocarCuerda(i);
    }
  } else {
    // Moving left walks the list backwards, so strings listed from left to right sound in the
    // order they are crossed.
    for (int i = n - 1; i >= 0; --i) {
      const float h = XEn(zona, i);
      if (b <= h && h < a) TocarCuerda(i);
    }
  }
}

// ---------------------------------------------------------------- chords

void GuitarraJuguete::Agregar(platform::EventTrigger& trigger, platform::EventTriggerType tipo,
                              std::function<void()> accion) {
  trigger.AddListener(tipo, [accion = std::move(accion)](platform::PointerEventData&) { accion(); });
}

void GuitarraJuguete::Presionar(int i) {
  if (i < 0 || i >= static_cast<int>(notas.size())) return;
  Nota& n = notas[static_cast<std::size_t>(i)];
  platform::Image* b = n.boton.Get();
  if (b && n.presionado) b->SetSprite(n.presionado);
  // The chord sounds even when the button has no image. Soltar changes just the picture, so the
  // chord rings on after release.
  vocesAcorde.Tocar(n.sonido, 1, 1);
  if (b) Efectos::Punzar(b->transform(), 0.12f, 0.25f);
}

void GuitarraJuguete::Soltar(int i) {
  if (i < 0 || i >= static_cast<int>(notas.size())) return;
  Nota& n = notas[static_cast<std::size_t>(i)];
  if (platform::Image* b = n.boton.Get())
    if (n.normal) b->SetSprite(n.normal);
}

// ---------------------------------------------------------------- percussion

void GuitarraJuguete::Fundir(AudioSource& fuente, float volumen, float segundos) {
  // The fade starts from the current volume, so reversing one halfway makes no jump. The source is
  // its target, which lets Percutir, OnEnable and OnDisable stop it.
  Ref<AudioSource> f(&fuente);
  Tweens::To([f] { return f ? f->volume() : 0.0f; },
             [f](float v) {
               if (AudioSource* a = f.Get()) a->SetVolume(v);
             },
             volumen, segundos)
      .SetEase(platform::Ease::Linear)
      .SetRealTime()
      .SetTarget(&fuente);
}

void GuitarraJuguete::Percutir(int i) {
  if (i < 0 || i >= static_cast<int>(percusiones.size())) return;
  Percusion& p = percusiones[static_cast<std::size_t>(i)];
  // The loop itself is neither started nor stopped here. It keeps running silently, so it comes
  // back in time with the others.
  p.prendida = !p.prendida;
  Object* boton = p.boton.Get();
  AudioSource* fuente = p.fuente.Get();
  platform::Image* estela = p.estela.Get();
  // Everything running is stopped first, halo included: repeated switching never stacks a
  // second pulse or turn on the halo.
  if (boton) Tweens::Kill(&boton->transform());
  if (fuente) Tweens::Kill(fuente);
  if (estela) Tweens::Kill(&estela->transform());

  if (!p.prendida) {
    if (fuente) Fundir(*fuente, 0, 0.12f);
    // The stopped pulse may have left the button enlarged, so it eases back to 1.
    if (boton) Tweens::Scale(boton->transform(), 1, 0.15f).SetRealTime();
    if (estela) Efectos::Ocultar(estela->object());
    return;
  }
  vocesGolpe.Tocar(p.sonido, 1, 1);
  if (fuente) Fundir(*fuente, volumenPista, 0.1f);
  Ref<GuitarraJuguete> yo(this);
  if (boton) {
    Ref<Object> b(boton);
    // The pulse begins from the callback, because Latir takes the scale it finds as its smallest
    // size.
    Efectos::Rebotar(boton->transform(), [yo, b] {
      if (GuitarraJuguete* g = yo.Get())
        if (Object* o = b.Get()) g->Latir(*o, 1.06f);
    });
  }
  if (estela) {
    Ref<Object> e(&estela->object());
    Efectos::Aparecer(estela->object(), 1.12f, tiempo, [yo, e] {
      if (GuitarraJuguete* g = yo.Get())
        if (Object* o = e.Get()) g->Latir(*o, 1.12f);
    });
  }
}

void GuitarraJuguete::Latir(Object& o, float grande) {
  const double T = tiempo;
  // Without a positive period the remainder and the divisions below have no meaning, so there is
  // no pulse.
  if (T <= 0) return;
  const double r = std::fmod(platform::Audio::HeardClock() - inicioPistas, T);
  // Time left until the next beat. Before the loops start, fmod gives a negative r, and -r is the
  // time left to the first beat.
  const double u = r < 0 ? -r : T - r;
  // Waits for the next half beat, where the pulse is smallest, so it starts without a jump. With T
  // = 2 and r = 0.5, u is 1.5 and the wait 0.5; with r = 1.5, the wait is -0.5 + 2 = 1.5.
  double espera = u - T / 2;
  if (espera < 0) espera += T;
  platform::Transform& t = o.transform();
  const float base = t.localScale().x;
  Ref<Object> ref(&o);
  const double inicio = inicioPistas;
  // Each step re-reads the heard clock, so the peaks stay on the loops' beats however long it runs
  // and whatever the frame rate: largest on a beat, smallest half a beat later.
  Tweens::Virtual(0, 1, tiempo,
                  [ref, base, grande, T, inicio](float) {
                    Object* ob = ref.Get();
                    if (!ob) return;
                    double p = std::fmod(platform::Audio::HeardClock() - inicio, T);
                    if (p < 0) p += T;
                    // Distance from the half beat, from 0 to 1. With T = 2, base 1 and grande
                    // 1.06, p = 0 gives scale 1.06, p = 0.5 gives 1.03 and p = 1 gives 1.
                    const float x = static_cast<float>(std::fabs(p - T / 2) / (T / 2));
                    const float s = base + (grande - base) * platform::EaseValue(platform::Ease::InOutSine, x);
                    ob->transform().SetLocalScale({s, s, s});
                  })
      .SetEase(platform::Ease::Linear)
      .SetLoops(-1)
      .SetDelay(static_cast<float>(espera))
      .SetRealTime()
      .SetTarget(&t);
}

// ---------------------------------------------------------------- strumming zone

Vec2* RasgueoCuerdas::Ultima(int id) {
  // The pointer leads into the vector, so it must not be kept across an insertion or removal.
  for (auto& [f, p] : ultimas)
    if (f == id) return &p;
  return nullptr;
}

void RasgueoCuerdas::Olvidar(int id) {
  std::erase_if(ultimas, [id](const auto& e) { return e.first == id; });
}

bool RasgueoCuerdas::Local(Vec2 pantalla, Vec2& local) const {
  return platform::RectUtility::ScreenPointToLocalPoint(platform::EnsureRectTransform(object()), pantalla, local);
}

void RasgueoCuerdas::Empezar(int id, Vec2 pantalla) {
  Vec2 q;
  if (!Local(pantalla, q)) return;
  // A finger already listed is overwritten, so an id has one entry. The point is stored even
  // outside the zone, so a drag can enter and strum.
  if (Vec2* u = Ultima(id))
    *u = q;
  else
    ultimas.emplace_back(id, q);
  const platform::RectTransform& zona = platform::EnsureRectTransform(object());
  const platform::Rect r = zona.rect();
  const bool dentro = q.x >= r.x && q.x < r.x + r.width && q.y >= r.y && q.y < r.y + r.height;
  GuitarraJuguete* g = guitarra.Get();
  if (dentro && g) g->TocarCuerda(g->CuerdaCercana(zona, q.x, alcance));
}

void RasgueoCuerdas::Mover(int id, Vec2 pantalla) {
  Vec2 p;
  // When the conversion fails the last point stays, and the next good move covers the whole gap.
  if (!Local(pantalla, p)) return;
  if (Vec2* q = Ultima(id)) {
    const Tramo t = Recortar(*q, p);
    if (t.hay)
      if (GuitarraJuguete* g = guitarra.Get()) g->Rasguear(platform::EnsureRectTransform(object()), t.desde, t.hasta);
    *Ultima(id) = p;
  } else {
    // A finger first seen while moving has no earlier point, so this one is just recorded and
    // strumming starts with its next move.
    ultimas.emplace_back(id, p);
  }
}

RasgueoCuerdas::Tramo RasgueoCuerdas::Recortar(Vec2 q, Vec2 p) const {
  const platform::Rect r = platform::EnsureRectTransform(object()).rect();
  const float abajo = r.y, arriba = r.y + r.height;
  // A level move would divide by zero below. It counts whole or not at all, depending on its
  // height.
  if (platform::Approximately(p.y, q.y)) {
    if (q.y >= abajo && q.y <= arriba) return {q.x, p.x, true};
    return {};
  }
  // Fractions of the move at which it meets the bottom and top edges. For a zone from 0 to 100 and
  // a move from (0, -50) to (40, 150) they are 0.25 and 0.75, so x runs from 10 to 30.
  const float t0 = (abajo - q.y) / (p.y - q.y);
  const float t1 = (arriba - q.y) / (p.y - q.y);
  // A downward move meets the top first, so the two are sorted, then limited to the move itself.
  const float desde = std::max(0.0f, std::min(t0, t1));
  const float hasta = std::min(1.0f, std::max(t0, t1));
  // The move stays outside the height: from y 150 to 200 in that zone the fractions are -3 and -1,
  // leaving 0 to -1.
  if (desde > hasta) return {};
  return {q.x + (p.x - q.x) * desde, q.x + (p.x - q.x) * hasta, true};
}

void RasgueoCuerdas::OnUpdate() {
  const std::vector<platform::Touch>& toques = platform::Input::Touches();
  // The mouse is read just when there are no touches. With nothing pressed, all remembered points
  // are dropped.
  if (toques.empty()) {
    const Vec2 m = platform::Input::MousePosition();
    if (platform::Input::MousePressedThisFrame())
      Empezar(Mouse, m);
    else if (platform::Input::MouseHeld())
      Mover(Mouse, m);
    else
      ultimas.clear();
    return;
  }
  for (const platform::Touch& t : toques) {
    switch (t.phase) {
      case platform::TouchPhase::Began: Empezar(t.fingerId, t.position); break;
      case platform::TouchPhase::Moved: Mover(t.fingerId, t.position); break;
      case platform::TouchPhase::Ended:
      case platform::TouchPhase::Canceled:
        // The last stretch is strummed before the finger is forgotten. Forgetting it keeps a later
        // touch with the same id from being joined to this path.
        Mover(t.fingerId, t.position);
        Olvidar(t.fingerId);
        break;
      case platform::TouchPhase::Stationary: break;
    }
  }
}

// Otherwise the first move after reopening could strum from a point left by the previous visit.
void RasgueoCuerdas::OnDisable() { ultimas.clear(); }

}  // namespace Fenlora::Instrumentos
