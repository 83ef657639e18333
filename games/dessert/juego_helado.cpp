// The dessert maker's tables, its step screen and step bar, and the mechanics the steps share:
// art placement, coordinate conversions, dragging, dragging a copy, pouring, droplets, the
// endless column and the assembled cup.
#include "games/dessert/juego_helado.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "games/dessert/ayudas.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/mask.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tweens.h"

namespace Fenlora::Helados {

using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Ref;
using platform::Tweens;
namespace UiTweens = platform::UiTweens;
using platform::Vec3;

// The order is the order of play: paso indexes this table, and the Next button made by Marco goes
// to the view named at the new index. Each name must therefore also be a key in Vistas. "comer"
// and "otra" are views but not steps, so they have no dot on the step bar.
const std::array<std::string_view, 8> JuegoHelado::PasosId = {"base",       "fruta",  "maquina", "molde",
                                                              "congelador", "servir", "cono",    "toppings"};
const std::array<std::string_view, 7> JuegoHelado::Sabores = {"vainilla", "fresa",  "chocolate", "platano",
                                                              "menta",    "chicle", "uva"};
const std::array<std::pair<std::string_view, std::string_view>, 7> JuegoHelado::ColorSabor = {{
    {"vainilla", "#F6E7B8"},
    {"fresa", "#F25C78"},
    {"chocolate", "#6B3F26"},
    {"platano", "#F6DD7A"},
    {"menta", "#B9EBC4"},
    {"chicle", "#9FD8F5"},
    {"uva", "#A65BD6"},
}};
const std::array<std::pair<std::string_view, std::string_view>, 7> JuegoHelado::Toppings = {{
    {"galletas", "galleta"},
    {"moras", "mora"},
    {"chocolate", "chocolate"},
    {"chispas", "chispas"},
    {"oreo", "oreo"},
    {"pretzels", "pretzel"},
    {"nueces", "nuez"},
}};
const std::array<std::string_view, 3> JuegoHelado::Conos = {"cono", "barquillo", "vasito"};
const std::array<float, 3> JuegoHelado::SoportesConos = {760, 1240, 1720};

using Detail::Quitar;
using Detail::Tam;

namespace {

constexpr std::string_view Prefijo = "HELADOGAME-";

}  // namespace

// Compares the name exactly, one table row after another. A flavour missing from ColorSabor still
// gets a usable colour, white.
platform::Color JuegoHelado::ColorDe(std::string_view s) {
  for (const auto& [nombre, color] : ColorSabor)
    if (nombre == s) return Hex(color);
  return platform::Color::White();
}

// The keys are the names given to Ir and to VistaInicial, so renaming one means renaming it in
// PasosId and in the callers as well.
void JuegoHelado::Definir() {
  Vistas["base"] = [this](const Juegos::Datos& d) { Base(d); };
  Vistas["fruta"] = [this](const Juegos::Datos& d) { Fruta(d); };
  Vistas["maquina"] = [this](const Juegos::Datos& d) { MaquinaVista(d); };
  Vistas["molde"] = [this](const Juegos::Datos& d) { Molde(d); };
  Vistas["congelador"] = [this](const Juegos::Datos& d) { Congelador(d); };
  Vistas["servir"] = [this](const Juegos::Datos& d) { Servir(d); };
  Vistas["cono"] = [this](const Juegos::Datos& d) { Cono(d); };
  Vistas["toppings"] = [this](const Juegos::Datos& d) { ToppingsVista(d); };
  Vistas["comer"] = [this](const Juegos::Datos& d) { Comer(d); };
  Vistas["otra"] = [this](const Juegos::Datos& d) { Otra(d); };
}

void JuegoHelado::Sonido(std::string_view nombre, float volumen) {
  if (alSonar) alSonar(nombre, volumen);
  Sonar(nombre, volumen);
}

// Null until Marco has built a step screen, and again once that layer is destroyed, because camara
// is a Ref and not an owner.
RectTransform* JuegoHelado::Camara() const {
  Object* o = camara.Get();
  return o ? platform::RectOf(o) : nullptr;
}

// ---- placement and conversions ----

Image* JuegoHelado::Arte(RectTransform* padre, std::string_view nombre, float x, float y, float f) {
  // f is relative to the game's common art scale K: a topping piece at 0.4 is drawn at 0.4 * 1.35
  // = 0.54.
  return PiezaA(padre, std::string(Prefijo) + std::string(nombre), x, y, f * K);
}

// Undoes A: anchored y grows upwards and design y downwards, so an anchored (170, -300) is the
// design point (170, 300).
Vec2 JuegoHelado::P(const RectTransform& r) {
  Vec2 a = r.anchoredPosition();
  return {a.x, -a.y};
}

// Gives (0, 0) when the screen point can't be converted, which callers can't tell from the real
// top-left corner.
Vec2 JuegoHelado::EnCam(const RectTransform& cam, Vec2 pantalla) {
  Vec2 local;
  if (!platform::RectUtility::ScreenPointToLocalPoint(cam, pantalla, local)) return {};
  platform::Rect r = cam.rect();
  // Local points are measured from the pivot; the design origin is the top-left corner.
  Vec2 desdeAbajo = local - r.min();
  // With a centred pivot and a 1182 x 2128 layer, the local point (0, 100) is (591, 1164) from the
  // bottom-left corner, which becomes (591, 964) from the top.
  return {desdeAbajo.x, r.height - desdeAbajo.y};
}

// ---- the step screen ----

RectTransform* JuegoHelado::Marco(std::string_view fondo) {
  Fondo(std::string(Prefijo) + std::string(fondo), Hex("#F2B38F"));
  Casita();
  RectTransform* j = Juego();
  Object* o = platform::CreateUiObject("Camara", &j->object());
  RectTransform* cam = Colocar(&platform::EnsureRectTransform(*o), j, Diseno.x / 2, Diseno.y / 2, Diseno.x, Diseno.y);
  camara = o;
  BarraPasos(j);

  platform::Button* siguiente = Siguiente(
      [this] {
        // paso moves on before the look-up, so leaving the last step makes it 8, the size of
        // PasosId. The test then picks "comer" instead of reading past the table.
        ++paso;
        if (paso < static_cast<int>(PasosId.size())) {
          Ir(std::string(PasosId[static_cast<std::size_t>(paso)]));
        } else {
          Ir("comer");
        }
      },
      false);
  auto* img = siguiente->object().GetComponent<Image>();
  if (img) img->SetColor({1, 1, 1, 0.45f});
  // Views call this when their step is done, perhaps more than once; the shared flag lets the
  // effects play a single time, even through copies of the function. The button is held by Ref
  // since it may be gone by then. Each Marco call installs a new listo with a fresh flag.
  listo = [this, hecho = std::make_shared<bool>(false), b = Ref<Image>(img)] {
    if (*hecho) return;
    *hecho = true;
    Image* boton = b.Get();
    if (!boton) return;
    boton->SetColor(platform::Color::White());
    Latir(&boton->transform());
    SonarPaso();
    if (alSonar) alSonar("paso", 1);
    Copitos(&boton->rectTransform(), 4);
  };

  cam->SetLocalScale({0.92f, 0.92f, 1});
  Tweens::Scale(*cam, 1.f, 0.35f).SetEase(platform::Ease::OutBack).SetLink(o);
  return cam;
}

void JuegoHelado::BarraPasos(RectTransform* j) {
  // Must equal the size of PasosId. The N dots have N - 1 gaps, so the first lies at x 150 and the
  // last at 1030, the two ends of the track.
  constexpr int N = 8;
  const float a = static_cast<float>(paso) / (N - 1);
  const platform::Color verde = Hex("#7ED957");
  Panel(j, 590, 60, 880, 22, {1, 1, 1, 0.85f}, 11)->object().SetName("Pista");
  // Panels are placed by their centre, so the centre moves half as far as the width grows and the
  // left end stays at 150. At step 3 the width is 377.1 and the centre 338.6, which puts the right
  // end at 527.1, exactly on dot 3. Step 0 has no length to draw.
  if (a > 0) Panel(j, 150 + 440 * a, 60, 880 * a, 22, verde, 11)->object().SetName("Avance");
  for (int i = 0; i < N; ++i) {
    const float x = 150 + 880.f * static_cast<float>(i) / (N - 1);
    Circulo(j, x, 60, 50, platform::Color::White())->object().SetName("Punto");
    const platform::Color c = i < paso ? verde : i == paso ? Hex("#FFD34D") : Hex("#E6E0F2");
    Circulo(j, x, 60, 36, c)->object().SetName("Paso" + std::to_string(i));
  }
}

// ---- dragging ----

void JuegoHelado::Arrastrable(RectTransform* cam, Image* img, std::function<bool(Vec2)> soltar) {
  struct Arrastre {
    bool agarrado = false;
    Vec2 casa{};
  };
  // The three touch handlers share this state, which lives as long as they do.
  auto estado = std::make_shared<Arrastre>();
  Juegos::Toque* t = Tocable(img);
  t->sostener = true;
  Ref<Image> yo(img);
  Ref<Object> c(&cam->object());
  auto seguir = [yo, c](Vec2 pantalla) {
    Image* i = yo.Get();
    Object* co = c.Get();
    if (!i || !co) return;
    Vec2 p = EnCam(*platform::RectOf(co), pantalla);
    // The image's centre is kept 60 units above the pointer. The release takes off the same 60, so
    // soltar gets the centre the player sees and not the finger's point.
    i->rectTransform().SetAnchoredPosition(A(p - Vec2{0, 60}));
  };
  t->alApretar = [estado, yo, seguir](platform::PointerEventData& e) {
    Image* i = yo.Get();
    // A view can lock a piece by turning off its raycast target; agarrado then stays false, and
    // the moves and the release of that touch are ignored too.
    if (!i || !i->raycastTarget()) return;
    estado->agarrado = true;
    RectTransform& r = i->rectTransform();
    // Running tweens are stopped first, or they would go on moving the piece against the finger.
    // The home position is read before seguir moves the image.
    Tweens::Kill(&r);
    estado->casa = r.anchoredPosition();
    r.SetLocalScale({1, 1, 1});
    i->object().SetAsLastSibling();
    Tweens::Scale(r, 1.1f, 0.12f).SetLink(&i->object());
    seguir(e.position);
  };
  t->alMover = [estado, seguir](platform::PointerEventData& e) {
    if (estado->agarrado) seguir(e.position);
  };
  t->alSoltar = [estado, yo, c, soltar = std::move(soltar)](platform::PointerEventData& e) {
    if (!estado->agarrado) return;
    estado->agarrado = false;
    Image* i = yo.Get();
    Object* co = c.Get();
    if (!i || !co) return;
    RectTransform& r = i->rectTransform();
    Tweens::Scale(r, 1.f, 0.15f).SetLink(&i->object());
    Vec2 p = EnCam(*platform::RectOf(co), e.position) - Vec2{0, 60};
    // soltar returns true when it has taken the piece, which then stays under its control. With
    // false, or with no soltar, the piece glides back to where it was picked up.
    if (!soltar || !soltar(p))
      UiTweens::MoveAnchored(r, estado->casa, 0.3f).SetEase(platform::Ease::OutQuad).SetLink(&i->object());
  };
}

void JuegoHelado::Sacar(RectTransform* cam, Image* fuente, std::function<Image*(Vec2)> crear,
                        std::function<bool(Vec2, Image*)> soltar) {
  // The copy now in hand, shared by the three handlers; empty between drags. The source image
  // itself never moves.
  auto sostenida = std::make_shared<Ref<Image>>();
  Juegos::Toque* t = Tocable(fuente);
  t->sostener = true;
  Ref<Object> c(&cam->object());
  auto punto = [c](Vec2 pantalla, Vec2& p) {
    Object* co = c.Get();
    if (!co) return false;
    p = EnCam(*platform::RectOf(co), pantalla) - Vec2{0, 90};
    return true;
  };
  t->alApretar = [sostenida, punto, crear = std::move(crear)](platform::PointerEventData& e) {
    // A second press while a copy is still held makes no other one, which would leave the first
    // without a handler to move or drop it.
    if (sostenida->Get()) return;
    Vec2 p;
    if (!punto(e.position, p) || !crear) return;
    Image* copia = crear(p);
    if (!copia) return;
    // The copy lies under the pointer, so it must not catch touches meant for what is below it.
    copia->SetRaycastTarget(false);
    RectTransform& r = copia->rectTransform();
    r.SetLocalScale({0.5f, 0.5f, 1});
    Tweens::Scale(r, 1.f, 0.15f).SetEase(platform::Ease::OutBack).SetLink(&copia->object());
    *sostenida = copia;
  };
  t->alMover = [sostenida, punto](platform::PointerEventData& e) {
    Image* copia = sostenida->Get();
    Vec2 p;
    if (copia && punto(e.position, p)) copia->rectTransform().SetAnchoredPosition(A(p));
  };
  t->alSoltar = [sostenida, punto, soltar = std::move(soltar)](platform::PointerEventData& e) {
    // The shared Ref is emptied before any early return, so the next press can always make a new
    // copy, whatever soltar does with this one.
    Image* copia = sostenida->Get();
    *sostenida = {};
    Vec2 p;
    if (!copia || !punto(e.position, p)) return;
    // True hands the copy over to the caller. Otherwise it shrinks and is destroyed; its entry
    // tween is killed first because both would drive the same scale.
    if (soltar && soltar(p, copia)) return;
    Tweens::Kill(&copia->rectTransform());
    Tweens::Scale(copia->rectTransform(), 0.f, 0.2f)
        .SetEase(platform::Ease::InBack)
        .SetLink(&copia->object())
        .OnComplete(Quitar(&copia->object()));
  };
}

// ---- pouring and droplets ----

Vec2 JuegoHelado::PosVerter(Vec2 boca, float giro, Vec2 cae, float alto) {
  // boca is measured from the container's centre with y downwards, while giro turns anticlockwise.
  // The turned mouth offset is subtracted from the point alto above cae. For boca (0, -100), giro
  // 90, cae (500, 800) and alto 200 the centre is (600, 600): the mouth now points left, at (500,
  // 600), 200 above the target.
  const float g = giro * platform::Pi / 180.f;
  const float c = std::cos(g), s = std::sin(g);
  return {cae.x - (boca.x * c + boca.y * s), (cae.y - alto) + (boca.x * s - boca.y * c)};
}

void JuegoHelado::Verter(RectTransform* cam, Image* cosa, Vec2 boca, float giro, Vec2 cae, float alto,
                         platform::Color color, float dura, std::string sonido, std::function<void()> alCaer,
                         std::function<void()> alFinal, bool irse) {
  RectTransform& r = cosa->rectTransform();
  Tweens::Kill(&r);
  r.SetLocalScale({1, 1, 1});
  // No touch may grab the container while the sequence moves it. The last callback turns touches
  // on again if it comes back; one that leaves is deactivated instead.
  cosa->SetRaycastTarget(false);
  cosa->object().SetAsLastSibling();
  const Vec2 casa = r.anchoredPosition();
  // destino is a design point and goes through A before each move, whereas casa is already an
  // anchored position and is used as it is.
  const Vec2 destino = PosVerter(boca, giro, cae, alto);

  // The stream is created in one callback and faded in a later one, so both share this Ref.
  auto chorro = std::make_shared<Ref<Image>>();
  Ref<Object> c(&cam->object());
  Ref<Image> yo(cosa);

  platform::Sequence seq = Tweens::NewSequence();
  seq.Append(UiTweens::MoveAnchored(r, A(destino), 0.45f).SetEase(platform::Ease::OutQuad));
  seq.Append(Tweens::RotateZ(r, giro, 0.3f).SetEase(platform::Ease::OutQuad));
  seq.AppendCallback([this, chorro, c, cae, alto, color, sonido = std::move(sonido), alCaer = std::move(alCaer)] {
    Sonido(sonido, 1);
    if (Object* co = c.Get()) {
      // Centred half of alto above cae, the stream covers exactly the gap between the mouth and
      // the target.
      Image* ch = Panel(platform::RectOf(co), cae.x, cae.y - alto / 2, 34, alto, color, 17);
      ch->object().SetName("Chorro");
      RectTransform& cr = ch->rectTransform();
      // With the pivot on the top edge, scaling y from 0 to 1 makes the stream run downwards from
      // the mouth instead of growing both ways from its middle.
      Pivote(&cr, {0.5f, 1});
      cr.SetLocalScale({1, 0, 1});
      Tweens::Scale(cr, Vec3{1, 1, 1}, 0.2f).SetLink(&ch->object());
      *chorro = ch;
    }
    // Called even if the layer is gone and no stream was drawn, so the step's logic doesn't depend
    // on the picture.
    if (alCaer) alCaer();
  });
  seq.AppendInterval(dura);
  seq.AppendCallback([chorro] {
    Image* ch = chorro->Get();
    if (!ch) return;
    UiTweens::Fade(*ch, 0, 0.15f).SetLink(&ch->object()).OnComplete(Quitar(&ch->object()));
  });
  seq.Append(Tweens::RotateZ(r, 0, 0.25f));
  if (irse) {
    seq.Append(UiTweens::MoveAnchored(r, A(destino + Vec2{900, -400}), 0.45f).SetEase(platform::Ease::InQuad));
  } else {
    seq.Append(UiTweens::MoveAnchored(r, casa, 0.4f).SetEase(platform::Ease::OutQuad));
  }
  seq.AppendCallback([yo, irse, alFinal = std::move(alFinal)] {
    if (Image* i = yo.Get()) {
      if (irse) {
        i->object().SetActive(false);
      } else {
        i->SetRaycastTarget(true);
      }
    }
    if (alFinal) alFinal();
  });
  // The sequence takes r as its target, the same one that Tweens::Kill is given when this
  // container is poured or dragged again.
  seq.SetTarget(&r).SetLink(&cosa->object());
}

// The drop destroys itself after half a second, so a caller must not keep the returned pointer
// beyond that.
Image* JuegoHelado::Gota(RectTransform* cam, Vec2 de, platform::Color color) {
  Image* g = Circulo(cam, de.x, de.y, platform::Random::Range(22.f, 40.f), color);
  g->object().SetName("Gota");
  RectTransform& r = g->rectTransform();
  const Vec2 a = r.anchoredPosition();
  const float dx = platform::Random::Range(-260.f, 260.f);
  const float sube = platform::Random::Range(120.f, 240.f);
  platform::Sequence seq = Tweens::NewSequence();
  seq.Append(UiTweens::MoveAnchoredX(r, a.x + dx, 0.5f).SetEase(platform::Ease::Linear));
  // Insert sets absolute times, so the rise and fall run alongside the sideways move: up for 0.25
  // s, then down to 60 below the start. The fade from 0.3 s ends with the motion. These are
  // anchored values, where adding to y goes up.
  seq.Insert(0, UiTweens::MoveAnchoredY(r, a.y + sube, 0.25f).SetEase(platform::Ease::OutQuad));
  seq.Insert(0.25f, UiTweens::MoveAnchoredY(r, a.y - 60, 0.25f).SetEase(platform::Ease::InQuad));
  seq.Insert(0.3f, UiTweens::Fade(*g, 0, 0.2f));
  seq.SetLink(&g->object()).OnComplete(Quitar(&g->object()));
  return g;
}

// ---- the endless column ----

int JuegoHelado::CuentaColumna(int n, float separa) {
  // Adding 0 would never end the loop below. separa must be greater than zero for the same reason.
  if (n <= 0) return 0;
  int cuenta = n;
  while (static_cast<float>(cuenta) * separa < 1998 + 2 * separa) cuenta += n;
  // For 7 names 250 apart the column needs 1998 + 500 = 2498; 7 items give 1750, so the count goes
  // to 14, which gives 3500. Whole rounds of the names keep their order unbroken where the last
  // item meets the first.
  return cuenta;
}

std::vector<Image*> JuegoHelado::Columna(RectTransform* cam, const std::vector<std::string>& artes, float f,
                                         float separa, float x) {
  Object* o = platform::CreateUiObject("Columna", &cam->object());
  RectTransform* col = Colocar(&platform::EnsureRectTransform(*o), cam, x, 1129, 340, 1998);
  o->AddComponent<platform::RectMask2D>();
  const int n = static_cast<int>(artes.size());
  const int cuenta = CuentaColumna(n, separa);
  std::vector<Image*> items;
  std::vector<Ref<Image>> refs;
  for (int i = 0; i < cuenta; ++i) {
    const std::string& nombre = artes[static_cast<std::size_t>(i % n)];
    // x is relative to the column, 340 wide, so 170 is its middle. The first item starts half a
    // gap down, and the mask hides those beyond the bottom.
    Image* img = Arte(col, nombre, 170, separa / 2 + separa * static_cast<float>(i), f);
    img->object().SetName(nombre);
    items.push_back(img);
    refs.emplace_back(img);
  }
  // The routine gets Refs because it outlives this call and the items may be destroyed under it.
  // With no names there is nothing to run and the list returned is empty.
  if (!refs.empty()) Correr(Columnas(std::move(refs), separa, static_cast<float>(cuenta) * separa));
  return items;
}

// Never finishes by itself: once per frame it moves the items up at 70 units a second, whatever
// the frame rate.
platform::Routine JuegoHelado::Columnas(std::vector<Ref<Image>> items, float separa, float total) {
  for (;;) {
    co_await platform::NextFrame{};
    const float dt = platform::Time::DeltaTime();
    for (const Ref<Image>& ref : items) {
      Image* img = ref.Get();
      if (!img) continue;
      RectTransform& r = img->rectTransform();
      Vec2 p = P(r);
      p.y -= 70 * dt;
      // Moving by the whole column length keeps the spacing exact. With 14 items 250 apart, one at
      // -126 goes to 3374, 250 after the last at 3124 and well below the visible 1998, so the jump
      // isn't seen.
      if (p.y < -separa / 2) p.y += total;
      r.SetAnchoredPosition(A(p));
    }
  }
}

// ---- the cup ----

Vec2 JuegoHelado::PosBola(const Copa& c, int i) {
  // Scoops lean 8 units left and right by turns. The lowest one sinks 95 units into the cone, and
  // each next centre is 185 higher, so neighbours overlap by 136.3. With the cone's top at 1000,
  // scoop 0 is at y 934.35 and scoop 1 at 749.35.
  const float x = c.x + (i % 2 == 0 ? -8.f : 8.f);
  const float y = c.arribaCono - BolaAlto / 2 + 95 - static_cast<float>(i) * BolaSepara;
  return {x, y};
}

// Rebuilds the picture from cono, bolas and tops, without changing them. Pieces are added from
// back to front: stand, cone, scoops, toppings.
std::shared_ptr<Copa> JuegoHelado::ArmarCopa(RectTransform* cam, float x, float soporteY) {
  auto c = std::make_shared<Copa>();
  RectTransform* capa = Estirado("Copa", cam);
  c->raiz = &capa->object();
  c->x = x;
  Image* soporte = Arte(capa, "soporte", x, soporteY, 1);
  c->soporte = soporte;
  const float hs = soporte->rectTransform().sizeDelta().y;
  const float hc = TamArte(std::string(Prefijo) + cono, {258, 398}).y * K;
  // "cono" reaches deeper into the stand than the other two: a cone 537.3 high has its centre 64.5
  // above the resting point and its tip 204.2 below, 38% of its height against 25% for the others.
  const float y = soporteY - 0.4f * hs - hc * (cono == "cono" ? 0.12f : 0.25f);
  c->cono = Arte(capa, cono, x, y, 1);
  // Has to be set before any scoop is added, since PosBola measures from it.
  c->arribaCono = y - hc / 2;
  for (const std::string& s : bolas) AgregarBola(*c, s, false);
  for (const Top& t : tops) {
    if (t.bola < 0 || t.bola >= static_cast<int>(c->bolas.size())) continue;  // its scoop is gone
    Image* img = Arte(capa, "pieza-" + t.pieza, PosBola(*c, t.bola) + t.offset, 0.4f);
    img->rectTransform().SetLocalEulerAngles({0, 0, t.angulo});
    // The index is valid because AgregarBola adds one topping list with each scoop.
    c->tops[static_cast<std::size_t>(t.bola)].emplace_back(img);
  }
  return c;
}

// Adds to the cup's picture only; the game's own bolas list is the caller's to update. Null means
// the cup's layer is gone and nothing was added.
Image* JuegoHelado::AgregarBola(Copa& c, const std::string& s, bool animar) {
  Object* raiz = c.raiz.Get();
  if (!raiz) return nullptr;
  // The number of scoops before this one is its index, so the position must be worked out before
  // the list grows.
  const Vec2 p = PosBola(c, static_cast<int>(c.bolas.size()));
  Image* img = Arte(platform::RectOf(raiz), "bola-" + s, p, 1);
  c.bolas.emplace_back(img);
  c.tops.emplace_back();
  if (animar) {
    RectTransform& r = img->rectTransform();
    // Starts 260 units above its place and drops. The squash is delayed by 0.3 s so that it begins
    // just before the 0.35 s fall ends.
    r.SetAnchoredPosition(A(p - Vec2{0, 260}));
    UiTweens::MoveAnchored(r, A(p), 0.35f).SetEase(platform::Ease::OutBounce).SetLink(&img->object());
    Tweens::PunchScale(r, {0.12f, -0.1f, 0}, 0.4f, {.vibrato = 5, .elasticity = 1})
        .SetDelay(0.3f)
        .SetLink(&img->object());
  }
  return img;
}

}  // namespace Fenlora::Helados
