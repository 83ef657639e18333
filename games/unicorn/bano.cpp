// The bath: the muddy unicorn is dragged into the tub, then six tools come out one after the
// other (soap, sponge, shower; after a dimmed change to the bath mat: towel, dryer, brush), each
// rubbed over the unicorn until the gauge is full.
#include <algorithm>
#include <cmath>

#include "games/unicorn/juego_unicornio.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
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
using platform::Random;

namespace {

// Places in this activity have y growing downwards; Poner flips the sign when it writes an
// anchored position.
constexpr Vec2 Afuera{830, 1440};
constexpr Vec2 LugarTina{591, 560};
constexpr float EscalaTina = 1.1875f;
constexpr std::size_t MaxEspuma = 60;  // a blob is added while at most this many exist

// A mud patch: x, y and width are in pixels of the unicorn's art, and Banar scales them to the
// size the unicorn is drawn at.
struct Lodo {
  std::string_view arte;
  float x, y, ancho;
};
constexpr std::array<Lodo, 6> Lodos = {{{"lodo-1", 250, 560, 150},
                                        {"lodo-2", 520, 470, 120},
                                        {"lodo-3", 300, 880, 170},
                                        {"lodo-4", 560, 940, 150},
                                        {"lodo-2", 640, 300, 110},
                                        {"lodo-3", 150, 980, 130}}};

void Poner(RectTransform& r, Vec2 p) { r.SetAnchoredPosition({p.x, -p.y}); }

std::string ConNumero(std::string_view base, int n) { return std::string(base) + "-" + std::to_string(n); }

}  // namespace

// Builds the scene back to front: tub back, the unicorn's layer, tub front, then the layers for
// the dragged unicorn, foam and effects. The order of creation is the drawing order, so moving a
// call changes what covers what. The game holds the state in bano while the callbacks hold weak
// pointers, so a late touch or tween finds nothing to act on once the state is gone.
void JuegoUnicornio::Banar(const Juegos::Datos&) {
  auto b = std::make_shared<EstadoBano>();
  bano = b;
  FondoDe("banar");
  Regresar([this] { Ir("menu"); });
  RectTransform* j = Area();
  b->j = &j->object();
  b->barrita = Barrita(j);
  b->barrita(0);
  Pieza(j, N("bandeja"), 591, 1940, 700, 193, false);
  Image* agua = Pieza(j, N("tina-atras"), 591, 785, 940, 190, true);
  agua->SetAlpha(0);
  b->agua = agua;
  b->capaUnicornio = &Estirado("Unicornio", j)->object();
  b->frente = Pieza(j, N("tina-frente"), 591, 1050, 1000, 564, true);
  RectTransform* delante = Estirado("Delante", j);
  b->delante = &delante->object();
  b->capaEspuma = &Estirado("Espuma", j)->object();
  b->capaEfectos = &Estirado("Efectos", j)->object();

  UnicornioPiezas* u = Unicornio(delante, Afuera.x, Afuera.y, 0.8f);
  b->u = u;
  // Units per art pixel. The patches are children of the unicorn, so they follow it when it is
  // dragged, scaled or moved to another layer.
  const float f = u->Rect().sizeDelta().x / UnicornioPiezas::AnchoPng;
  for (const Lodo& l : Lodos) {
    const std::string nombre = N(l.arte);
    const Vec2 tam = TamArte(nombre, {300, 260});
    // The height follows the art's proportions: a 300 x 260 picture given width 150 becomes 130
    // high, both times f. The floor of 1 avoids a division by zero.
    Image* m =
        Pieza(&u->Rect(), nombre, f * l.x, f * l.y, f * l.ancho, f * l.ancho * tam.y / std::max(tam.x, 1.f), true);
    m->SetColor({1, 1, 1, 0.85f});
    b->lodo.emplace_back(m);
  }
  u->Boca("o");
  platform::Text* pista = Texto(j, T("¡Mételo a la tina!", "Put it in the tub!", "Coloque na banheira!"), 591, 560, 64,
                                platform::Color::White());
  Latir(pista);
  b->pista = &pista->object();

  // The touches land on an invisible area larger than a finger needs, not on the unicorn itself,
  // so alMover has to move both together.
  Image* dedo = Transparente(delante, Afuera.x, Afuera.y, 480, 625);
  b->dedo = &dedo->object();
  Juegos::Toque* t = Tocable(dedo);
  std::weak_ptr<EstadoBano> w = b;
  t->alApretar = [w](platform::PointerEventData&) {
    auto s = w.lock();
    UnicornioPiezas* v = s ? s->u.Get() : nullptr;
    if (!v || s->adentro) return;
    Tweens::Kill(&v->Rect());
    Tweens::Scale(v->Rect(), 1.1f, 0.15f).SetLink(&v->object());
  };
  t->alMover = [w](platform::PointerEventData& e) {
    auto s = w.lock();
    UnicornioPiezas* v = s ? s->u.Get() : nullptr;
    RectTransform* jj = s ? RectDe(s->j) : nullptr;
    RectTransform* d = s ? RectDe(s->dedo) : nullptr;
    if (!v || !jj || !d || s->adentro) return;
    const Vec2 p = EnJ(*jj, e.position);
    Poner(v->Rect(), p);
    Poner(*d, p);
  };
  t->alSoltar = [this, w](platform::PointerEventData& e) {
    auto s = w.lock();
    UnicornioPiezas* v = s ? s->u.Get() : nullptr;
    RectTransform* jj = s ? RectDe(s->j) : nullptr;
    if (!v || !jj || s->adentro) return;
    const Vec2 p = EnJ(*jj, e.position);
    // A drop counts within 450 of the tub's place or anywhere above y = 1000. Letting go at (591,
    // 1005) is 445 away and counts; at (830, 1000) it is about 501 away and not above the limit,
    // so the unicorn goes back.
    if ((p - LugarTina).Length() < 450 || p.y < 1000) {
      AlTina(s);
      return;
    }
    RectTransform& r = v->Rect();
    Tweens::Kill(&r);
    UiTweens::MoveAnchored(r, {Afuera.x, -Afuera.y}, 0.3f).SetLink(&v->object());
    Tweens::Scale(r, 1.f, 0.3f).SetLink(&v->object());
    // The touch area jumps home at once while the unicorn still glides there, so the next drag
    // starts from the resting place.
    if (RectTransform* d = RectDe(s->dedo)) Poner(*d, Afuera);
  };
}

// Ends the dragging and plays the entry: up over the tub, down into it, a splash, and 0.6 seconds
// later the first tool. Setting adentro first makes the drag handlers ignore further events.
void JuegoUnicornio::AlTina(const std::shared_ptr<EstadoBano>& b) {
  UnicornioPiezas* u = b->u.Get();
  if (!u) return;
  b->adentro = true;
  if (Object* d = b->dedo.Get()) Object::Destroy(d);
  if (Object* p = b->pista.Get()) {
    // The hint is still pulsing, so its tween is stopped before its object goes.
    Tweens::Kill(&p->transform());
    Object::Destroy(p);
  }
  RectTransform& r = u->Rect();
  Tweens::Kill(&r);
  std::weak_ptr<EstadoBano> w = b;
  platform::Sequence s = Tweens::NewSequence();
  s.Append(UiTweens::MoveAnchored(r, {LugarTina.x, -(LugarTina.y - 120)}, 0.35f).SetEase(Ease::OutQuad));
  s.Join(Tweens::Scale(r, EscalaTina, 0.35f).SetEase(Ease::OutQuad));
  // The layer changes at the highest point, 120 above the final place, between the rise and the
  // fall. The fall then happens behind the tub's front.
  s.AppendCallback([w] {
    auto e = w.lock();
    UnicornioPiezas* v = e ? e->u.Get() : nullptr;
    RectTransform* capa = e ? RectDe(e->capaUnicornio) : nullptr;
    if (v && capa) v->Rect().SetParent(capa, true);  // now behind the tub's front
  });
  s.Append(UiTweens::MoveAnchored(r, {LugarTina.x, -LugarTina.y}, 0.25f).SetEase(Ease::InQuad));
  s.AppendCallback([this, w] {
    auto e = w.lock();
    if (!e) return;
    Sonido("regadera", 0.8f);
    if (Image* a = e->agua.Get()) UiTweens::Fade(*a, 1, 0.6f).SetLink(&a->object());
    RectTransform* fx = RectDe(e->capaEfectos);
    for (int i = 0; i < 8; ++i)
      Particula(fx, "gota-2", {591 + Random::Range(-380.f, 380.f), 770}, 55,
                {Random::Range(-120.f, 120.f), Random::Range(-260.f, -120.f)}, 0.6f);
    if (UnicornioPiezas* v = e->u.Get()) v->Boca("sonrisa");
    Despues(0.6f, [this, w] {
      if (auto e2 = w.lock()) PasoBano(e2, 1);
    });
  });
  // With r as its target the sequence can be stopped by Tweens::Kill on the unicorn's rectangle,
  // as Secar does; the link ties it to the unicorn's lifetime.
  s.SetTarget(&r).SetLink(&u->object());
}

// Starting closes the eyes and sets a smile; stopping reopens the eyes and leaves the mouth as it
// is.
void JuegoUnicornio::Frotando(EstadoBano& b, bool si) {
  b.frotando = si;
  UnicornioPiezas* u = b.u.Get();
  if (!u) return;
  u->Ojos(si ? "cerrados" : "abiertos");
  if (si) u->Boca("sonrisa");
}

// Measured anew on every call because the unicorn's place and scale differ between the tub and the
// mat. With the unicorn or the area gone the result is an empty Zona.
Zona JuegoUnicornio::ZonaUnicornio(const EstadoBano& b) const {
  UnicornioPiezas* u = b.u.Get();
  RectTransform* j = RectDe(b.j);
  if (!u || !j) return {};
  return RectEnJ(*j, u->Rect());
}

// Adds one foam blob near p and lightens the mud around p. The mud test uses p itself, not the
// shifted place of the blob. A patch starts at alpha 0.85 and loses 0.3 per blob within 160, so
// three blobs clear it: 0.55, 0.25, 0.
void JuegoUnicornio::PonerEspuma(EstadoBano& b, Vec2 p) {
  RectTransform* capa = RectDe(b.capaEspuma);
  RectTransform* j = RectDe(b.j);
  // At the foam limit the mud is not lightened either; whatever is left of it is hidden when the
  // sponge step ends.
  if (!capa || !j || b.espuma.size() > MaxEspuma) return;
  const std::string nombre = N(ConNumero("espuma", Random::Range(1, 4)));
  const float ancho = Random::Range(150.f, 230.f);
  const Vec2 en = p + Vec2{Random::Range(-40.f, 40.f), Random::Range(-40.f, 40.f)};
  Image* img = Pieza(capa, nombre, en.x, en.y, ancho, 0.72f * ancho, true);
  RectTransform& r = img->rectTransform();
  r.SetLocalScale({0, 0, 1});
  Tweens::Scale(r, 1.f, 0.25f).SetEase(Ease::OutBack).SetLink(&img->object());
  b.espuma.emplace_back(img);
  for (const Ref<Image>& l : b.lodo)
    if (Image* m = l.Get())
      if ((CentroEnJ(*j, m->rectTransform()) - p).Length() < 160) m->SetAlpha(std::max(0.f, m->color().a - 0.3f));
}

// Changes from tub to mat behind a dark panel: fade in, swap the pieces while it is dim, fade out,
// then start the towel step. The panel is held through a Ref because it may be gone by the time a
// fade completes.
void JuegoUnicornio::Secar(const std::shared_ptr<EstadoBano>& b) {
  RectTransform* fx = RectDe(b->capaEfectos);
  if (!fx) return;
  Image* dim = Panel(fx, 591, 1064, 3000, 4000, {0, 0, 0, 0}, 1);
  dim->object().SetName("Oscuro");
  std::weak_ptr<EstadoBano> w = b;
  UiTweens::Fade(*dim, 0.6f, 0.3f).SetLink(&dim->object()).OnComplete([this, w, d = Ref<Image>(dim)] {
    auto e = w.lock();
    if (!e) return;
    if (Image* a = e->agua.Get()) Object::Destroy(&a->object());
    if (Image* f = e->frente.Get()) Object::Destroy(&f->object());
    // The mat goes into the unicorn's own layer as its first child, which puts it behind the
    // unicorn.
    if (RectTransform* capa = RectDe(e->capaUnicornio))
      Pieza(capa, N("tapete"), 591, 1350, 940, 404, true)->object().SetAsFirstSibling();
    if (UnicornioPiezas* u = e->u.Get()) {
      // A tween still running on the unicorn would overwrite the scale and place set next, so it
      // is ended first.
      Tweens::Kill(&u->Rect());
      u->Rect().SetLocalScale({EscalaTina, EscalaTina, 1});
      Poner(u->Rect(), {591, 890});
    }
    if (RectTransform* espuma = RectDe(e->capaEspuma))
      for (int i = 0; i < 12; ++i) {
        // Alternates gota-1 and gota-2. The list gotas is what the towel step counts down, so each
        // drop has to be added to it.
        Image* g = Pieza(espuma, N(ConNumero("gota", i % 2 + 1)), Random::Range(380.f, 800.f),
                         Random::Range(560.f, 1250.f), 60, 72, true);
        e->gotas.emplace_back(g);
      }
    if (Image* o = d.Get())
      UiTweens::Fade(*o, 0, 0.3f).SetLink(&o->object()).OnComplete([this, w, d] {
        if (Image* x = d.Get()) Object::Destroy(&x->object());
        if (auto e2 = w.lock()) PasoBano(e2, 4);
      });
  });
}

// Starts one step: resets the progress, takes out the tool and gives it callbacks that measure the
// rubbing. A finished step puts the tool away with Guardar and calls this method again with the
// next number. Two steps differ: the shower (3) goes through Secar, which then starts step 4, and
// the brush (6) ends in Celebrar.
void JuegoUnicornio::PasoBano(const std::shared_ptr<EstadoBano>& b, int paso) {
  RectTransform* j = RectDe(b->j);
  if (!j) return;
  b->paso = paso;
  b->hecho = 0;
  // Banar has already emptied the gauge for step 1.
  if (paso > 1) b->barrita(0);
  // The state owns the tool and the tool owns these callbacks. A shared pointer captured in them
  // would close a circle and keep both alive, hence the weak one.
  std::weak_ptr<EstadoBano> w = b;
  auto apagar = [this](const char* bucle) { Bucle(bucle, false, 0.8f); };
  std::shared_ptr<Herramienta> h;
  switch (paso) {
    case 1:
    case 2: {
      const bool jabon = paso == 1;
      const char* bucle = jabon ? "jabon" : "burbujas";
      h = jabon ? SacarHerramienta(j, "jabon", 300, {-40, -120}) : SacarHerramienta(j, "esponja", 230, {0, 0});
      h->alAgarrar = [this, w] {
        if (auto e = w.lock()) Frotando(*e, true);
      };
      h->alFrotar = [this, w, jabon, bucle, apagar](Vec2 p, float d) {
        auto e = w.lock();
        if (!e) return;
        // Away from the unicorn the loop falls silent and neither foam nor progress is added.
        if (!Dentro(ZonaUnicornio(*e), p, 30)) {
          apagar(bucle);
          return;
        }
        Bucle(bucle, true, jabon ? 0.6f : 0.7f);
        // Sums the rubbing since the last blob: the soap leaves one past 55 units, the sponge one
        // past 80.
        e->espumaDesde += d;
        if (jabon) {
          if (e->espumaDesde > 55) {
            e->espumaDesde = 0;
            PonerEspuma(*e, p);
          }
        } else {
          e->burbuja += d;
          if (e->espumaDesde > 80) {
            e->espumaDesde = 0;
            PonerEspuma(*e, p);
          }
          if (e->burbuja > 60) {
            e->burbuja = 0;
            Particula(RectDe(e->capaEfectos), ConNumero("burbuja", Random::Range(1, 4)),
                      {p.x + Random::Range(-60.f, 60.f), p.y}, Random::Range(60.f, 130.f),
                      {Random::Range(-80.f, 80.f), -Random::Range(250.f, 450.f)}, 1.2f);
          }
        }
        // 2600 units of rubbing on the unicorn fill the gauge, so 650 units move it by a quarter.
        e->hecho += d / 2600;
        e->barrita(e->hecho);
        if (e->hecho >= 1) {
          apagar(bucle);
          Frotando(*e, false);
          Feliz(e->u.Get(), false);
          if (!jabon)
            for (const Ref<Image>& l : e->lodo)
              if (Image* m = l.Get()) m->SetAlpha(0);
          Guardar(e->herramienta, [this, w, jabon] {
            if (auto e2 = w.lock()) PasoBano(e2, jabon ? 2 : 3);
          });
        }
      };
      h->alSoltar = [this, w, bucle, apagar](Vec2) {
        apagar(bucle);
        if (auto e = w.lock()) Frotando(*e, false);
      };
      break;
    }
    case 3: {
      h = SacarHerramienta(j, "regadera", 230, {60, 240});
      // The water is a child of the shower's image, so it moves with the tool. It stays
      // transparent until the tool is picked up.
      if (Image* img = h->img.Get()) {
        const Vec2 tam = img->rectTransform().sizeDelta();
        Image* chorro = Pieza(&img->rectTransform(), N("chorro-agua"), 0.72f * tam.x, tam.y + 110, 190, 210, true);
        chorro->SetAlpha(0);
        b->chorro = chorro;
      }
      b->gota = 0;
      // The gauge divides by the foam present at the start. The minimum of 1 covers a start
      // without foam, where the first rub shows a full gauge and ends the step.
      b->total = std::max<int>(1, static_cast<int>(b->espuma.size()));
      h->alAgarrar = [this, w] {
        auto e = w.lock();
        if (!e) return;
        if (Image* c = e->chorro.Get()) UiTweens::Fade(*c, 1, 0.15f).SetLink(&c->object());
        Bucle("regadera", true, 0.7f);
        Frotando(*e, true);
      };
      h->alSoltar = [this, w, apagar](Vec2) {
        auto e = w.lock();
        if (!e) return;
        if (Image* c = e->chorro.Get()) UiTweens::Fade(*c, 0, 0.15f).SetLink(&c->object());
        apagar("regadera");
        Frotando(*e, false);
      };
      h->alFrotar = [this, w, apagar](Vec2 p, float d) {
        auto e = w.lock();
        RectTransform* jj = e ? RectDe(e->j) : nullptr;
        if (!jj) return;
        e->gota += d;
        if (e->gota > 45) {
          e->gota = 0;
          Particula(RectDe(e->capaEfectos), "gota-2", {p.x + Random::Range(-70.f, 70.f), p.y}, 50,
                    {Random::Range(-30.f, 30.f), Random::Range(200.f, 320.f)}, 0.5f);
        }
        // The loop walks a copy because it erases from the real list, which would invalidate its
        // iterators.
        const std::vector<Ref<Image>> copia = e->espuma;
        for (const Ref<Image>& r : copia) {
          Image* img = r.Get();
          if (!img) {
            // A blob whose object is gone must leave the list too, or the list would never become
            // empty and the step would not end.
            std::erase(e->espuma, r);
            continue;
          }
          const Vec2 c = CentroEnJ(*jj, img->rectTransform());
          // Water falls, so the reach is lopsided: 150 to either side, 60 above the tool and 380
          // below. With the tool at y = 600 it takes blobs between 540 and 980.
          if (std::abs(c.x - p.x) < 150 && c.y > p.y - 60 && c.y < p.y + 380) {
            // The blob leaves the list before its fade starts, so it counts as washed at once and
            // is not caught a second time.
            std::erase(e->espuma, r);
            RectTransform& rt = img->rectTransform();
            Tweens::Kill(&rt);
            Object* o = &img->object();
            UiTweens::MoveAnchoredY(rt, rt.anchoredPosition().y - 120, 0.4f).SetLink(o);
            UiTweens::Fade(*img, 0, 0.4f).SetLink(o).OnComplete([ref = Ref<Object>(o)] {
              if (Object* x = ref.Get()) Object::Destroy(x);
            });
          }
        }
        // With 40 blobs at the start and 10 left the gauge shows 0.75.
        e->barrita(1 - static_cast<float>(e->espuma.size()) / static_cast<float>(e->total));
        if (e->espuma.empty()) {
          apagar("regadera");
          Frotando(*e, false);
          Guardar(e->herramienta, [this, w] {
            Despues(0.3f, [this, w] {
              if (auto e2 = w.lock()) Secar(e2);
            });
          });
        }
      };
      break;
    }
    case 4: {
      h = SacarHerramienta(j, "toalla", 220, {0, 0});
      b->total = static_cast<int>(b->gotas.size());
      h->alAgarrar = [this, w] {
        if (auto e = w.lock()) Frotando(*e, true);
      };
      h->alSoltar = [this, w, apagar](Vec2) {
        apagar("toalla");
        if (auto e = w.lock()) Frotando(*e, false);
      };
      h->alFrotar = [this, w, apagar](Vec2 p, float d) {
        auto e = w.lock();
        RectTransform* jj = e ? RectDe(e->j) : nullptr;
        if (!jj) return;
        // This test governs the sound alone; drops near the towel are dried below even when it
        // hardly moves.
        if (d > 2 && Dentro(ZonaUnicornio(*e), p, 40))
          Bucle("toalla", true, 0.6f);
        else
          apagar("toalla");
        const std::vector<Ref<Image>> copia = e->gotas;
        for (const Ref<Image>& r : copia) {
          Image* g = r.Get();
          if (!g) {
            std::erase(e->gotas, r);
            continue;
          }
          // Works as with the foam: a drop within 140 leaves the list first and shrinks away
          // afterwards. With 3 of 12 left the gauge shows 0.75.
          if ((CentroEnJ(*jj, g->rectTransform()) - p).Length() < 140) {
            std::erase(e->gotas, r);
            Object* o = &g->object();
            Tweens::Scale(g->rectTransform(), 0.f, 0.25f).SetLink(o).OnComplete([ref = Ref<Object>(o)] {
              if (Object* x = ref.Get()) Object::Destroy(x);
            });
          }
        }
        e->barrita(1 - static_cast<float>(e->gotas.size()) / static_cast<float>(std::max(e->total, 1)));
        if (e->gotas.empty()) {
          apagar("toalla");
          Frotando(*e, false);
          Feliz(e->u.Get(), false);
          Guardar(e->herramienta, [this, w] {
            if (auto e2 = w.lock()) PasoBano(e2, 5);
          });
        }
      };
      break;
    }
    case 5: {
      h = SacarHerramienta(j, "secador", 250, {-120, -40});
      b->aire = 0;
      // Undoes the sway that alFrotar puts on the unicorn. Both letting go and finishing need it,
      // or the unicorn would stay tilted.
      auto derecho = [](EstadoBano& e) {
        if (UnicornioPiezas* u = e.u.Get()) u->Rect().SetLocalEulerAngles({0, 0, 0});
      };
      h->alAgarrar = [this, w] {
        Bucle("secador", true, 0.6f);
        if (auto e = w.lock()) Frotando(*e, true);
      };
      h->alSoltar = [this, w, apagar, derecho](Vec2) {
        apagar("secador");
        if (auto e = w.lock()) {
          Frotando(*e, false);
          derecho(*e);
        }
      };
      h->alFrotar = [this, w, apagar, derecho](Vec2 p, float d) {
        auto e = w.lock();
        if (!e) return;
        // The added 6 lets puffs come out even when d is 0: nine such calls reach 54 and pass the
        // limit of 50. Puffs also appear away from the unicorn, since the zone is tested later.
        e->aire += d + 6;
        if (e->aire > 50) {
          e->aire = 0;
          Particula(RectDe(e->capaEfectos), "burbuja-3", p, 46,
                    {-Random::Range(120.f, 220.f), Random::Range(-60.f, 60.f)}, 0.5f);
        }
        if (!Dentro(ZonaUnicornio(*e), p, 60)) return;
        // Holding still over the unicorn also counts: with d at 0, some 800 calls fill the gauge.
        e->hecho += (d + 3) / 2400;
        e->barrita(e->hecho);
        if (UnicornioPiezas* u = e->u.Get())
          u->Rect().SetLocalEulerAngles({0, 0, 1.2f * std::sin(30 * static_cast<float>(platform::Time::GameTime()))});
        if (e->hecho >= 1) {
          apagar("secador");
          Frotando(*e, false);
          derecho(*e);
          Feliz(e->u.Get(), false);
          Guardar(e->herramienta, [this, w] {
            if (auto e2 = w.lock()) PasoBano(e2, 6);
          });
        }
      };
      break;
    }
    case 6: {
      h = SacarHerramienta(j, "cepillo-pelo", 260, {0, -90});
      b->brillo = 0;
      h->alSoltar = [apagar](Vec2) { apagar("cepillo"); };
      h->alFrotar = [this, w, apagar](Vec2 p, float d) {
        auto e = w.lock();
        if (!e) return;
        // A fresh copy of the zone, so cutting its height affects this test and nothing else.
        Zona z = ZonaUnicornio(*e);
        z.h *= 0.45f;  // the mane and the head
        if (!Dentro(z, p, 40)) {
          apagar("cepillo");
          return;
        }
        Bucle("cepillo", true, 0.7f);
        e->brillo += d;
        if (e->brillo > 90) {
          e->brillo = 0;
          Particula(RectDe(e->capaEfectos), ConNumero("destello", Random::Range(1, 3)),
                    p + Vec2{Random::Range(-60.f, 60.f), Random::Range(-40.f, 40.f)}, Random::Range(70.f, 120.f),
                    {0, -60}, 0.7f, 90);
        }
        e->hecho += d / 2200;
        e->barrita(e->hecho);
        if (e->hecho >= 1) {
          apagar("cepillo");
          // 7 lies past the last tool and has no case in the switch; it marks the bath as done
          // before the celebration starts.
          e->paso = 7;
          Celebrar(
              e->herramienta,
              [this, w] {
                if (auto e2 = w.lock()) Feliz(e2->u.Get(), true);
              },
              "banar");
        }
      };
      break;
    }
    default: return;
  }
  // Stored after the switch, which works because the callbacks read herramienta when they run, not
  // when they are made.
  b->herramienta = h;
}

}  // namespace Fenlora::Unicornio
