/*
 * Turns touches on the enlarged nail into brush strokes and into edits of the pieces stuck on it,
 * for the design that una selects. Zone events run Empezar, Seguir and Soltar, which pass pairs of
 * UV points to Pasar, and Pasar makes the PincelUna stroke of the current tool. While seleccion
 * names a piece, Hay() is true and touches no longer paint; the two sliders, a drag or a
 * two-finger pinch read in OnUpdate edit that piece instead. MostrarSliders swaps the screen
 * between choosing options and editing a piece. OnWake has to wire the events first, and Abrir
 * then picks the nail.
 */
#include "nail_salon/pintar_una.h"

#include <algorithm>
#include <cmath>

#include "nail_salon/catalogo_unas.h"
#include "nail_salon/manita_guia.h"
#include "nail_salon/sonidos_unas.h"
#include "nail_salon/unas_juego.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

namespace Fenlora::Unas {

using platform::Ease;
using platform::Image;
using platform::Object;
using platform::PointerEventData;
using platform::RectTransform;
using platform::Tweens;
using platform::Vec2;
using platform::Vec3;

namespace {

int Indice(HerramientaPintar h) { return static_cast<int>(h); }

// The touches still on the screen, in begin order.
int TocandoAhora(const platform::Touch** a = nullptr, const platform::Touch** b = nullptr) {
  // Counts all live touches but hands out just the first two. With fewer touches, a and b keep the
  // values the caller gave them.
  int n = 0;
  for (const platform::Touch& t : platform::Input::Touches()) {
    if (t.phase == platform::TouchPhase::Ended || t.phase == platform::TouchPhase::Canceled) continue;
    if (n == 0 && a) *a = &t;
    if (n == 1 && b) *b = &t;
    ++n;
  }
  return n;
}

// The shortest signed turn from a to b, degrees in -180..180.
float Giro(float a, float b) {
  // fmod keeps the sign of its input and stays within one turn, so a single correction is enough.
  // From 170 to -170 the difference is -340, which becomes a turn of 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Wraps an angle into -180 up to but not including 180, the span the turn slider covers. 190
// becomes -170, and exactly 180 becomes -180.
float Envolver(float g) {
  float w = std::fmod(g + 180.0f, 360.0f);
  if (w < 0) w += 360;
  return w - 180;
}

// Callers kill the transform's tweens first. The scale then goes back to 1 so that the punch
// starts from full size, not from wherever the killed tween stopped.
void Punch(Object& o, float fuerza, float segundos) {
  o.transform().SetLocalScale({1, 1, 1});
  Tweens::PunchScale(o.transform(), {fuerza, fuerza, 0}, segundos, {.vibrato = 6, .elasticity = 0.5f}).SetRealTime();
}

}  // namespace

// ---- SliderUna ----

void SliderUna::Limites(float& lo, float& hi) const {
  // Range of the knob's centre: the track shortened by half a knob at each end, so the knob never
  // sticks out. A track from -200 to 200 with a knob 60 high gives -170 to 170. A missing rect
  // counts as zero size.
  const RectTransform* rt = platform::RectOf(&object());
  const Object* k = perilla.Get();
  const RectTransform* rk = k ? platform::RectOf(k) : nullptr;
  const platform::Rect r = rt ? rt->rect() : platform::Rect{};
  const float media = rk ? rk->rect().height * 0.5f : 0;
  lo = r.y + media;
  hi = r.y + r.height - media;
}

void SliderUna::Colocar() {
  Object* k = perilla.Get();
  RectTransform* rk = k ? platform::RectOf(k) : nullptr;
  if (!rk) return;
  float lo = 0, hi = 0;
  Limites(lo, hi);
  rk->SetAnchoredPosition({0, lo + (hi - lo) * platform::Clamp01(Valor)});
}

// Sets the value without raising alCambiar, so Seleccionar and the pinch can bring a slider in
// line with a piece without writing back into the design. Mover is what raises it.
void SliderUna::Poner(float v) {
  Valor = platform::Clamp01(v);
  Colocar();
}

void SliderUna::Ensenar() {
  Object* k = perilla.Get();
  if (!k) return;
  // An earlier wiggle is finished and the knob put at its value before the new punch starts, so
  // the punch swings around the right height.
  Tweens::Complete(&k->transform());
  Colocar();
  RectTransform* rk = platform::RectOf(k);
  if (!rk) return;
  platform::Sequence s = Tweens::NewSequence();
  // The pause lets the slider's own 0.25 s pop-in from MostrarSliders end before the knob moves.
  s.AppendInterval(0.3f)
      .Append(platform::UiTweens::PunchAnchored(*rk, {0, 60}, 0.9f, {.vibrato = 2, .elasticity = 0.5f}))
      .Join(Tweens::PunchScale(k->transform(), {0.15f, 0.15f, 0}, 0.9f, {.vibrato = 2, .elasticity = 0.5f}));
  // The target is the knob's transform because that is the key Tweens::Complete is given here and
  // in OnPointerDown; without it a touch could not end the wiggle.
  s.SetRealTime().SetTarget(&k->transform()).SetLink(k);
}

void SliderUna::OnPointerDown(PointerEventData& e) {
  // The wiggle must end before the knob follows the finger, or both would write its position.
  if (Object* k = perilla.Get()) Tweens::Complete(&k->transform());
  Mover(e);
}

void SliderUna::Mover(PointerEventData& e) {
  const RectTransform* rt = platform::RectOf(&object());
  Vec2 local;
  if (!rt || !platform::RectUtility::ScreenPointToLocalPoint(*rt, e.position, local)) return;
  float lo = 0, hi = 0;
  Limites(lo, hi);
  // With limits -170 and 170, a pointer at 85 gives 255 / 340 = 0.75, and one beyond an end gives
  // 0 or 1. The divisor is at least 1, which covers a knob as tall as its track.
  Valor = platform::Clamp01((local.y - lo) / std::max(hi - lo, 1.0f));
  Colocar();
  alCambiar.Raise(Valor);
}

// ---- OpcionUna ----

void OpcionUna::OnPointerClick(PointerEventData&) {
  if (PintarUna* p = pintar.Get()) p->ElegirOpcion(herramienta, indice);
}

// ---- PintarUna ----

void PintarUna::OnWake() {
  if (ZonaFrotar* z = zona.Get()) {
    subs_.push_back(z->alTocar.Subscribe([this](PointerEventData& e) { Empezar(e); }));
    subs_.push_back(z->alFrotar.Subscribe([this](PointerEventData& e) { Seguir(e); }));
    subs_.push_back(z->alSoltar.Subscribe([this](PointerEventData& e) { Soltar(e); }));
  }
  // A button's place in botones is cast to the tool, so the list must follow the order of
  // HerramientaPintar. grupos is indexed by the same number.
  for (std::size_t i = 0; i < botones.size(); ++i)
    if (platform::Button* b = botones[i].Get())
      b->onClick().AddListener([this, i] { ElegirHerramienta(static_cast<HerramientaPintar>(i)); });
  if (platform::Button* v = botonVarita.Get()) v->onClick().AddListener([this] { Varita(); });
  if (platform::Button* ok = botonOk.Get()) {
    ok->object().SetActive(false);
    ok->onClick().AddListener([this] {
      SonidosUnas::Tocar("listo-paso", 1, 1);
      SoltarSeleccion();
    });
  }
  if (VistaUna* g = grande.Get()) {
    subs_.push_back(g->alTocarPegote.Subscribe([this](int i) { TocarPegote(i); }));
    subs_.push_back(
        g->alArrastrarPegote.Subscribe([this](int i, int f, PointerEventData& e) { ArrastrarPegote(i, f, e); }));
  }
  if (SliderUna* s = sliderTamano.Get())
    subs_.push_back(s->alCambiar.Subscribe([this](float v) {
      if (!Hay()) return;
      // Linear from EscalaMinima at 0 to EscalaMaxima at 1. Seleccionar and OnUpdate apply the
      // inverse, so the three places must change together.
      Diseno()->pegotes[static_cast<std::size_t>(seleccion)].escala =
          EscalaMinima + (EscalaMaxima - EscalaMinima) * platform::Clamp01(v);
      Diseno()->Cambio();
    }));
  if (SliderUna* s = sliderGiro.Get())
    subs_.push_back(s->alCambiar.Subscribe([this](float v) {
      if (!Hay()) return;
      // Slider 0 is -180 degrees, 0.5 is upright and 0.75 is 90.
      Diseno()->pegotes[static_cast<std::size_t>(seleccion)].giro = v * 360 - 180;
      Diseno()->Cambio();
    }));
  // The resting height is read once, before Abrir ever moves the object; reading it on opening
  // could catch it in the middle of its slide.
  if (Object* d = dedo.Get())
    if (const RectTransform* r = platform::RectOf(d)) dedoY = r->anchoredPosition().y;
  iniciado = true;
}

void PintarUna::OnDisable() {
  pintando = false;
  dedoTrazo_ = -1;
  pellizco = false;
  // The stroke and pinch state is dropped in any case, but the widgets are touched only once
  // OnWake has run.
  if (!iniciado) return;
  seleccion = -1;
  for (auto* s : {sliderTamano.Get(), sliderGiro.Get()})
    if (s) s->object().SetActive(false);
  if (platform::Button* ok = botonOk.Get()) ok->object().SetActive(false);
  for (const auto& o : ocultables)
    if (Object* x = o.Get()) x->SetActive(true);
}

// Null without a game or when una is outside the list. A true Hay() implies a design, which is why
// code behind that test uses the result directly.
DisenoUna* PintarUna::Diseno() const {
  const UnasJuego* j = juego.Get();
  if (!j || una < 0 || una >= static_cast<int>(j->Disenos().size())) return nullptr;
  return j->Disenos()[static_cast<std::size_t>(una)].get();
}

// The index is checked against the current list, so a selection left over after the list shrank
// counts as none.
bool PintarUna::Hay() const {
  const DisenoUna* d = Diseno();
  return d && seleccion >= 0 && seleccion < static_cast<int>(d->pegotes.size());
}

void PintarUna::Abrir(int numero) {
  // Set before anything else, since Diseno() and everything built on it follow this number.
  una = numero;
  seleccion = -1;
  MostrarSliders(false);
  if (VistaUna* g = grande.Get()) {
    const UnasJuego* j = juego.Get();
    if (j && numero >= 0 && numero < static_cast<int>(j->Disenos().size()))
      g->Iniciar(j->Disenos()[static_cast<std::size_t>(numero)]);
  }
  if (Object* d = dedo.Get())
    if (RectTransform* r = platform::RectOf(d)) {
      // Stops a slide still running from an earlier opening before starting again 420 units below
      // the resting height.
      Tweens::Kill(&d->transform());
      r->SetAnchoredPosition({r->anchoredPosition().x, dedoY - 420});
      platform::UiTweens::MoveAnchoredY(*r, dedoY, 0.4f).SetEase(Ease::OutCubic).SetRealTime();
    }
  // Assigned directly first so that ElegirHerramienta records Barniz in anterior instead of the
  // tool left from the nail opened before.
  herramienta = HerramientaPintar::Barniz;
  ElegirHerramienta(HerramientaPintar::Barniz);
}

void PintarUna::SoltarSeleccion() {
  // Tests the index and not Hay(), because TocarPegote calls this after erasing the piece, when
  // the index may already be past the end.
  const bool habia = seleccion >= 0;
  seleccion = -1;
  if (habia) MostrarSliders(false);
}

// Unlike SoltarSeleccion, restores the option widgets even when nothing was selected.
void PintarUna::Deseleccionar() {
  seleccion = -1;
  MostrarSliders(false);
}

void PintarUna::ElegirHerramienta(HerramientaPintar h) {
  if (UnasJuego* j = juego.Get()) j->Actividad();
  SoltarSeleccion();
  // The eraser button is a toggle. From Brillos, the first press stores Brillos in anterior and
  // erases; the second press turns h back into Brillos.
  if (h == HerramientaPintar::Goma) {
    if (herramienta == HerramientaPintar::Goma)
      h = anterior;
    else
      anterior = herramienta;
  } else if (herramienta != HerramientaPintar::Goma) {
    anterior = herramienta;
  }
  herramienta = h;
  SonidosUnas::Tocar("sticker", 0.4f, 1.4f);
  const bool goma = h == HerramientaPintar::Goma;
  const std::size_t bh = static_cast<std::size_t>(Indice(h));
  if (Object* r = resalte.Get()) {
    r->SetActive(!goma);
    if (!goma && bh < botones.size())
      if (platform::Button* b = botones[bh].Get()) r->transform().SetPosition(b->transform().position());
  }
  if (Image* p = panelGoma.Get()) p->SetColor(goma ? platform::Color{1, 0.93f, 0.8f, 1} : platform::Color::White());
  for (std::size_t i = 0; i < botones.size(); ++i) {
    platform::Button* b = botones[i].Get();
    if (!b) continue;
    // The resting scale is set before the punch below, so the chosen button bounces around 1.12
    // and a button interrupted in mid-bounce returns to 1.
    Tweens::Kill(&b->transform());
    const float s = i == bh ? 1.12f : 1.0f;
    b->transform().SetLocalScale({s, s, 1});
  }
  if (bh < botones.size())
    if (platform::Button* b = botones[bh].Get())
      Tweens::PunchScale(b->transform(), {0.15f, 0.15f, 0}, 0.3f, {.vibrato = 6, .elasticity = 0.5f}).SetRealTime();
  for (std::size_t i = 0; i < grupos.size(); ++i)
    if (Object* g = grupos[i].Get()) g->SetActive(!goma && i == bh);
  platform::ScrollRect* vista = opciones.Get();
  if (goma) {
    if (vista) vista->object().SetActive(false);
    return;
  }
  if (!vista || bh >= grupos.size() || !grupos[bh].Get()) {
    MarcarOpcion();
    return;
  }
  vista->object().SetActive(true);
  RectTransform* fila = platform::RectOf(grupos[bh].Get());
  vista->SetContent(fila);
  // Scroll speed left over from the previous row must not carry into the new one.
  vista->StopMovement();
  if (fila) {
    const float ancho = vista->viewRect().rect().width, anchoFila = fila->rect().width;
    // A row narrower than the view is centred, a wider one starts at its edge: in a view of 800, a
    // row of 600 ends at 100 and a row of 1200 at 0.
    const float fin = anchoFila < ancho ? (ancho - anchoFila) / 2 : 0;
    Tweens::Kill(static_cast<platform::Transform*>(fila));
    fila->SetAnchoredPosition({fin + 500, fila->anchoredPosition().y});
    platform::UiTweens::MoveAnchoredX(*fila, fin, 0.35f).SetEase(Ease::OutCubic).SetRealTime();
  }
  MarcarOpcion();
}

std::vector<OpcionUna*> PintarUna::OpcionesDe(int fila) const {
  std::vector<OpcionUna*> out;
  if (fila < 0 || fila >= static_cast<int>(grupos.size())) return out;
  const Object* g = grupos[static_cast<std::size_t>(fila)].Get();
  if (!g) return out;
  // Looks at direct children only and keeps their order. MarcarOpcion compares positions in this
  // list with the index stored by ElegirOpcion, so each option's indice must equal its place in
  // the row.
  for (Object* c : g->children())
    if (auto* o = c->GetComponent<OpcionUna>()) out.push_back(o);
  return out;
}

void PintarUna::MarcarOpcion() {
  if (herramienta == HerramientaPintar::Goma) return;
  const int h = Indice(herramienta);
  // Tapping a sticker or gem places a piece at once, so no option of theirs stays raised. The test
  // also comes before elegida is read, so these tools need no slot there.
  const bool piezas = herramienta == HerramientaPintar::Stickers || herramienta == HerramientaPintar::Gemas;
  const std::vector<OpcionUna*> ops = OpcionesDe(h);
  for (std::size_t i = 0; i < ops.size(); ++i) {
    OpcionUna* o = ops[i];
    const bool marcada = !piezas && static_cast<int>(i) == elegida[static_cast<std::size_t>(h)];
    RectTransform* rt = platform::RectOf(&o->object());
    if (!rt) continue;
    Tweens::Kill(&o->transform());
    platform::UiTweens::MoveAnchoredY(*rt, marcada ? 28.0f : 0.0f, 0.2f).SetEase(Ease::OutBack).SetRealTime();
    Tweens::Scale(o->transform(), marcada ? 1.1f : 1.0f, 0.2f).SetEase(Ease::OutBack).SetRealTime();
  }
}

int PintarUna::PiezaDe(HerramientaPintar h, int opcion) const {
  const CatalogoUnas* cat = CatalogoUnas::Actual();
  // Pieces share one numbering, stickers first and gems after them. With 12 stickers, gem option 3
  // is piece 15; Poner tells the two apart by the same limit.
  return h == HerramientaPintar::Gemas ? (cat ? cat->Stickers() : 0) + opcion : opcion;
}

void PintarUna::ElegirOpcion(HerramientaPintar h, int i) {
  if (UnasJuego* j = juego.Get()) j->Actividad();
  DisenoUna* d = Diseno();
  switch (h) {
    case HerramientaPintar::Stickers:
    // Positions are offsets from the nail's centre, so {0, 0} puts the new piece in the middle.
    case HerramientaPintar::Gemas: Poner(PiezaDe(h, i), {0, 0}); break;
    case HerramientaPintar::Sellos:
      if (!d) return;
      // Tapping the stamp that is already showing takes it off; any other one replaces it.
      if (d->sello == i && d->selloAlfa > 0) {
        d->sello = -1;
        d->selloAlfa = 0;
      } else {
        d->sello = i;
        d->selloAlfa = 1;
      }
      d->Cambio();
      elegida[3] = i;
      MarcarOpcion();
      if (VistaUna* g = grande.Get()) {
        Tweens::Kill(&g->transform());
        Punch(g->object(), 0.05f, 0.25f);
      }
      SonidosUnas::Tocar("sello", 1, 1);
      break;
    case HerramientaPintar::Barniz:
    case HerramientaPintar::Brillos:
    case HerramientaPintar::Aurora:
      // Nothing is painted yet; Pasar reads this choice at the next stroke segment.
      elegida[static_cast<std::size_t>(Indice(h))] = i;
      MarcarOpcion();
      SonidosUnas::Tocar("barniz", 0.6f, 1.2f);
      break;
    default: break;
  }
}

Vec2 PintarUna::UvDe(const PointerEventData& e) const {
  const VistaUna* g = grande.Get();
  const Image* m = g ? g->Mascara() : nullptr;
  // The value -10 lies far outside the margin Pasar accepts, so a segment with both ends there
  // paints nothing.
  if (!m) return {-10, -10};
  const RectTransform& rt = m->rectTransform();
  Vec2 local;
  if (!platform::RectUtility::ScreenPointToLocalPoint(rt, e.position, local)) return {-10, -10};
  const platform::Rect r = rt.rect();
  if (!(r.width > 0) || !(r.height > 0)) return {-10, -10};
  // Fractions of the mask's rect from its bottom left, the layer's UV. With a left edge of -150
  // and a width of 300, a local x of 75 gives 0.75.
  return {(local.x - r.x) / r.width, (local.y - r.y) / r.height};
}

bool PintarUna::Dentro(Vec2 uv, float margen) {
  return uv.x >= -margen && uv.x <= 1 + margen && uv.y >= -margen && uv.y <= 1 + margen;
}

void PintarUna::Empezar(PointerEventData& e) {
  // Another finger on the nail neither restarts nor extends the running stroke.
  if (pintando && dedoTrazo_ != e.pointerId) return;
  if (UnasJuego* j = juego.Get()) j->Actividad();
  // A touch beside the selected piece does not paint; it asks for the selection to end. OnUpdate
  // does that only after release, which leaves time for a second finger to make it a pinch.
  if (Hay()) {
    fijarAlSoltar = true;
    pintando = false;
    dedoTrazo_ = -1;
    return;
  }
  pintando = true;
  dedoTrazo_ = e.pointerId;
  ultimoUv = UvDe(e);
  // A segment of zero length has one dab, so a plain tap leaves a dot.
  Pasar(ultimoUv, ultimoUv);
}

void PintarUna::Seguir(PointerEventData& e) {
  if (!pintando || e.pointerId != dedoTrazo_) return;
  const Vec2 uv = UvDe(e);
  Pasar(ultimoUv, uv);
  // The end of this segment starts the next, which keeps the stroke unbroken however far the
  // finger moved between events.
  ultimoUv = uv;
}

void PintarUna::Soltar(PointerEventData& e) {
  if (e.pointerId != dedoTrazo_) return;
  pintando = false;
  dedoTrazo_ = -1;
}

void PintarUna::Pasar(Vec2 a, Vec2 b) {
  // Skipped only when both ends are more than a quarter of the nail outside, so a stroke entering
  // from beyond the edge still paints its way in.
  if (!Dentro(a, 0.25f) && !Dentro(b, 0.25f)) return;
  DisenoUna* d = Diseno();
  if (!d || !d->pintura) return;
  const CatalogoUnas* cat = CatalogoUnas::Actual();
  // White stands in when there is no catalogue or the index is out of range.
  const auto color = [&](const std::vector<platform::Color>& lista, int i) {
    if (!cat || i < 0 || i >= static_cast<int>(lista.size())) return platform::Color::White();
    return lista[static_cast<std::size_t>(i)];
  };
  bool pinta = true;
  bool toco = false;
  switch (herramienta) {
    case HerramientaPintar::Barniz:
      // The slots 0, 1 and 2 of elegida read here must agree with the tool numbers ElegirOpcion
      // stores under.
      toco = PincelUna::Trazo(d->pintura.get(), a, b, RadioPincel,
                              color(cat ? cat->barnices : std::vector<platform::Color>{}, elegida[0]), -1,
                              ModoPincel::Color);
      SonidosUnas::Tocar("barniz", 0.7f, 1, true);
      break;
    case HerramientaPintar::Brillos:
      toco = PincelUna::Trazo(d->pintura.get(), a, b, RadioPincel,
                              color(cat ? cat->coloresBrillos : std::vector<platform::Color>{}, elegida[1]), -1,
                              ModoPincel::Brillos);
      SonidosUnas::Tocar("brillos", 0.7f, 1, true);
      break;
    case HerramientaPintar::Aurora:
      toco = PincelUna::Trazo(d->pintura.get(), a, b, RadioPincel, platform::Color::White(), elegida[2],
                              ModoPincel::Aurora);
      SonidosUnas::Tocar("barniz", 0.7f, 1.15f, true);
      break;
    case HerramientaPintar::Goma:
      (void)PincelUna::Trazo(d->pintura.get(), a, b, RadioGoma, platform::Color::White(), -1, ModoPincel::Borrar);
      SonidosUnas::Tocar("borrar", 0.6f, 1, true);
      pinta = false;
      break;
    default: return;
  }
  // Only a dab that reached the layer marks the nail painted.
  if (pinta && toco && !d->pintado) {
    d->pintado = true;
    d->Cambio();
  }
}

void PintarUna::Poner(int pieza, Vec2 donde) {
  DisenoUna* d = Diseno();
  if (!d) return;
  // At the limit the oldest piece makes room. The others move down one place and seleccion
  // follows; if the oldest was the selected one, 0 becomes -1, meaning none.
  if (static_cast<int>(d->pegotes.size()) >= DisenoUna::MaximoDePegotes) {
    d->pegotes.erase(d->pegotes.begin());
    if (seleccion >= 0) --seleccion;
  }
  d->pegotes.push_back(Pegote{pieza, donde, 1, 0});
  d->Cambio();
  const CatalogoUnas* cat = CatalogoUnas::Actual();
  SonidosUnas::Tocar(cat && pieza < cat->Stickers() ? "sticker" : "gema", 1, 1);
  Seleccionar(static_cast<int>(d->pegotes.size()) - 1);
}

void PintarUna::Seleccionar(int i) {
  // Read before seleccion changes: going from one piece to another only moves the knobs, without
  // replaying the sliders' entrance.
  const bool habia = seleccion >= 0;
  seleccion = i;
  const DisenoUna* d = Diseno();
  if (d && i >= 0 && i < static_cast<int>(d->pegotes.size())) {
    const Pegote& p = d->pegotes[static_cast<std::size_t>(i)];
    // Both sliders get the piece's values before they are shown, so their entrance starts at the
    // right place. A turn of 90 gives 270 / 360 = 0.75.
    if (SliderUna* s = sliderTamano.Get())
      s->Poner(platform::Clamp01((p.escala - EscalaMinima) / (EscalaMaxima - EscalaMinima)));
    if (SliderUna* s = sliderGiro.Get()) s->Poner(platform::Clamp01((p.giro + 180) / 360));
  }
  if (!habia) MostrarSliders(true);
}

void PintarUna::TocarPegote(int i) {
  if (UnasJuego* j = juego.Get()) j->Actividad();
  DisenoUna* d = Diseno();
  if (!d || i < 0 || i >= static_cast<int>(d->pegotes.size())) return;
  if (herramienta == HerramientaPintar::Goma) {
    d->pegotes.erase(d->pegotes.begin() + i);
    // Erasing shifts later pieces down. With piece 3 selected, erasing piece 1 leaves the same
    // piece selected as 2.
    if (seleccion == i)
      SoltarSeleccion();
    else if (seleccion > i)
      --seleccion;
    d->Cambio();
    SonidosUnas::Tocar("borrar", 1, 1);
    return;
  }
  if (seleccion != i) Seleccionar(i);
}

void PintarUna::ArrastrarPegote(int i, int fase, PointerEventData& e) {
  // Phase 2 changes nothing, and with two fingers down the pinch owns the piece, so its position
  // stays put while it is scaled and turned.
  if (herramienta == HerramientaPintar::Goma || fase == 2 || pellizco || TocandoAhora() > 1) return;
  DisenoUna* d = Diseno();
  if (!d || i < 0 || i >= static_cast<int>(d->pegotes.size())) return;
  if (seleccion != i) Seleccionar(i);
  const VistaUna* g = grande.Get();
  const RectTransform* rt = g ? g->Raiz() : nullptr;
  Vec2 local;
  if (!rt || !platform::RectUtility::ScreenPointToLocalPoint(*rt, e.position, local)) return;
  const platform::Rect r = rt->rect();
  if (!(r.width > 0) || !(r.height > 0)) return;
  const Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
  // Stored as a fraction of the view's size from its centre, so it does not depend on screen size.
  // In a width of 300, 60 units right gives 0.2, and 150 gives 0.5, held at 0.4.
  d->pegotes[static_cast<std::size_t>(i)].pos = {std::clamp((local.x - c.x) / r.width, -0.4f, 0.4f),
                                                 std::clamp((local.y - c.y) / r.height, -0.4f, 0.4f)};
  d->Cambio();
}

void PintarUna::OnUpdate() {
  if (!Hay()) {
    pellizco = false;
    fijarAlSoltar = false;
    dedoA_ = dedoB_ = -1;
    return;
  }
  const platform::Touch* a = nullptr;
  const platform::Touch* b = nullptr;
  if (TocandoAhora(&a, &b) >= 2) {
    // The pinch's first finger may have asked Empezar to end the selection; cancelling that keeps
    // the piece selected after the fingers lift.
    fijarAlSoltar = false;
    const Vec2 v = b->position - a->position;
    // At least 1, because this distance may become the divisor pDist.
    const float dist = std::max(v.Length(), 1.0f);
    const float ang = std::atan2(v.y, v.x) * 57.29578f;
    Pegote& p = Diseno()->pegotes[static_cast<std::size_t>(seleccion)];
    // A pinch belongs to the fingers that began it: another pair starts a new one from here.
    if (!pellizco || a->fingerId != dedoA_ || b->fingerId != dedoB_) {
      pDist = dist;
      pAng = ang;
      pEsc = p.escala;
      pGiro = p.giro;
      pellizco = true;
      dedoA_ = a->fingerId;
      dedoB_ = b->fingerId;
      return;
    }
    // Measured from the start of the pinch, not from the last frame, so rounding does not build up
    // and a clamped scale recovers when the fingers return. From a distance of 200 at scale 1, a
    // distance of 300 asks for 1.5.
    p.escala = std::clamp(dist * pEsc / pDist, EscalaMinima, EscalaMaxima);
    p.giro = Envolver(pGiro + Giro(pAng, ang));
    if (SliderUna* s = sliderTamano.Get())
      s->Poner(platform::Clamp01((p.escala - EscalaMinima) / (EscalaMaxima - EscalaMinima)));
    if (SliderUna* s = sliderGiro.Get()) s->Poner(platform::Clamp01((p.giro + 180) / 360));
    Diseno()->Cambio();
    return;
  }
  pellizco = false;
  dedoA_ = dedoB_ = -1;
  // The mouse is tested too, since a held button need not appear among the touches.
  if (fijarAlSoltar && TocandoAhora() == 0 && !platform::Input::MouseHeld()) {
    fijarAlSoltar = false;
    SoltarSeleccion();
  }
}

void PintarUna::MostrarSliders(bool si) {
  platform::Button* ok = botonOk.Get();
  if (ok) {
    ok->object().SetActive(si);
    if (si) {
      ok->transform().SetLocalScale({0.5f, 0.5f, 1});
      Tweens::Scale(ok->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack).SetRealTime();
    }
  }
  for (const auto& o : ocultables)
    if (Object* x = o.Get()) x->SetActive(!si);
  if (platform::ScrollRect* v = opciones.Get())
    v->object().SetActive(si ? false : herramienta != HerramientaPintar::Goma);
  for (SliderUna* s : {sliderTamano.Get(), sliderGiro.Get()}) {
    if (!s) continue;
    s->object().SetActive(si);
    if (!si) continue;
    s->transform().SetLocalScale({0.6f, 0.6f, 1});
    Tweens::Scale(s->transform(), 1.0f, 0.25f).SetEase(Ease::OutBack).SetRealTime();
    s->Ensenar();
  }
}

void PintarUna::Varita() {
  if (UnasJuego* j = juego.Get()) j->Actividad();
  // Ends the editing of a piece before the open design is copied over the others.
  SoltarSeleccion();
  const UnasJuego* j = juego.Get();
  DisenoUna* abierto = Diseno();
  if (j && abierto)
    for (const auto& d : j->Disenos())
      if (d.get() != abierto) d->CopiarDe(abierto);
  SonidosUnas::Tocar("varita", 1, 1);
  if (platform::Button* v = botonVarita.Get()) {
    Tweens::Kill(&v->transform());
    Punch(v->object(), 0.2f, 0.4f);
  }
  const CatalogoUnas* cat = CatalogoUnas::Actual();
  Object* capa = efectos.Get();
  const VistaUna* g = grande.Get();
  const Image* m = g ? g->Mascara() : nullptr;
  const RectTransform* rc = contenido.Get() ? platform::RectOf(contenido.Get()) : nullptr;
  // By now the copying and the sound are done; a missing piece of the scene costs only the
  // sparkles.
  if (!cat || cat->destellos.empty() || !capa || !m || !rc) return;
  const RectTransform& rm = m->rectTransform();
  Vec2 centro;
  if (!platform::RectUtility::ScreenPointToLocalPoint(*rc, platform::RectUtility::WorldToScreenPoint(rm.position()),
                                                      centro))
    return;
  // Converts lengths in the mask's units to contenido's units: a view scale of 1.5 over a content
  // scale of 0.5 gives 3. The floor prevents a division by zero.
  const float escala = g->transform().lossyScale().x / std::max(rc->lossyScale().x, 0.0001f);
  const platform::Rect r = rm.rect();
  for (int k = 0; k < Destellos; ++k) {
    const platform::Sprite& s = cat->destellos[static_cast<std::size_t>(k) % cat->destellos.size()];
    Object* o = platform::CreateUiObject("destello", capa);
    o->SetLayer(platform::UiLayer);
    RectTransform& rt = platform::EnsureRectTransform(*o);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto* img = o->AddComponent<Image>();
    img->SetSprite(s);
    // Sparkles lie over the nail and must not catch its touches.
    img->SetRaycastTarget(false);
    rt.SetSizeDelta(s.rect().size() * platform::Random::Range(0.5f, 0.9f));
    // Computed in contenido's space though the parent is efectos, so the two must share the same
    // local space for the sparkles to land on the nail.
    rt.SetAnchoredPosition(
        centro +
        Vec2{platform::Random::Range(-0.5f, 0.5f) * r.width, platform::Random::Range(-0.5f, 0.5f) * r.height} * escala);
    o->transform().SetLocalScale({0, 0, 1});
    platform::Sequence seq = Tweens::NewSequence();
    // Each sparkle starts 0.05 s after the one before, so the fifth waits 0.2 s, then grows and
    // shrinks within 0.55 s.
    seq.AppendInterval(static_cast<float>(k) * 0.05f)
        .Append(Tweens::Scale(o->transform(), 1.0f, 0.25f).SetEase(Ease::OutBack))
        .Append(Tweens::Scale(o->transform(), 0.0f, 0.3f).SetEase(Ease::InBack))
        .AppendCallback([ref = platform::Ref<Object>(o)] {
          if (Object* x = ref.Get()) Object::Destroy(x);
        });
    seq.SetRealTime().SetLink(o);
  }
}

// The reverse of UvDe, giving a world position: {0, 0} is the mask's bottom left and {1, 1} its
// top right. Without a mask it returns the origin.
Vec3 PintarUna::PuntoEnMascara(Vec2 f) const {
  const VistaUna* g = grande.Get();
  const Image* m = g ? g->Mascara() : nullptr;
  if (!m) return {};
  const RectTransform& rt = m->rectTransform();
  const platform::Rect r = rt.rect();
  return rt.TransformPoint({r.x + f.x * r.width, r.y + f.y * r.height, 0});
}

void PintarUna::Pista(ManitaGuia* manita) {
  if (!manita) return;
  // With a piece selected, the hint is a tap near the bottom middle of the nail, the kind of touch
  // that ends the selection through Empezar.
  if (Hay()) {
    manita->Tocar(PuntoEnMascara({0.5f, 0.05f}));
    return;
  }
  switch (herramienta) {
    case HerramientaPintar::Barniz:
    case HerramientaPintar::Brillos:
    case HerramientaPintar::Aurora:
    case HerramientaPintar::Goma:
      // A diagonal from upper left to lower right shows that these tools work by rubbing.
      manita->Arrastrar(PuntoEnMascara({0.25f, 0.8f}), PuntoEnMascara({0.75f, 0.25f}));
      break;
    default: {
      // The remaining tools act through their options, so the hand points at the first one, or
      // does nothing when the row is empty.
      const std::vector<OpcionUna*> ops = OpcionesDe(Indice(herramienta));
      if (!ops.empty()) manita->Tocar(ops.front()->transform().position());
      break;
    }
  }
}

}  // namespace Fenlora::Unas
