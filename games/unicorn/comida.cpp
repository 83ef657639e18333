// The food activity: feeding five foods (one heart each), decorating a cupcake, and giving the
// cupcake to the unicorn in three bites.
#include <algorithm>
#include <cmath>

#include "games/unicorn/juego_unicornio.h"
#include "platform/core/random.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tweens.h"

namespace Fenlora::Unicornio {

using platform::Ease;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Ref;
using platform::Tweens;
namespace UiTweens = platform::UiTweens;

namespace {

constexpr std::array<std::string_view, 5> Comidas = {"comida-fruta", "comida-galleta", "comida-lechuga", "manzana",
                                                     "leche"};
constexpr float Arrastre = 25;    // below this a touch is a tap
constexpr float CercaBoca = 280;  // a food this close to the mouth is eaten
constexpr float Alza = 80;        // a dragged food sits this far above the finger

// The art name also serves as the key by which Postre decides what a pick sets.
struct Decoracion {
  std::string_view arte;
  std::string_view glaseado;  // empty: a topping
};
constexpr std::array<Decoracion, 6> Decoraciones = {{{"glaseado-rosa", "rosa"},
                                                     {"glaseado-azul", "azul"},
                                                     {"glaseado-lila", "lila"},
                                                     {"chispas", ""},
                                                     {"fresa-chica", ""},
                                                     {"vela", ""}}};

// Takes a point with y growing downwards and flips it for the anchored position.
void Mover(RectTransform& r, Vec2 p) { r.SetAnchoredPosition({p.x, -p.y}); }

}  // namespace

// ---- feeding ----

void JuegoUnicornio::Comer(const Juegos::Datos&) {
  auto c = std::make_shared<EstadoComer>();
  comer = c;
  FondoDe("comer");
  Regresar([this] { Ir("menu"); });
  RectTransform* j = Area();
  Image* barra = Pieza(j, "UNICORNGAME-barra-corazones", 591, 40, 760, 141, false);
  // The hearts already earned live in the game, not in EstadoComer, so coming back here shows them
  // filled.
  for (int i = 0; i < 5; ++i) {
    Image* h = Pieza(&barra->rectTransform(), i < corazones ? "UNICORNGAME-corazon-lleno" : "UNICORNGAME-corazon-vacio",
                     120 + 130 * static_cast<float>(i), 70, 108, 108, true);
    h->object().SetName("Corazon");
    c->corazones.emplace_back(h);
  }
  UnicornioPiezas* u = Unicornio(j, 591, 930, 1.32f);
  c->u = u;
  Pieza(j, "UNICORNGAME-bandeja", 591, 1940, 1162, 320, false);
  c->boca = BocaEnJ(*u, 591, 930);
  Ref<Object> jr(&j->object());
  std::weak_ptr<EstadoComer> w = c;
  for (std::size_t i = 0; i < Comidas.size(); ++i) {
    const std::string nombre = N(Comidas[i]);
    const Vec2 tam = TamArte(nombre, {150, 150});
    // Scales the longer side to 170: a 300 x 150 picture becomes 170 x 85.
    const float f = 170 / std::max(tam.x, tam.y);
    Comida comida;
    // Five places 210 apart around the middle: x = 171, 381, 591, 801 and 1011.
    comida.casa = {591 + 210 * (static_cast<float>(i) - 2), 1940};
    Image* img = Pieza(j, nombre, comida.casa.x, comida.casa.y, tam.x * f, tam.y * f, true);
    comida.img = img;
    Latir(img);
    // The handlers keep the index i and not a reference, because the vector may move its elements
    // while the later foods are added.
    c->comidas.push_back(comida);
    Juegos::Toque* t = Tocable(img);
    auto punto = [jr](Vec2 pantalla) {
      Object* o = jr.Get();
      return o ? EnJ(*platform::RectOf(o), pantalla) : Vec2{};
    };
    t->alApretar = [w, i, punto](platform::PointerEventData& e) {
      auto s = w.lock();
      if (!s) return;
      Comida& k = s->comidas[i];
      Image* im = k.img.Get();
      if (k.comido || !im) return;
      // The pulse must stop first, or it would overwrite the fixed scale set next.
      Tweens::Kill(&im->transform());
      im->rectTransform().SetLocalScale({1.2f, 1.2f, 1});
      im->object().SetAsLastSibling();
      k.movido = 0;
      k.previo = punto(e.position);
    };
    t->alMover = [w, i, punto](platform::PointerEventData& e) {
      auto s = w.lock();
      if (!s) return;
      Comida& k = s->comidas[i];
      Image* im = k.img.Get();
      if (k.comido || !im) return;
      const Vec2 p = punto(e.position);
      // Adds up the path travelled, not the distance from the start: 10 out, 10 back and 10 out
      // again make 30, which passes Arrastre and counts as a drag.
      k.movido += (p - k.previo).Length();
      k.previo = p;
      if (k.movido < Arrastre) return;
      const Vec2 centro = p - Vec2{0, Alza};
      Mover(im->rectTransform(), centro);
      // The distance is taken from the food's centre, 80 above the finger, so the mouth opens for
      // what the player sees and not for the touch point.
      if (UnicornioPiezas* v = s->u.Get()) v->Boca((centro - s->boca).Length() < CercaBoca ? "abierta" : "sonrisa");
    };
    t->alSoltar = [this, w, i, punto](platform::PointerEventData& e) {
      auto s = w.lock();
      if (!s) return;
      Comida& k = s->comidas[i];
      Image* im = k.img.Get();
      if (k.comido || !im) return;
      const Vec2 centro = punto(e.position) - Vec2{0, Alza};
      // Only a real drag that ends far from the mouth is a refusal. A touch that moved less than
      // Arrastre is eaten wherever the food lies.
      if (k.movido >= Arrastre && (centro - s->boca).Length() >= CercaBoca) {
        if (UnicornioPiezas* v = s->u.Get()) v->Boca("sonrisa");
        RectTransform& r = im->rectTransform();
        Tweens::Kill(&r);
        Tweens::Scale(r, 1.f, 0.25f).SetLink(&im->object());
        // Latir starts again after the way home, since the pulse was stopped when the food was
        // picked up.
        UiTweens::MoveAnchored(r, {k.casa.x, -k.casa.y}, 0.25f)
            .SetLink(&im->object())
            .OnComplete([ref = Ref<Image>(im)] {
              if (Image* x = ref.Get()) Latir(x);
            });
        return;
      }
      Comerse(s, i);
    };
  }
}

// Feeds food i: it flies to the mouth, shrinks and is destroyed, then the unicorn chews and half a
// second later the new heart fills. Setting comido at the start makes the touch handlers ignore
// this food while it is still flying.
void JuegoUnicornio::Comerse(const std::shared_ptr<EstadoComer>& c, std::size_t i) {
  Comida& k = c->comidas[i];
  Image* im = k.img.Get();
  if (!im) return;
  k.comido = true;
  im->SetRaycastTarget(false);
  RectTransform& r = im->rectTransform();
  Tweens::Kill(&r);
  if (UnicornioPiezas* v = c->u.Get()) v->Boca("abierta");
  std::weak_ptr<EstadoComer> w = c;
  platform::Sequence s = Tweens::NewSequence();
  s.Append(UiTweens::MoveAnchored(r, {c->boca.x, -c->boca.y}, 0.35f).SetEase(Ease::InOutQuad));
  s.Join(Tweens::Scale(r, 0.8f, 0.35f).SetEase(Ease::InOutQuad));
  s.Append(Tweens::Scale(r, 0.f, 0.2f));
  s.AppendCallback([this, w, o = Ref<Object>(&im->object())] {
    if (Object* x = o.Get()) Object::Destroy(x);
    auto e = w.lock();
    if (!e) return;
    if (UnicornioPiezas* v = e->u.Get()) v->Masticar(1.4f);
    Sonido("comer", 1);
    corazones = std::min(corazones + 1, 5);
    // The index is fixed now and captured by value, because another food may raise corazones
    // during the delay. Going from 2 to 3 hearts fills the one at index 2.
    const int cual = corazones - 1;
    Despues(0.5f, [this, w, cual] {
      auto e2 = w.lock();
      if (!e2) return;
      Sonido("corazon", 0.8f);
      if (cual >= 0 && cual < static_cast<int>(e2->corazones.size()))
        if (Image* h = e2->corazones[static_cast<std::size_t>(cual)].Get()) {
          h->SetSprite(Arte("UNICORNGAME-corazon-lleno"));
          h->SetColor(platform::Color::White());
          Tweens::Kill(&h->transform(), true);
          Tweens::PunchScale(h->rectTransform(), {0.4f, 0.4f, 0}, 0.4f, {.vibrato = 6, .elasticity = 1})
              .SetLink(&h->object());
        }
      if (corazones == 5) {
        Feliz(e2->u.Get());
        Despues(1.3f, [this] { Ir("postre"); });
      }
    });
  });
  s.SetTarget(&r).SetLink(&im->object());
}

// ---- the cupcake ----

RectTransform* JuegoUnicornio::Pastelito(RectTransform* padre, float x, float y, float k) {
  Object* o = platform::CreateUiObject("Pastelito", &padre->object());
  RectTransform* r = &platform::EnsureRectTransform(*o);
  Colocar(r, padre, x, y, 600 * k, 760 * k);
  auto capa = [this, r, k](std::string_view arte, float cx, float cy, float ancho) {
    const std::string nombre = N(arte);
    const Vec2 tam = TamArte(nombre, {100, 100});
    Pieza(r, nombre, cx * k, cy * k, ancho * k, ancho * k * tam.y / std::max(tam.x, 1.f), true);
  };
  capa("base-pastelito", 300, 515, 560);
  if (glaseado) capa("glaseado-" + *glaseado, 300, 320, 600);
  if (chispas) capa("chispas", 300, 290, 400);
  // The candle moves from 300 to 385 to make room when there is a strawberry.
  if (vela) capa("vela", fresa ? 385 : 300, 105, 74);
  if (fresa) capa("fresa-chica", 290, 185, 170);
  return r;
}

// Shows the cupcake and the tray. A pick changes the game's fields and enters this scene again
// with sigue and puso set, which redraws everything from those fields. Entering without sigue
// starts a bare cupcake.
void JuegoUnicornio::Postre(const Juegos::Datos& d) {
  if (!Dato(d, "sigue", false)) {
    glaseado.reset();
    chispas = fresa = vela = false;
  }
  FondoDe("comer");
  Regresar([this] { Ir("menu"); });
  RectTransform* j = Area();
  Texto(j, T("¡Decora un pastelito!", "Decorate a cupcake!", "Decore um bolinho!"), 591, 60, 76);
  RectTransform* p = Pastelito(j, 591, 900, 1.15f);
  if (Dato(d, "puso", false)) {
    Tweens::PunchScale(*p, {0.06f, 0.06f, 0}, 0.35f, {.vibrato = 6, .elasticity = 1}).SetLink(&p->object());
    Copitos(p, 4);
  }
  std::vector<Juegos::ElementoBandeja> items;
  items.reserve(Decoraciones.size());
  for (const Decoracion& dec : Decoraciones)
    items.push_back({N(dec.arte), 160, 220, [this, dec](RectTransform&) {
                       Sonido("corazon", 1);
                       // A new icing replaces the earlier colour, while a topping just switches
                       // its flag on, so picking it twice changes nothing.
                       if (!dec.glaseado.empty())
                         glaseado = std::string(dec.glaseado);
                       else if (dec.arte == "chispas")
                         chispas = true;
                       else if (dec.arte == "fresa-chica")
                         fresa = true;
                       else
                         vela = true;
                       Ir("postre", D("sigue", true, "puso", true));
                     }});
  Juegos::OpcionesBandeja o;
  o.fondoArte = "UNICORNGAME-bandeja";
  o.tarjetas = true;
  Bandeja(j, items, o);
  // Counts kinds, not picks: pink and then blue icing is still 1, and adding sprinkles makes 2,
  // which brings up the way onward.
  const int puestas = (glaseado ? 1 : 0) + (chispas ? 1 : 0) + (fresa ? 1 : 0) + (vela ? 1 : 0);
  if (puestas >= 2) Siguiente([this] { Ir("pastel"); });
}

// ---- eating the cupcake ----

void JuegoUnicornio::ComerPastel(const Juegos::Datos&) {
  auto p = std::make_shared<EstadoPastel>();
  pastel = p;
  FondoDe("comer");
  RectTransform* j = Area();
  UnicornioPiezas* u = Unicornio(j, 591, 820, 1.32f);
  p->u = u;
  p->boca = BocaEnJ(*u, 591, 820);
  RectTransform* c = Pastelito(j, p->casa.x, p->casa.y, 0.62f);
  p->pastelito = &c->object();
  Latir(c);
  p->pista = &Texto(j, T("¡Dale el pastelito!", "Give it the cupcake!", "Dê o bolinho!"), 591, 1960, 64,
                    platform::Color::White())
                  ->object();
  // The touch area stays at casa while the cupcake travels, so Morder itself has to turn away
  // touches that come too early.
  Image* toque = Transparente(j, p->casa.x, p->casa.y, 380, 480);
  Juegos::Toque* t = Tocable(toque);
  std::weak_ptr<EstadoPastel> w = p;
  t->alApretar = [this, w](platform::PointerEventData&) {
    if (auto s = w.lock()) Morder(s);
  };
}

// Plays one bite. The first two bring the cupcake back smaller; the third makes it vanish,
// celebrates and ends the activity. Touches are ignored while ocupado is set or once three bites
// are taken.
void JuegoUnicornio::Morder(const std::shared_ptr<EstadoPastel>& p) {
  Object* po = p->pastelito.Get();
  if (!po || p->ocupado || p->mordidas >= 3) return;
  // The count before this bite is kept here because the callback raises mordidas later, while the
  // sequence is put together now.
  const int b = p->mordidas;
  p->ocupado = true;
  RectTransform& r = *platform::RectOf(po);
  Tweens::Kill(&r);
  if (Object* h = p->pista.Get()) h->SetActive(false);
  if (UnicornioPiezas* v = p->u.Get()) v->Boca("abierta");
  std::weak_ptr<EstadoPastel> w = p;
  // Scale on the way to the mouth: 1, 0.72 and 0.44 for the three bites. The callback then sets
  // the next size, 0.72, 0.44 or 0.16, at the moment of biting.
  const float bocado = 1 - 0.28f * static_cast<float>(b);
  platform::Sequence s = Tweens::NewSequence();
  s.Append(UiTweens::MoveAnchored(r, {p->boca.x, -(p->boca.y + 120)}, 0.4f).SetEase(Ease::InOutQuad));
  s.Join(Tweens::Scale(r, bocado, 0.4f).SetEase(Ease::InOutQuad));
  s.AppendCallback([this, w] {
    auto e = w.lock();
    Object* c = e ? e->pastelito.Get() : nullptr;
    if (!c) return;
    e->mordidas += 1;
    if (UnicornioPiezas* v = e->u.Get()) v->Masticar(1.2f);
    Sonido("comer", 1);
    Particula(J(), "copo-azucar", {e->boca.x + platform::Random::Range(-80.f, 80.f), e->boca.y + 60}, 70,
              {platform::Random::Range(-120.f, 120.f), 200}, 0.6f, 180);
    const float k = 1 - 0.28f * static_cast<float>(e->mordidas);
    platform::RectOf(c)->SetLocalScale({k, k, 1});
  });
  if (b + 1 < 3) {
    s.AppendInterval(0.5f);
    s.Append(UiTweens::MoveAnchored(r, {p->casa.x, -p->casa.y}, 0.4f).SetEase(Ease::OutQuad));
    s.AppendCallback([w] {
      auto e = w.lock();
      if (!e) return;
      // Released once the cupcake is home again, so two bite sequences cannot pull at it together.
      // After the third bite it stays set.
      e->ocupado = false;
      if (Object* c = e->pastelito.Get()) Latir(&c->transform());
    });
  } else {
    s.Append(Tweens::Scale(r, 0.f, 0.25f));
    s.AppendCallback([this, w] {
      Despues(0.8f, [this, w] {
        auto e = w.lock();
        if (!e) return;
        UnicornioPiezas* v = e->u.Get();
        Feliz(v);
        Sonido("corazon", 1);
        if (v) Copitos(&v->Rect(), 8);
        Despues(1.3f, [this] {
          // Cleared at the very end, so the next feeding starts with empty hearts.
          corazones = 0;
          Terminar("comer");
        });
      });
    });
  }
  s.SetTarget(&r).SetLink(po);
}

}  // namespace Fenlora::Unicornio
