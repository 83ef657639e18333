// The hand screen's care steps: the strip of tools, the progress markers, dragging a tool over
// the hand, what each tool does, when a step is complete, the Next button, and the hints.
#include <algorithm>
#include <cmath>

#include "nail_salon/manita_guia.h"
#include "nail_salon/mano_unas.h"
#include "nail_salon/sonidos_unas.h"
#include "nail_salon/unas_juego.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_tweens.h"

namespace Fenlora::Unas {

namespace {

using platform::Tweens;
using platform::Vec2;

// A random point within radius r.
Vec2 EnCirculo(float r) {
  const float a = platform::Random::Range(0.0f, 6.2831853f);
  // The square root spreads points evenly over the disc. A plain uniform distance would crowd them
  // near the centre, because inner rings cover less area.
  const float d = r * std::sqrt(platform::Random::Range(0.0f, 1.0f));
  return {std::cos(a) * d, std::sin(a) * d};
}

float Distancia(Vec2 a, Vec2 b) { return (a - b).Length(); }

}  // namespace

// ---- spots ----

static void Girar(ManoUnas::Sucio& s, float grados) {
  if (platform::Image* img = s.img.Get()) img->rectTransform().SetLocalEulerAngles({0, 0, grados});
}

// The box is off-centre from the hand's position and grows with the hand's scale. At scale 1.1, x
// runs from -154 to 198 and y from -418 to 110.
Vec2 ManoUnas::PuntoEnPalma() const {
  return PosicionMano() +
         Vec2{platform::Random::Range(-140.0f, 180.0f), platform::Random::Range(-380.0f, 100.0f)} * Escala();
}

// A spot stores no position of its own; its image's anchored position is the only record. A spot
// whose image is gone reports the origin.
Vec2 ManoUnas::PosSucio(const Sucio& s) const {
  const auto* img = s.img.Get();
  return img ? platform::RectOf(&img->object())->anchoredPosition() : Vec2{};
}

// Cream is left out on purpose of the sum: this figure is weighed against pesoGastado, which only
// dirt and foam add to.
float ManoUnas::PesoRestante() const {
  float r = 0;
  for (const Sucio& s : manchas)
    if (s.activo) r += s.vida * s.peso;
  for (const Sucio& s : espuma)
    if (s.activo) r += s.vida * s.peso;
  return r;
}

void ManoUnas::EnsuciarMano() {
  std::vector<Vec2> puestos;
  for (Sucio& s : manchas) {
    Vec2 q{};
    // Up to 20 tries to land at least 110 from the spots already placed. If they all fail, the
    // last candidate is used anyway, so a crowded palm cannot hang the loop.
    for (int intento = 0; intento < 20; ++intento) {
      q = PuntoEnPalma();
      bool lejos = true;
      for (Vec2 p : puestos) lejos = lejos && Distancia(p, q) >= 110;
      if (lejos) break;
    }
    puestos.push_back(q);
    s.espumado = false;
    Encender(s, q);
    Girar(s, platform::Random::Range(-35.0f, 35.0f));
    // The weight is added to the running total, not assigned, so the total has to be reset before
    // a new hand is dirtied.
    pesoGastado += s.peso;
  }
}

void ManoUnas::PonerEspuma(Vec2 q) {
  if (espuma.empty()) return;
  Sucio& s = espuma[static_cast<std::size_t>(idxEspuma)];
  // The pool is used as a ring: once all the spots have been handed out, the oldest one is taken
  // again even if it is still showing.
  idxEspuma = (idxEspuma + 1) % static_cast<int>(espuma.size());
  // A recycled spot takes its remaining weight out of the total first.
  if (s.activo) pesoGastado -= s.peso * s.vida;
  // Must follow the subtraction above, which needs the old spot's state. Recycling a spot of
  // weight 1 at vida 0.4 takes 0.4 off the total; the 0.6 already rubbed away still counts as work
  // done.
  Encender(s, q);
  Girar(s, platform::Random::Range(-30.0f, 30.0f));
  if (auto* img = s.img.Get()) {
    img->transform().SetLocalScale({0, 0, 1});
    Tweens::Scale(img->transform(), platform::Random::Range(0.8f, 1.1f), 0.25f)
        .SetEase(platform::Ease::OutBack)
        .SetRealTime()
        .SetLink(&img->object());
  }
  pesoGastado += s.peso;
}

// ---- which tool is current ----

void ManoUnas::RevisarHerramienta() {
  // The strip does not change tools in the middle of a drag. Steps that show all their tools
  // together have no current tool to choose.
  if (arrastrando || !UnaALaVez()) return;
  int quiere = sub;
  if (paso == 0) {
    // todasEspumadas starts true and stays true when no dirt is active, so hayMancha has to be
    // tested first below.
    bool hayMancha = false, todasEspumadas = true;
    for (const Sucio& s : manchas) {
      if (!s.activo) continue;
      hayMancha = true;
      todasEspumadas = todasEspumadas && s.espumado;
    }
    if (!hayMancha)
      quiere = 2;
    else if (todasEspumadas && sub < 2)
      quiere = 1;
  } else if (paso == 3) {
    if (cremaSoltada >= 3) quiere = 1;
  }
  // The choice only moves forward: new foam or cream never brings an earlier tool back. The cap
  // keeps sub inside the step's tools, at most 2 in step 0 and 1 in step 3.
  if (quiere > sub) {
    sub = std::min(quiere, Cuantos[static_cast<std::size_t>(paso)] - 1);
    Deslizar(true);
  }
}

bool ManoUnas::EsActiva(const HerramientaUna& h) const {
  // The strip slots of a step are consecutive. In step 3 with sub 1 only slot 5 + 1 = 6 answers;
  // in step 4 slots 7 to 11 all do.
  const int desde = Desde[static_cast<std::size_t>(paso)];
  if (UnaALaVez()) return h.lugar == desde + sub;
  return h.lugar >= desde && h.lugar < desde + Cuantos[static_cast<std::size_t>(paso)];
}

void ManoUnas::DecirNo(HerramientaUna& h) {
  platform::RectTransform* rt = platform::RectOf(&h.object());
  if (!rt) return;
  // Finishing the running tween first puts the tool back at rest, so repeated refusals do not
  // start a shake from a displaced position.
  Tweens::Complete(rt);
  platform::UiTweens::PunchAnchored(*rt, {14, 0}, 0.35f, {.vibrato = 10, .elasticity = 0.6f})
      .SetRealTime()
      .SetLink(&h.object());
}

// ---- dragging ----

void ManoUnas::EmpezarArrastre(HerramientaUna& h, const platform::PointerEventData& e) {
  // A drag belongs to the finger that began it: other fingers on tools wait until it lifts.
  if (arrastrando) return;
  Toco();
  herr = &h;
  dedo = e.pointerId;
  arrastrando = true;
  // The tools share these two counters with different units: acumEfecto is distance for the sponge
  // but seconds for the dryer. Clearing them keeps one tool's remainder out of the next one's
  // work.
  acumSuelta = 0;
  acumEfecto = 0;
  Alfa(&h.object(), 0.35f);
  if (platform::Image* img = arrastreImagen.Get()) {
    platform::Sprite s = h.object().GetComponent<platform::Image>()
                             ? h.object().GetComponent<platform::Image>()->sprite()
                             : platform::Sprite{};
    img->SetSprite(s);
    const Vec2 tam = s ? s.rect().size() : Vec2{200, 200};
    // Fits the longer side into 330 but never enlarges beyond 1.25. A 660 sprite gets 0.5 and
    // shows at 330; a 200 one would need 1.65, is held to 1.25 and shows at 250. The inner 1
    // prevents division by zero.
    const float f = std::min(330.0f / std::max(std::max(tam.x, tam.y), 1.0f), 1.25f);
    platform::RectTransform* rt = platform::RectOf(&img->object());
    Tweens::Kill(rt);
    rt->SetSizeDelta(tam * f);
    rt->SetLocalScale({1, 1, 1});
    rt->SetLocalEulerAngles({0, 0, Inclinacion(h.tipo)});
    if (platform::Object* a = arrastre.Get()) a->SetActive(true);
    img->object().SetActive(true);
  }
  // Both points start equal, so the first move measures only the finger's travel since the pick-up
  // and not a jump from the previous drag.
  antes = ahora = Local(e) + Vec2{0, 120};
  MoverArrastre();
  SonidosUnas::Tocar("sticker", 0.35f, 1.3f);
}

void ManoUnas::MoverArrastre() {
  if (platform::Image* img = arrastreImagen.Get()) platform::RectOf(&img->object())->SetAnchoredPosition(ahora);
}

void ManoUnas::Arrastrar(const platform::PointerEventData& e) {
  if (!arrastrando || e.pointerId != dedo) return;
  // ahora is updated before the work because the tools read it as their position; antes is updated
  // after it, since the difference is the distance rubbed.
  ahora = Local(e) + Vec2{0, 120};
  MoverArrastre();
  Trabajar(ahora - antes);
  antes = ahora;
}

void ManoUnas::SoltarArrastre(const platform::PointerEventData& e) {
  if (!arrastrando || e.pointerId != dedo) return;
  arrastrando = false;
  dedo = -1;
  HerramientaUna* h = herr.Get();
  platform::Image* img = arrastreImagen.Get();
  // Without a drag image there is no flight back whose end would restore the tool, so its opacity
  // returns at once.
  if (!img) {
    if (h) Alfa(&h->object(), 1);
    return;
  }
  platform::RectTransform* rt = platform::RectOf(&img->object());
  const platform::Vec3 destino = h ? h->transform().position() : rt->position();
  // The callback runs after this function has returned, so it holds references and checks them
  // again instead of keeping raw pointers.
  platform::Ref<HerramientaUna> vuelve = h;
  platform::Ref<platform::Image> imagen = img;
  Tweens::Move(*rt, destino, 0.3f)
      .SetEase(platform::Ease::OutBack)
      .SetRealTime()
      .SetLink(&img->object())
      .OnComplete([vuelve, imagen] {
        if (auto* i = imagen.Get()) i->object().SetActive(false);
        if (auto* t = vuelve.Get()) Alfa(&t->object(), 1);
      });
  Tweens::RotateZ(*rt, 0, 0.3f).SetRealTime().SetLink(&img->object());
}

void ManoUnas::Trabajar(Vec2 delta) {
  const float m = delta.Length();
  // Rubbing tools work by distance travelled, so a still finger does nothing. The dryer falls to
  // the default case because it works by time, in CuidarCadaCuadro.
  if (m == 0) return;
  HerramientaUna* h = herr.Get();
  if (!h) return;
  switch (h->tipo) {
    case Herramienta::Jabon: Jabonar(m); break;
    case Herramienta::Esponja: Esponjar(m); break;
    case Herramienta::Toalla: Toallar(m); break;
    case Herramienta::Cortaunas: Cortar(); break;
    case Herramienta::Lima: Limar(m); break;
    case Herramienta::Crema: Cremar(m); break;
    default: break;
  }
}

// ---- the tools ----

void ManoUnas::Jabonar(float m) {
  SonidosUnas::Tocar("jabon", 0.7f, 1, true);
  acumSuelta += m;
  const Vec2 p = ahora;
  for (Sucio& s : manchas) {
    // Soap acts once on a stain: it marks it as foamed, which Esponjar requires, and leaves its
    // vida alone. The two foam spots added here must later be wiped by the towel.
    if (!s.activo || s.espumado || Distancia(PosSucio(s), p) > 110) continue;
    s.espumado = true;
    const Vec2 q = PosSucio(s);
    PonerEspuma(q + EnCirculo(15));
    PonerEspuma(q + EnCirculo(40));
  }
  // Distance counts off the hand too, but foam is placed only on it. After 55 units outside, the
  // first move back onto the hand drops a spot.
  if (acumSuelta >= 55 && EnLaMano(p, 60)) {
    acumSuelta = 0;
    PonerEspuma(p + EnCirculo(25));
  }
}

void ManoUnas::Esponjar(float m) {
  const Vec2 p = ahora;
  bool toco = false;
  for (Sucio& s : manchas) {
    if (!s.activo || !s.espumado || Distancia(PosSucio(s), p) > RadioEsponja) continue;
    toco = true;
    // A full spot takes about 222 units of rubbing (1 / 0.0045). Spots within reach all wear by
    // the whole distance, not a share of it.
    s.vida -= m * 0.0045f;
    if (s.vida > 0) {
      AplicarVida(s);
    } else {
      const Vec2 q = PosSucio(s);
      Apagar(s);
      Destello(q, 0.6f);
    }
  }
  if (!toco) return;
  SonidosUnas::Tocar("esponja", 0.8f, 1, true);
  acumEfecto += m;
  if (acumEfecto >= 30) {
    acumEfecto = 0;
    Burbujita(p + EnCirculo(60));
  }
}

void ManoUnas::Toallar(float m) {
  const Vec2 p = ahora;
  bool toco = false;
  // Foam and cream share this wiping, so the one method serves the towel in steps 0 and 3. Foam
  // goes after about 71 units and cream after about 63; dirt is not touched here.
  auto limpiar = [&](Sucio& s, float factor, float tam, bool gota) {
    if (!s.activo || Distancia(PosSucio(s), p) > RadioToalla) return;
    toco = true;
    s.vida -= m * factor;
    if (s.vida > 0) {
      AplicarVida(s);
      return;
    }
    const Vec2 q = PosSucio(s);
    Apagar(s);
    Destello(q, tam);
    if (gota && platform::Random::Range(0.0f, 1.0f) < 0.5f) SoltarGota(q);
  };
  for (Sucio& s : espuma) limpiar(s, 0.014f, 0.45f, true);
  for (Sucio& s : cremas) limpiar(s, 0.016f, 0.7f, false);
  if (toco) SonidosUnas::Tocar("toalla", 0.8f, 1, true);
  RevisarListo();
}

void ManoUnas::Cortar() {
  const Vec2 p = ahora;
  for (int i = 0; i < 5; ++i) {
    if (cortada[static_cast<std::size_t>(i)]) continue;
    const Vec2 tam = TamanoUna(i);
    // Either test is enough. For a nail 80 by 100, the tip reaches 170, since 1.8 x 80 is only
    // 144, and the centre reaches 110. The loop goes on after a cut, so one move can clip several
    // nails.
    const bool cerca = Distancia(p, PuntaUna(i)) <= std::max(1.8f * tam.x, 170.0f) ||
                       Distancia(p, CentroUna(i)) <= 1.1f * std::max(tam.x, tam.y);
    if (!cerca) continue;
    CortarUna(i);
    if (platform::Image* img = arrastreImagen.Get())
      Tweens::PunchRotation(img->transform(), {0, 0, 12}, 0.25f, {.vibrato = 8, .elasticity = 0.5f})
          .SetRealTime()
          .SetLink(&img->object());
  }
  RevisarListo();
}

void ManoUnas::Limar(float m) {
  const Vec2 p = ahora;
  bool toco = false;
  for (int i = 0; i < 5; ++i) {
    if (limaLista[static_cast<std::size_t>(i)]) continue;
    const Vec2 tam = TamanoUna(i);
    if (Distancia(p, CentroUna(i)) > 0.8f * std::max(tam.x, tam.y)) continue;
    toco = true;
    // Each nail gathers its own distance and is done at 260. Lifting the tool does not clear it,
    // so filing can be finished over several drags.
    limado[static_cast<std::size_t>(i)] += m;
    if (limado[static_cast<std::size_t>(i)] >= Limado) UnaLista(i, limaLista);
  }
  if (toco) {
    SonidosUnas::Tocar("lima", 0.8f, 1, true);
    acumSuelta += m;
    if (acumSuelta >= 36) {
      acumSuelta = 0;
      Polvito(p);
    }
  }
  RevisarListo();
}

void ManoUnas::Cremar(float m) {
  acumSuelta += m;
  SonidosUnas::Tocar("crema", 0.7f, 1, true);
  const Vec2 p = ahora;
  int activas = 0;
  for (const Sucio& s : cremas) activas += s.activo ? 1 : 0;
  // Cream needs 100 units of travel and a point on the hand itself. A new spot is allowed with up
  // to five showing, so at most six are active together.
  if (acumSuelta < 100 || !EnLaMano(p, 0) || activas > 5 || cremas.empty()) return;
  acumSuelta = 0;
  Sucio& s = cremas[static_cast<std::size_t>(idxCrema)];
  idxCrema = (idxCrema + 1) % static_cast<int>(cremas.size());
  // The index has already moved on, so when this spot is still in use the next attempt, 100 units
  // later, tries the following one.
  if (s.activo) return;
  Encender(s, p);
  Girar(s, platform::Random::Range(-25.0f, 25.0f));
  if (auto* img = s.img.Get()) {
    img->transform().SetLocalScale({0, 0, 1});
    Tweens::Scale(img->transform(), 1.0f, 0.25f).SetEase(platform::Ease::OutBack).SetRealTime().SetLink(&img->object());
  }
  // The third spot lets RevisarHerramienta move on to the towel and meets half of the completion
  // rule in RevisarCuidado.
  ++cremaSoltada;
}

void ManoUnas::Soplar(float dt) {
  SonidosUnas::Continuo("secador", 0.8f);
  const Vec2 p = ahora;
  acumEfecto += dt;
  // Subtracting instead of zeroing keeps the sparkle rate steady at any frame rate: a 0.3 second
  // frame gives two sparkles and carries over 0.06.
  while (acumEfecto >= 0.12f) {
    acumEfecto -= 0.12f;
    Destello(p + EnCirculo(60), 0.25f);
  }
  for (int i = 0; i < 5; ++i) {
    if (secaLista[static_cast<std::size_t>(i)]) continue;
    if (Distancia(p, CentroUna(i)) > std::max(1.3f * TamanoUna(i).y, 280.0f)) continue;
    // Counts seconds under the air, not movement. Nails within reach dry together, and UnaLista
    // checks for completion when one reaches Secado.
    secado[static_cast<std::size_t>(i)] += dt;
    if (secado[static_cast<std::size_t>(i)] >= Secado) UnaLista(i, secaLista);
  }
}

// ---- completion ----

// Steps 0 to 3 and 5 (RevisarListo does step 4).
void ManoUnas::RevisarCuidado() {
  // Several tools and nail methods ask for this check, often twice for one move; once the step is
  // ready, the later calls do nothing.
  if (listo) return;
  auto todas = [](const std::array<bool, Unas>& f) {
    return std::all_of(f.begin(), f.end(), [](bool b) { return b; });
  };
  switch (paso) {
    case PasoLimpiar:
      // The step ends with a tenth or less of the weight left, so a child need not hunt for the
      // last speck. With 20 put down, 2 remaining is enough.
      if (PesoRestante() <= UmbralLimpio * pesoGastado) Limpiado();
      break;
    case PasoCortar:
      if (todas(cortada)) Completar();
      break;
    case PasoLimar:
      if (todas(limaLista)) Completar();
      break;
    case PasoCrema: {
      const bool quedan = std::any_of(cremas.begin(), cremas.end(), [](const Sucio& s) { return s.activo; });
      // The count is needed as well as the empty hand, because at the start of the step no cream
      // is active either.
      if (cremaSoltada >= 3 && !quedan) Completar();
      break;
    }
    case PasoSecar:
      if (todas(secaLista)) Completar();
      break;
    default: break;
  }
}

void ManoUnas::Limpiado() {
  auto irse = [this](Sucio& s) {
    if (!s.activo) return;
    // Cleared at once, so the spot stops counting as remaining weight while its image is still
    // fading; the image is hidden only when the fade ends.
    s.activo = false;
    const Vec2 q = PosSucio(s);
    if (auto* img = s.img.Get()) {
      Tweens::Kill(img);
      platform::Ref<platform::Image> r = img;
      platform::UiTweens::Fade(*img, 0, 0.35f).SetRealTime().SetLink(&img->object()).OnComplete([r] {
        if (auto* i = r.Get()) i->object().SetActive(false);
      });
    }
    Destello(q, 0.7f);
  };
  for (Sucio& s : manchas) irse(s);
  for (Sucio& s : espuma) irse(s);
  Completar();
}

void ManoUnas::CortarUna(int i) {
  // Set first because RevisarListo, called at the end, reads it. It is set even when the nail has
  // no view, so the step can still complete.
  cortada[static_cast<std::size_t>(i)] = true;
  if (i < static_cast<int>(unas.size()))
    if (VistaUna* v = unas[static_cast<std::size_t>(i)].Get()) {
      if (platform::Image* l = v->Larga()) Tweens::Kill(&l->transform());
      v->PonerLarga(false);
    }
  const Vec2 punta = PuntaUna(i);
  Pedacito(punta, i);
  Destello(punta, 0.7f);
  SonidosUnas::Tocar("cortar", 1, 1);
  RevisarListo();
}

void ManoUnas::UnaLista(int i, std::array<bool, Unas>& flags) {
  // The caller passes limaLista or secaLista, and the mark must be in place before the
  // RevisarListo call below counts them.
  flags[static_cast<std::size_t>(i)] = true;
  const Vec2 c = CentroUna(i);
  Destello(c, 1);
  Destello(c + Vec2{-25, 30}, 0.6f);
  if (i < static_cast<int>(unas.size()))
    if (VistaUna* v = unas[static_cast<std::size_t>(i)].Get()) {
      Tweens::Kill(&v->transform());
      // Killing a punch midway leaves the nail at an odd size. Resetting to 1 gives the new punch
      // the right size to return to.
      v->transform().SetLocalScale({1, 1, 1});
      Tweens::PunchScale(v->transform(), {0.25f, 0.25f, 0}, 0.45f, {.vibrato = 6, .elasticity = 0.5f})
          .SetRealTime()
          .SetLink(&v->object());
    }
  SonidosUnas::Tocar("listo-paso", 0.6f, 1.25f);
  RevisarListo();
}

// ---- Next finishing a step ----

void ManoUnas::SaltarPaso() {
  // Finishes the remaining work through the same methods the tools use, so the effects still play.
  // Steps 0 and 3 reach Completar directly; in 1, 2 and 5 the last nail's own check completes the
  // step.
  switch (paso) {
    case 0: Limpiado(); break;
    case 1:
      for (int i = 0; i < 5; ++i)
        if (!cortada[static_cast<std::size_t>(i)]) CortarUna(i);
      break;
    case 2:
      for (int i = 0; i < 5; ++i)
        if (!limaLista[static_cast<std::size_t>(i)]) UnaLista(i, limaLista);
      break;
    case 3:
      // Raised to the required count so the cream rule holds even if Next was pressed before any
      // cream was dropped.
      cremaSoltada = 3;
      for (Sucio& s : cremas) {
        if (!s.activo) continue;
        const Vec2 q = PosSucio(s);
        Apagar(s);
        Destello(q, 0.6f);
      }
      Completar();
      break;
    case 5:
      for (int i = 0; i < 5; ++i)
        if (!secaLista[static_cast<std::size_t>(i)]) UnaLista(i, secaLista);
      break;
    default: Completar(); break;
  }
}

// ---- per frame ----

void ManoUnas::CuidarCadaCuadro(float dt) {
  if (!arrastrando) return;
  // Runs by frame so the dryer keeps blowing while the finger rests, when no movement reaches
  // Trabajar.
  if (HerramientaUna* h = herr.Get(); h && h->tipo == Herramienta::Secador) Soplar(dt);
}

// ---- the hint ----

// Steps 0 to 3 and 5 (Pista does the Next button and step 4).
void ManoUnas::PistaCuidado(ManitaGuia* manita) {
  if (!manita) return;
  auto mundo = [this](Vec2 q) { return AlMundo(q); };
  auto herramienta = [this](int k) -> std::optional<platform::Vec3> {
    // A missing tool gives no position, and arrastrar then shows no hint. The index is a place in
    // herramientas, not a strip slot: the dryer is 7 here but slot 12 on the strip.
    if (k < 0 || k >= static_cast<int>(herramientas.size()) || !herramientas[static_cast<std::size_t>(k)])
      return std::nullopt;
    return herramientas[static_cast<std::size_t>(k)]->transform().position();
  };
  auto arrastrar = [&](int k, Vec2 hasta) {
    if (auto desde = herramienta(k)) manita->Arrastrar(*desde, mundo(hasta));
  };
  switch (paso) {
    case 0: {
      const Sucio* primera = nullptr;
      for (const Sucio& s : manchas)
        if (s.activo) {
          primera = &s;
          break;
        }
      if (primera) {
        arrastrar(primera->espumado ? 1 : 0, PosSucio(*primera));
      } else {
        const Sucio* espumita = nullptr;
        for (const Sucio& s : espuma)
          if (s.activo) {
            espumita = &s;
            break;
          }
        // With the dirt gone, the towel is shown going to the first foam still active, or to the
        // hand's position when there is none.
        arrastrar(2, espumita ? PosSucio(*espumita) : PosicionMano());
      }
      break;
    }
    case 1:
      for (int i = 0; i < 5; ++i)
        if (!cortada[static_cast<std::size_t>(i)]) {
          arrastrar(3, PuntaUna(i));
          break;
        }
      break;
    case 2:
      for (int i = 0; i < 5; ++i)
        if (!limaLista[static_cast<std::size_t>(i)]) {
          arrastrar(4, CentroUna(i));
          break;
        }
      break;
    case 3: {
      const Sucio* gota = nullptr;
      for (const Sucio& s : cremas)
        if (s.activo) {
          gota = &s;
          break;
        }
      // Points to the cream until three spots are down, and then to the towel on the first one
      // left. At scale 1.1 the cream's target lies 22 right of and 154 below the hand's position.
      if (cremaSoltada < 3 || !gota)
        arrastrar(5, PosicionMano() + Vec2{20, -140} * Escala());
      else
        arrastrar(6, PosSucio(*gota));
      break;
    }
    case 5:
      for (int i = 0; i < 5; ++i)
        if (!secaLista[static_cast<std::size_t>(i)]) {
          arrastrar(7, CentroUna(i));
          break;
        }
      break;
    default: break;
  }
}

}  // namespace Fenlora::Unas
