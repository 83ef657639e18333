// The unicorn game's tables, its menu and done view, and the operations every activity shares:
// the figure factory, the happy reaction, backgrounds, coordinate conversions, the progress
// gauge, the care tools and one-shot particles.
#include "games/unicorn/juego_unicornio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tweens.h"
#include "shell/ads/anuncios.h"

namespace Fenlora::Unicornio {

using platform::Ease;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Ref;
using platform::Tweens;
namespace UiTweens = platform::UiTweens;

// The id ties several things together: the view registered in Definir, the menu's card and drawing
// pictures, the background lookup and the star in estrellas. The order of the table is the order
// of the cards in the menu.
const std::array<Actividad, 4> JuegoUnicornio::Actividades = {{
    {"banar", "Bañar", "Bath", "Banho", "UNICORNGAME-fondo-bano"},
    {"comer", "Comer", "Eat", "Comer", "UNICORNGAME-fondo-comedor"},
    {"vestir", "Vestir", "Dress up", "Vestir", "UNICORNGAME-fondo-vestidor"},
    {"dentista", "Dentista", "Dentist", "Dentista", "UNICORNGAME-fondo-dentista"},
}};
const std::array<std::string_view, 4> JuegoUnicornio::Categorias = {"corona", "mono", "lentes", "collar"};

// Links the names given to Ir with the methods that build the views. An activity added to the
// table needs an entry here under the same id.
void JuegoUnicornio::Definir() {
  Vistas["menu"] = [this](const Juegos::Datos& d) { Menu(d); };
  Vistas["banar"] = [this](const Juegos::Datos& d) { Banar(d); };
  Vistas["comer"] = [this](const Juegos::Datos& d) { Comer(d); };
  Vistas["postre"] = [this](const Juegos::Datos& d) { Postre(d); };
  Vistas["pastel"] = [this](const Juegos::Datos& d) { ComerPastel(d); };
  Vistas["vestir"] = [this](const Juegos::Datos& d) { Vestir(d); };
  Vistas["dentista"] = [this](const Juegos::Datos& d) { Dentista(d); };
  Vistas["listo"] = [this](const Juegos::Datos& d) { Listo(d); };
}

std::string JuegoUnicornio::N(std::string_view nombre) const {
  std::string s(Prefijo);
  s += nombre;
  return s;
}

// Tells the alSonar hook first, if there is one, and then plays the sound.
void JuegoUnicornio::Sonido(std::string_view nombre, float volumen) {
  if (alSonar) alSonar(nombre, volumen);
  Sonar(nombre, volumen);
}

// Also remembers the area, which J and Pantalla rely on; a view that needs them has to call this
// first.
RectTransform* JuegoUnicornio::Area() {
  RectTransform* j = Juego();
  area = &j->object();
  return j;
}

RectTransform* JuegoUnicornio::RectDe(const Ref<Object>& o) {
  Object* x = o.Get();
  return x ? platform::RectOf(x) : nullptr;
}

RectTransform* JuegoUnicornio::J() const { return RectDe(area); }

// Turns a design point, measured from the top left of the area, into a screen point; EnJ does the
// reverse. If the area spans x from -591 to 591 and its top is at 900, the point 591, 100 becomes
// 0, 800 in local space. Without an area the result is zero.
Vec2 JuegoUnicornio::Pantalla(Vec2 p) const {
  RectTransform* j = J();
  if (!j) return {};
  const platform::Rect r = j->rect();
  return platform::RectUtility::WorldToScreenPoint(j->TransformPoint(platform::Vec3(r.x + p.x, r.yMax() - p.y, 0)));
}

Image* JuegoUnicornio::Transparente(RectTransform* padre, float x, float y, float w, float h) {
  Image* img = NuevaImagen("Toque", padre, {});
  Colocar(&img->rectTransform(), padre, x, y, w, h);
  // Alpha zero keeps the image out of sight, while it still serves as a surface to press.
  img->SetColor({1, 1, 1, 0});
  return img;
}

// ---- the figure and its reactions ----

UnicornioPiezas* JuegoUnicornio::Unicornio(RectTransform* padre, float x, float y, float esc) {
  Object* o = platform::CreateUiObject("Unicornio", &padre->object());
  RectTransform* r = &platform::EnsureRectTransform(*o);
  // The figure is 600 * esc wide and its height follows the picture's proportions. A scale of 1.2
  // gives 720 and 1.4 gives 840, the widths that Menu and Listo pass for the press panel.
  Colocar(r, padre, x, y, 600 * esc, 600 * esc * UnicornioPiezas::AltoPng / UnicornioPiezas::AnchoPng);
  auto* u = o->AddComponent<UnicornioPiezas>();
  u->Armar(
      [yo = Ref<JuegoUnicornio>(this)](std::string_view n) {
        JuegoUnicornio* g = yo.Get();
        return g ? g->Arte(n) : platform::Sprite{};
      },
      600 * esc / UnicornioPiezas::AnchoPng, &puesto);
  figura = u;
  return u;
}

// Shows the happy face with a little bounce and restores the normal one after 1.1 seconds. A null
// figure is ignored, and one destroyed meanwhile is skipped by the timer.
void JuegoUnicornio::Feliz(UnicornioPiezas* u, bool sonido) {
  if (!u) return;
  u->Ojos("felices");
  u->Boca("abierta");
  if (sonido) Sonido("relincho", 0.8f);
  RectTransform& r = u->Rect();
  // Ends a bounce still running, so quick presses don't pile one punch on another.
  Tweens::Kill(&r, true);
  Tweens::PunchScale(r, {0.06f, 0.06f, 0}, 0.5f, {.vibrato = 6, .elasticity = 1}).SetLink(&u->object());
  Despues(1.1f, [f = Ref<UnicornioPiezas>(u)] {
    UnicornioPiezas* v = f.Get();
    if (!v) return;
    v->Ojos("abiertos");
    v->Boca("sonrisa");
  });
}

void JuegoUnicornio::FondoDe(std::string_view id) {
  // An id that isn't in the table leaves the background as it is.
  for (const Actividad& a : Actividades)
    if (a.id == id) Fondo(a.fondo, ColorFondo);
}

// ---- coordinates ----

Vec2 JuegoUnicornio::EnJ(const RectTransform& j, Vec2 pantalla) {
  Vec2 local;
  // A failed conversion gives 0, 0, which callers can't tell apart from the real top left corner.
  if (!platform::RectUtility::ScreenPointToLocalPoint(j, pantalla, local)) return {};
  const platform::Rect r = j.rect();
  return {local.x - r.xMin(), r.yMax() - local.y};
}

Vec2 JuegoUnicornio::Abajo(const RectTransform& j, platform::Vec3 mundo) {
  return EnJ(j, platform::RectUtility::WorldToScreenPoint(mundo));
}

// Uses the centre of the rectangle rather than its pivot and goes through world space, so the two
// objects may have different parents, scales or turns.
Vec2 JuegoUnicornio::CentroEnJ(const RectTransform& j, const RectTransform& r) {
  return Abajo(j, r.TransformPoint(platform::Vec3(r.rect().center(), 0)));
}

// Built from two opposite corners, with min and abs keeping the size positive if the object is
// mirrored. It matches the outline of an upright rectangle, not of a tilted one.
Zona JuegoUnicornio::RectEnJ(const RectTransform& j, const RectTransform& r) {
  const auto esquinas = r.GetWorldCorners();
  const Vec2 a = Abajo(j, esquinas[0]), b = Abajo(j, esquinas[2]);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The margin m widens the zone on all four sides, and the border itself counts as outside. For a
// zone starting at x = 100 with m = 10, x = 91 is inside and x = 90 is not.
bool JuegoUnicornio::Dentro(const Zona& r, Vec2 p, float m) {
  return p.x > r.x - m && p.x < r.x + r.w + m && p.y > r.y - m && p.y < r.y + r.h + m;
}

// cx and cy are the centre of the figure. The scale is worked out from its current width, as
// Unicornio did when building it, and a local scale such as the happy bounce isn't taken into
// account.
Vec2 JuegoUnicornio::BocaEnJ(const UnicornioPiezas& u, float cx, float cy) {
  const Vec2 tam = u.Rect().sizeDelta();
  const float f = tam.x / UnicornioPiezas::AnchoPng;
  return {cx - tam.x / 2 + f * UnicornioPiezas::LugarBoca.x, cy - tam.y / 2 + f * UnicornioPiezas::LugarBoca.y};
}

// ---- the gauge ----

std::function<void(float)> JuegoUnicornio::Barrita(RectTransform* j) {
  Image* pista = Panel(j, 70, 600, 70, 700, {1, 1, 1, 0.75f}, 35);
  pista->object().SetName("Barrita");
  Image* lleno = Panel(&pista->rectTransform(), 35, 690, 50, 0, Hex("#FF6BB5"), 25);
  lleno->object().SetName("Lleno");
  // With the pivot at its bottom edge, the fill grows upwards when only its height changes. It
  // stands 690 down the 700 high track, and the full height of 680 leaves 10 units free at both
  // ends.
  lleno->rectTransform().SetPivot({0.5f, 0});
  lleno->rectTransform().SetAnchoredPosition({35, -690});
  // Starts at -1, a value that clamping never yields, so the first call gets through even with 0.
  auto ultimo = std::make_shared<float>(-1.f);
  return [ultimo, f = Ref<Image>(lleno)](float v) {
    // Lets callers pass the bare ratio: ten teeth with paste out of nine simply give a full bar.
    v = std::clamp(v, 0.f, 1.f);
    // Tools report on every movement, often with the same progress; skipping those calls keeps the
    // running tween from being restarted.
    if (platform::Approximately(v, *ultimo)) return;
    *ultimo = v;
    Image* img = f.Get();
    if (!img) return;
    Tweens::Kill(&img->transform());
    UiTweens::SizeDelta(img->rectTransform(), {50, 680 * v}, 0.2f).SetLink(&img->object());
  };
}

// ---- care tools ----

std::shared_ptr<Herramienta> JuegoUnicornio::SacarHerramienta(RectTransform* j, std::string_view arte, float alto,
                                                              Vec2 punta) {
  auto h = std::make_shared<Herramienta>();
  h->punta = punta;
  const std::string nombre = N(arte);
  const Vec2 tam = TamArte(nombre, {200, 200});
  // The width follows the picture's proportions: 300 by 150 art at a height of 240 becomes 480
  // wide. A picture without height gives a square.
  const float ancho = tam.y > 0 ? tam.x * alto / tam.y : alto;
  Image* img = Pieza(j, nombre, h->casa.x, h->casa.y, ancho, alto, true);
  h->img = img;
  RectTransform& r = img->rectTransform();
  r.SetLocalScale({0, 0, 1});
  // The handlers below hold the tool weakly, so the caller must store the returned pointer; once
  // it is dropped, the picture no longer reacts.
  std::weak_ptr<Herramienta> w = h;
  Tweens::Scale(r, 1.f, 0.35f).SetEase(Ease::OutBack).SetLink(&img->object()).OnComplete([w] {
    auto t = w.lock();
    Image* i = t ? t->img.Get() : nullptr;
    // The inviting pulse starts only if the tool wasn't grabbed or put away while it was popping
    // up.
    if (i && !t->agarrada && !t->lista) Latir(&i->transform());
  });
  SonarAparece();

  Juegos::Toque* toque = Tocable(img);
  // Lifted above the finger, a still tool may slide out from under it: the press holds until
  // the finger lifts or is cancelled.
  toque->sostener = true;
  Ref<Object> jr(&j->object());
  // Gives the tool's position for a finger position, raised by AlzaHerramienta so the finger
  // doesn't hide it, or nothing if the area no longer exists.
  auto sostenida = [jr](Vec2 pantalla) -> std::optional<Vec2> {
    Object* o = jr.Get();
    if (!o) return std::nullopt;
    return EnJ(*platform::RectOf(o), pantalla) - Vec2{0, AlzaHerramienta};
  };
  toque->alApretar = [w, sostenida](platform::PointerEventData& e) {
    auto t = w.lock();
    Image* i = t ? t->img.Get() : nullptr;
    if (!i || t->lista) return;
    auto p = sostenida(e.position);
    if (!p) return;
    t->agarrada = true;
    RectTransform& rt = i->rectTransform();
    // Stops the pulse or the flight home, then resets the scale those may have left halfway.
    // alAgarrar comes after this, so a tween it starts isn't killed.
    Tweens::Kill(&rt);
    i->object().SetAsLastSibling();
    rt.SetLocalScale({1, 1, 1});
    Tweens::Scale(rt, 1.12f, 0.12f).SetLink(&i->object());
    rt.SetAnchoredPosition({p->x, -p->y});
    // The first movement is measured from here, so the jump from the tool's home to the finger
    // doesn't count as rubbing.
    t->previo = *p;
    if (t->alAgarrar) t->alAgarrar();
  };
  toque->alMover = [w, sostenida](platform::PointerEventData& e) {
    auto t = w.lock();
    Image* i = t ? t->img.Get() : nullptr;
    if (!i || !t->agarrada || t->lista) return;
    auto p = sostenida(e.position);
    if (!p) return;
    i->rectTransform().SetAnchoredPosition({p->x, -p->y});
    const float d = (*p - t->previo).Length();
    t->previo = *p;
    // Passes the working tip, not the picture's centre, and the distance since the last event. It
    // comes last because the callback may put the tool away.
    if (t->alFrotar) t->alFrotar(*p + t->punta, d);
  };
  toque->alSoltar = [w](platform::PointerEventData&) {
    auto t = w.lock();
    // Guardar clears agarrada, so lifting the finger after a finished step ends here and the
    // step's own alSoltar isn't called.
    if (!t || !t->agarrada) return;
    t->agarrada = false;
    // The tool's tweens stop before the callback, so a tween it starts (the glass tipping back)
    // plays out while the tool flies home.
    Image* i = t->img.Get();
    if (i) Tweens::Kill(&i->rectTransform());
    if (t->alSoltar) t->alSoltar(t->previo + t->punta);
    // Looked up again because the callback may have destroyed the picture or put the tool away; in
    // both cases it must not fly home.
    i = t->img.Get();
    if (!i || t->lista) return;
    RectTransform& rt = i->rectTransform();
    Tweens::Scale(rt, 1.f, 0.2f).SetLink(&i->object());
    UiTweens::MoveAnchored(rt, {t->casa.x, -t->casa.y}, 0.3f)
        .SetEase(Ease::OutQuad)
        .SetLink(&i->object())
        .OnComplete([w] {
          auto s = w.lock();
          Image* k = s ? s->img.Get() : nullptr;
          if (k && !s->agarrada && !s->lista) Latir(&k->transform());
        });
  };
  return h;
}

// Puts a tool away for good. lista makes this happen only once: a second call returns without
// running its despues, so a step can't start the next one twice. It also blocks further presses
// and movements.
void JuegoUnicornio::Guardar(const std::shared_ptr<Herramienta>& h, std::function<void()> despues) {
  if (!h || h->lista) return;
  h->lista = true;
  h->agarrada = false;
  Image* i = h->img.Get();
  SonarPaso();
  // SonarPaso doesn't go through Sonido, so the hook is told separately.
  if (alSonar) alSonar("paso", 1);
  // The game moves on even when the picture is already gone.
  if (!i) {
    if (despues) despues();
    return;
  }
  RectTransform& rt = i->rectTransform();
  Tweens::Kill(&rt);
  Object* o = &i->object();
  // Flies home in 0.3 seconds and shrinks in 0.25, so despues runs about 0.55 seconds later, after
  // the picture has been destroyed.
  platform::Sequence s = Tweens::NewSequence();
  s.Append(UiTweens::MoveAnchored(rt, {h->casa.x, -h->casa.y}, 0.3f).SetEase(Ease::OutQuad));
  s.Append(Tweens::Scale(rt, 0.f, 0.25f).SetEase(Ease::InBack));
  s.AppendCallback([o = Ref<Object>(o), despues = std::move(despues)] {
    if (Object* x = o.Get()) Object::Destroy(x);
    if (despues) despues();
  });
  s.SetTarget(&rt).SetLink(o);
}

// ---- particles ----

void JuegoUnicornio::Particula(RectTransform* capa, std::string_view arte, Vec2 en, float tam, Vec2 mover,
                               float duracion, float giro) {
  if (!capa) return;
  Image* img = Pieza(capa, N(arte), en.x, en.y, tam, tam, true);
  RectTransform& r = img->rectTransform();
  Object* o = &img->object();
  // All the times are shares of duracion. With 0.7 seconds the growth ends at 0.21, the fade
  // starts at 0.42 and ends at 0.7, when the particle destroys itself. mover counts y downwards,
  // so a negative y makes it rise.
  r.SetLocalScale({0.3f, 0.3f, 1});
  Tweens::Scale(r, 1.f, 0.3f * duracion).SetEase(Ease::OutBack).SetLink(o);
  UiTweens::MoveAnchored(r, {en.x + mover.x, -(en.y + mover.y)}, duracion).SetEase(Ease::OutQuad).SetLink(o);
  if (giro != 0) Tweens::RotateZ(r, giro, duracion).SetLink(o);
  UiTweens::Fade(*img, 0, 0.4f * duracion).SetDelay(0.6f * duracion).SetLink(o).OnComplete([ref = Ref<Object>(o)] {
    if (Object* x = ref.Get()) Object::Destroy(x);
  });
}

void JuegoUnicornio::Terminar(std::string_view id) {
  // The star is recorded before the view changes; the menu reads estrellas when it builds its
  // cards.
  estrellas.insert(std::string(id));
  Ir("listo");
}

// A transparent panel w x h over the figure: a press makes it happy with a neigh and snowflakes.
void JuegoUnicornio::UnicornioTocable(RectTransform* j, UnicornioPiezas* u, float w, float h, int copos) {
  // The panel takes its place from the figure's position at this moment and doesn't follow it
  // later, so call this once the figure is in place.
  const Vec2 c = Vec2{u->Rect().anchoredPosition().x, -u->Rect().anchoredPosition().y};
  Juegos::Toque* t = Tocable(Transparente(j, c.x, c.y, w, h));
  t->alApretar = [this, copos, f = Ref<UnicornioPiezas>(u)](platform::PointerEventData&) {
    UnicornioPiezas* v = f.Get();
    if (!v) return;
    Feliz(v);
    Copitos(&v->Rect(), copos);
  };
}

// Ends an activity in a fixed order: the tool goes home, feliz runs together with the confetti,
// and 1.4 seconds later Terminar awards the star. feliz must hold a function, as it is called
// unchecked. With a tool that is null or already put away nothing happens.
void JuegoUnicornio::Celebrar(const std::shared_ptr<Herramienta>& h, std::function<void()> feliz, std::string id) {
  Guardar(h, [this, feliz = std::move(feliz), id = std::move(id)] {
    feliz();
    Confeti(50);
    Despues(1.4f, [this, id] { Terminar(id); });
  });
}

// ---- the menu ----

void JuegoUnicornio::Menu(const Juegos::Datos&) {
  FondoDe("vestir");
  Casita();
  RectTransform* j = Area();
  Pieza(j, "UNICORNGAME-tapete-unicornio", 591, 860, 900, 250, true);
  UnicornioPiezas* u = Unicornio(j, 591, 460, 1.2f);
  UnicornioTocable(j, u, 720, 940, 4);
  for (std::size_t i = 0; i < Actividades.size(); ++i) {
    const Actividad& a = Actividades[i];
    const std::string id(a.id);
    // Index 0 lands at 316, 1210, index 1 at 866, 1210, index 2 at 316, 1770 and index 3 at 866,
    // 1770. A fifth activity would fall on a spot already taken.
    const float x = i % 2 == 0 ? 316 : 866, y = i < 2 ? 1210.f : 1770.f;  // two rows 560 apart
    platform::Button* b =
        Boton(j, N("tarjeta-" + id), x, y, 520, 500, [this, id] { Despues(0.2f, [this, id] { Ir(id); }); });
    RectTransform* c = &b->object().GetComponent<Image>()->rectTransform();
    b->object().SetName("Tarjeta-" + id);
    Pieza(c, N("dibujo-" + id), 260, 210, 300, 300, true);
    Texto(c, T(a.es, a.en, a.pt), 260, 420, 60, std::nullopt, 480);
    if (estrellas.contains(id)) Pieza(c, "UNICORNGAME-estrella-chica", 460, 60, 120, 120, true);
    c->SetLocalScale({0, 0, 1});
    // The cards pop up one after another, 0.08 seconds apart, so the fourth begins at 0.24.
    Tweens::Scale(*c, 1.f, 0.35f).SetEase(Ease::OutBack).SetDelay(0.08f * static_cast<float>(i)).SetLink(&c->object());
  }
  SonarAparece();
}

// ---- the done view ----

void JuegoUnicornio::Listo(const Juegos::Datos&) {
  Confeti(80);
  Sonido("relincho", 0.8f);
  RectTransform* j = Area();
  Texto(j, "¡" + T("Listo", "Done", "Pronto") + "!", 591, 170, 190);
  for (int i = 0; i < 3; ++i) {
    // The stars stand at x = 221, 591 and 961, with the middle one 90 units higher.
    const float x = 591 + 370 * static_cast<float>(i - 1), y = i == 1 ? 470 : 560;
    Image* e = Pieza(j, "UNICORNGAME-estrella-grande", x, y, 340, 340, true);
    RectTransform& r = e->rectTransform();
    r.SetLocalScale({0, 0, 1});
    const float fi = static_cast<float>(i);
    Tweens::Scale(r, 1.f, 0.4f).SetEase(Ease::OutBack).SetDelay(0.15f * fi).SetLink(&e->object());
    // Floats 30 units up and back without end. The delay lets the star finish popping up first:
    // the third is done at 0.7 seconds and starts to float at 0.9.
    UiTweens::MoveAnchoredY(r, -y + 30, 1.1f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, platform::LoopKind::Yoyo)
        .SetDelay(0.5f + 0.2f * fi)
        .SetLink(&e->object());
  }
  UnicornioPiezas* u = Unicornio(j, 591, 1420, 1.4f);
  // Without sound, because the neigh was already played at the top of this view.
  Feliz(u, false);
  UnicornioTocable(j, u, 840, 1094, 6);
  Siguiente([this] {
    Anuncios::Pausa();
    Ir("menu");
  });
}

}  // namespace Fenlora::Unicornio
