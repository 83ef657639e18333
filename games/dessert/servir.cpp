// The last steps: serving scoops, choosing the cone, toppings, eating and "make another".
#include <cmath>
#include <memory>

#include "games/dessert/ayudas.h"
#include "games/dessert/juego_helado.h"
#include "platform/core/random.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tweens.h"
#include "shell/ads/anuncios.h"

namespace Fenlora::Helados {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Ref;
using platform::Tweens;
namespace UiTweens = platform::UiTweens;
using platform::Vec3;

using Detail::Quitar;
using Detail::Tam;

namespace {

// Punches both axes equally, so the image swells without distortion. The link ends the tween if
// the image is destroyed.
void Golpe(Image* img, float fuerza, float dura, int vibrato) {
  Tweens::PunchScale(img->rectTransform(), {fuerza, fuerza, 0}, dura, {.vibrato = vibrato, .elasticity = 1})
      .SetLink(&img->object());
}

}  // namespace

// ---- "servir" ----

void JuegoHelado::Servir(const Juegos::Datos&) {
  RectTransform* cam = Marco("fondo-heladeria");
  copa = ArmarCopa(cam, 420, 1830);
  // When scoops were already served, the step counts as done on entry.
  if (!bolas.empty() && listo) listo();
  std::vector<std::string> nombres;
  nombres.reserve(std::size(Sabores));
  for (std::string_view s : Sabores) nombres.push_back("sabor-" + std::string(s));
  for (Image* tina : Columna(cam, nombres, 0.55f, 300, 1012)) {
    // Drops the six characters of "sabor-", so "sabor-menta" gives "menta". It depends on the tubs
    // keeping the names passed to Columna.
    const std::string s = tina->object().name().substr(6);
    const Vec2 t = Tam(tina);
    Image* cuchara =
        Pieza(&tina->rectTransform(), "HELADOGAME-cuchara", 0.7f * t.x, 0.3f * t.y, 0.55f * t.x, 0.52f * t.x, true);
    cuchara->rectTransform().SetLocalEulerAngles({0, 0, -25});
    Sacar(
        cam, tina,
        [this, cam, s](Vec2 p) -> Image* {
          // The limit is checked as a scoop is taken, so a full cone gives a message and no scoop
          // to drag.
          if (static_cast<int>(bolas.size()) >= MaxBolas) {
            Toast(T("¡Ya está muy alto!", "It's tall enough!", "Já está bem alto!"), 1.6f);
            return nullptr;
          }
          Image* bola = Arte(cam, "bola-" + s, p, 0.8f);
          const Vec2 b = Tam(bola);
          Pieza(&bola->rectTransform(), "HELADOGAME-cuchara", 0.85f * b.x, 0.75f * b.y, 0.9f * b.x, 0.85f * b.x, true);
          return bola;
        },
        [this, s](Vec2 p, Image* bola) {
          std::shared_ptr<Copa> c = copa;
          // Accepts 340 units to either side and down to 320 below arribaCono. There is no upper
          // bound, so a scoop let go high above the cone still counts.
          if (!c || std::abs(p.x - c->x) > 340 || p.y > c->arribaCono + 320) return false;
          Object::Destroy(&bola->object());
          // The dragged picture is discarded and AgregarBola puts a scoop on the cup. bolas must
          // record it too, because later steps build a new cup.
          bolas.push_back(s);
          AgregarBola(*c, s, true);
          Sonido("servir-bola");
          if (listo) listo();
          return true;
        });
  }
}

// ---- "cono" ----

void JuegoHelado::Cono(const Juegos::Datos&) {
  RectTransform* cam = Marco("fondo-heladeria");
  copa = ArmarCopa(cam, 400, 1830);
  for (std::size_t i = 0; i < Conos.size(); ++i) {
    const std::string k(Conos[i]);
    // Conos and SoportesConos are parallel arrays: a new cone needs a stand height at the same
    // index.
    const float s = SoportesConos[i];
    Image* soporte = Arte(cam, "soporte", 960, s + 90, 0.6f);
    const float hs = Tam(soporte).y;
    const float h = TamArte("HELADOGAME-" + k, {258, 398}).y;
    const float f = k == "cono" ? 0.12f : 0.25f;
    // Raises the cone's centre above the stand by a share of its drawn height: at 200 tall, 24 for
    // "cono" and 50 for the others.
    Image* c = Arte(cam, k, 960, s + 90 - 0.4f * hs - h * K * 0.6f * f, 0.6f);
    c->object().SetName("Elegir-" + k);
    Tocable(c)->alApretar = [this, cam, k, yo = Ref<Image>(c)](platform::PointerEventData&) {
      // Must be stored before ArmarCopa below, which receives no cone argument.
      cono = k;
      Sonido("elegir-cono");
      if (Image* i = yo.Get()) {
        // Finishing the previous punch first restores the scale, so repeated taps do not build up
        // distortion.
        Tweens::Complete(&i->transform());
        Tweens::Kill(&i->transform());
        Golpe(i, 0.15f, 0.3f, 6);
      }
      if (copa)
        if (Object* r = copa->raiz.Get()) {
          // Hidden first so the old cup is not seen beside the new one if destruction waits until
          // the end of the frame.
          r->SetActive(false);
          Object::Destroy(r);
        }
      copa = ArmarCopa(cam, 400, 1830);
      if (Image* nuevo = copa->cono.Get()) {
        Golpe(nuevo, 0.12f, 0.35f, 6);
        Copitos(&nuevo->rectTransform(), 4);
      }
    };
  }
  // cono already holds a default, so the step can be passed without choosing.
  if (listo) listo();
}

// ---- "toppings" ----

void JuegoHelado::ToppingsVista(const Juegos::Datos&) {
  RectTransform* cam = Marco("fondo-heladeria");
  copa = ArmarCopa(cam, 420, 1830);
  if (!tops.empty() && listo) listo();
  std::vector<std::string> nombres;
  nombres.reserve(std::size(Toppings));
  for (const auto& [bandeja, pieza] : Toppings) nombres.push_back("topping-" + std::string(bandeja));
  for (Image* bandeja : Columna(cam, nombres, 0.6f, 230, 1012)) {
    std::string pieza;
    // Finds the piece belonging to this tray by its object name; the tray and its piece have
    // separate names in Toppings.
    for (const auto& [b, p] : Toppings)
      if ("topping-" + std::string(b) == bandeja->object().name()) pieza = p;
    Sacar(
        cam, bandeja, [this, cam, pieza](Vec2 p) -> Image* { return Arte(cam, "pieza-" + pieza, p, 0.4f); },
        [this, pieza](Vec2 p, Image* b) {
          std::shared_ptr<Copa> c = copa;
          Object* raiz = c ? c->raiz.Get() : nullptr;
          if (!raiz || c->bolas.empty()) return false;
          // Looks for the scoop nearest to the drop. The strict comparison keeps the lower index
          // on a tie, and the earlier check ensures scoop 0 exists.
          int cual = 0;
          float mejor = (p - PosBola(*c, 0)).Length();
          for (int i = 1; i < static_cast<int>(c->bolas.size()); ++i) {
            const float d = (p - PosBola(*c, i)).Length();
            if (d < mejor) {
              mejor = d;
              cual = i;
            }
          }
          if (mejor > 260) return false;
          Vec2 d = p - PosBola(*c, cual);
          // Drops between 150 and 260 units away are accepted but pulled inward along the same
          // direction: an offset of (200, 0) becomes (150, 0).
          if (d.Length() > 150) d = d * (150 / d.Length());
          const float angulo = platform::Random::Range(-35.f, 35.f);
          // Saved relative to its scoop, not the screen, so it still fits when the cup is rebuilt
          // at another x, as Comer does.
          tops.push_back({cual, d, pieza, angulo});
          RectTransform& r = b->rectTransform();
          r.SetParent(platform::RectOf(raiz), false);
          UiTweens::MoveAnchored(r, A(PosBola(*c, cual) + d), 0.12f).SetLink(&b->object());
          r.SetLocalEulerAngles({0, 0, angulo});
          Golpe(b, 0.2f, 0.25f, 5);
          c->tops[static_cast<std::size_t>(cual)].emplace_back(b);
          Sonido("topping");
          if (listo) listo();
          return true;
        });
  }
}

// ---- "comer" ----

void JuegoHelado::Comer(const Juegos::Datos&) {
  auto e = std::make_shared<EstadoComer>();
  comer = e;
  // Progress here depends on the bites: Morder moves on to "otra" by itself.
  listo = nullptr;
  Fondo("HELADOGAME-fondo-heladeria", Hex("#F2B38F"));
  Casita();
  RectTransform* j = Juego();
  camara = &j->object();
  copa = ArmarCopa(j, 591, 1830);

  auto crecer = [](platform::Text* t, float demora) {
    RectTransform& r = t->rectTransform();
    r.SetLocalScale({0, 0, 1});
    Tweens::Scale(r, 1.f, 0.4f).SetEase(platform::Ease::OutBack).SetDelay(demora).SetLink(&t->object());
  };
  crecer(Texto(j, T("¡Buen trabajo!", "Good job!", "Bom trabalho!"), 591, 150, 96, Color::White(), 1100), 0);
  crecer(Texto(j, T("¡A comer!", "Let’s eat!", "Vamos comer!"), 591, 290, 110, Hex("#FF6B9D"), 1100), 0.8f);
  Confeti(80);

  // Eating order: the last scoop served goes first, the cone last. Each scoop carries its own
  // toppings, and the cone has none.
  for (int i = static_cast<int>(copa->bolas.size()) - 1; i >= 0; --i)
    e->partes.emplace_back(copa->bolas[static_cast<std::size_t>(i)], copa->tops[static_cast<std::size_t>(i)]);
  e->partes.emplace_back(copa->cono, std::vector<Ref<Image>>{});

  // An invisible panel over the whole dessert, x 181 to 1001 and y 200 to 2100, so a tap need not
  // hit the part being eaten.
  Image* zona = Panel(j, 591, 1150, 820, 1900, {1, 1, 1, 0}, 0);
  zona->object().SetName("Morder");
  Tocable(zona)->alApretar = [this](platform::PointerEventData&) { Morder(); };
}

// Each part takes two bites: the first squashes it, the second makes it vanish and moves to the
// next. Three scoops and a cone need eight taps.
void JuegoHelado::Morder() {
  std::shared_ptr<EstadoComer> e = comer;
  if (!e || e->fin || e->parte >= static_cast<int>(e->partes.size())) return;
  auto& [ref, suyos] = e->partes[static_cast<std::size_t>(e->parte)];
  Sonido("mordida");
  Image* parte = ref.Get();
  if (parte) {
    Copitos(&parte->rectTransform(), 4);
    // Any running tween is finished and removed first, so it cannot fight the shrinking that
    // follows.
    Tweens::Complete(&parte->transform());
    Tweens::Kill(&parte->transform());
  }
  if (e->mordida == 0) {
    e->mordida = 1;
    if (parte) Tweens::Scale(parte->rectTransform(), Vec3{0.75f, 0.6f, 1}, 0.15f).SetLink(&parte->object());
    // The first bite removes every other topping: out of five, those at 0, 2 and 4. The second
    // bite shrinks all of them.
    for (std::size_t i = 0; i < suyos.size(); i += 2)
      if (Image* t = suyos[i].Get()) Tweens::Scale(t->rectTransform(), 0.f, 0.15f).SetLink(&t->object());
    return;
  }
  e->mordida = 0;
  if (parte) Tweens::Scale(parte->rectTransform(), 0.f, 0.2f).SetEase(platform::Ease::InBack).SetLink(&parte->object());
  for (const Ref<Image>& r : suyos)
    if (Image* t = r.Get()) Tweens::Scale(t->rectTransform(), 0.f, 0.2f).SetLink(&t->object());
  ++e->parte;
  if (e->parte >= static_cast<int>(e->partes.size())) {
    // Blocks further taps while the last part shrinks, so "otra" is requested once.
    e->fin = true;
    Despues(0.8f, [this] { Ir("otra"); });
  }
}

// ---- "otra" ----

void JuegoHelado::Otra(const Juegos::Datos&) {
  listo = nullptr;
  Fondo("HELADOGAME-fondo-heladeria", Hex("#F2B38F"));
  Casita();
  Despues(0.6f, [] { Anuncios::Pausa(); });
  RectTransform* j = Juego();
  camara = &j->object();
  Latir(&Arte(j, "cono", 591, 800, 1.6f)->transform());
  platform::Button* boton = Boton(j, "", 591, 1400, 600, 200, [this] {
    // Clears every choice kept between steps before restarting. Leftover scoops or toppings would
    // make Servir and ToppingsVista report themselves done on entry.
    paso = 0;
    sabor.reset();
    cono = "cono";
    bolas.clear();
    tops.clear();
    Anuncios::Pausa();
    Ir("base");
  });
  boton->object().SetName("HacerOtro");
  if (auto* img = boton->object().GetComponent<Image>()) img->SetColor(Hex("#9BE7A8"));
  Texto(platform::RectOf(&boton->object()), T("Hacer otro", "Make another", "Fazer outro"), 300, 100, 70, std::nullopt,
        560);
}

}  // namespace Fenlora::Helados
