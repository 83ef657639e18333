// The dentist: a close-up of the head with the mouth open and twelve yellowed teeth; six steps,
// each with a tool: food bits into the bin, pulling the wobbly tooth, paste on nine teeth,
// brushing them white, rinsing the paste, and the mirror making ten teeth sparkle.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "games/unicorn/juego_unicornio.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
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

constexpr platform::Color Sucio{1, 0.9f, 0.62f, 1};
constexpr platform::Color Flojo{0.62f, 0.47f, 0.32f, 1};
constexpr platform::Color Menta{0.85f, 1, 0.95f, 1};
constexpr Vec2 PuntoBote{1040, 1000};
// Index 9 lies in the lower row, since upper teeth are 0 to 5. ConMancha and Bocados both leave it
// out, so the tooth that step 2 pulls out and destroys carries neither a stain nor a food bit;
// keep it that way when changing these tables.
constexpr int Flojito = 9;
constexpr std::array<int, 4> ConMancha = {1, 4, 8, 10};
struct Bocado {
  int diente;
  std::string_view arte;
};
constexpr std::array<Bocado, 4> Bocados = {
    {{2, "comida-lechuga"}, {4, "comida-galleta"}, {7, "comida-fruta"}, {11, "comida-lechuga"}}};

// The close-up head: art-space points of the figure at 1.6 times, and the mouth's own units.
Vec2 Cara(float x, float y) { return {591 + 1.6f * (x - 350), 490 + 1.6f * (y - 460)}; }
// The mouth's own point 355, 269 falls on 591, 1093, the spot where Dentista places the mouth
// picture. Moving one without the other shifts the teeth out of the gums.
Vec2 EnBoca(float x, float y) { return {591 + 1.5f * (x - 355), 1093 + 1.5f * (y - 269)}; }

// Design coordinates count y downwards from the top, the UI counts it upwards, hence the sign flip
// here and its reverse in Donde. Both suit only objects anchored to the top left of their parent.
void Poner(RectTransform& r, Vec2 p) { r.SetAnchoredPosition({p.x, -p.y}); }
Vec2 Donde(const RectTransform& r) { return {r.anchoredPosition().x, -r.anchoredPosition().y}; }

// t = 0 gives a and t = 1 gives b, with no clamping, so the caller keeps t between 0 and 1.
// Halfway from Sucio to white the blue channel is 0.62 + 0.38 * 0.5 = 0.81.
platform::Color Mezcla(platform::Color a, platform::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Takes a Ref so that it can run from a late callback: an object that has died in the meantime is
// simply passed over.
void Destruir(const Ref<Object>& o) {
  if (Object* x = o.Get()) Object::Destroy(x);
}

}  // namespace

// Tooth i: its centre in design units, its base size and whether it is in the upper row.
struct DienteDe {
  Vec2 centro;
  float base;
  bool arriba;
  explicit DienteDe(int i) {
    arriba = i < 6;
    if (arriba) {
      base = 78;
      centro = EnBoca(355 + 82 * (static_cast<float>(i) - 2.5f), 206 + 0.45f * 78);
    } else {
      base = 66;
      // The lower row bends along a parabola, with the outer teeth higher than the middle ones.
      // Tooth 6 has x = 190 and t = -0.94, which lifts it by about 40 units; tooth 9 has x = 394
      // and t = 0.19, a lift of only 1.6.
      const float x = 360 + 68 * (static_cast<float>(i - 6) - 2.5f);
      const float t = (x - 360) / 180;
      centro = EnBoca(x, 470 - 45 * t * t - 0.62f * 66);
    }
  }
};

// Changes only the picture shown on the two halves and leaves ojosQuieto alone. That field keeps
// the expression the eyes rest in, which is how Parpadeo knows whether it may close and reopen
// them.
void JuegoUnicornio::OjosDentista(EstadoDentista& d, std::string_view estado) {
  platform::Sprite s = Arte(N("ojos-" + std::string(estado)));
  for (ImagenMitad* o : d.ojos) {
    o->sprite = s;  // a missing picture leaves the eyes empty
    o->SetVerticesDirty();
  }
}

// Loops with no end of its own and holds a shared_ptr, so the state stays alive as long as the
// routine does.
platform::Routine JuegoUnicornio::Parpadeo(std::shared_ptr<EstadoDentista> d) {
  for (;;) {
    co_await platform::WaitSeconds(Random::Range(2.2f, 4.5f), platform::TimeKind::Game);
    if (d->ojosQuieto != "abiertos") continue;
    OjosDentista(*d, "cerrados");
    co_await platform::WaitSeconds(0.13, platform::TimeKind::Game);
    // Asked again after the pause, because Feli may have started within those 0.13 seconds;
    // opening the eyes then would wipe out the happy look.
    if (d->ojosQuieto == "abiertos") OjosDentista(*d, "abiertos");
  }
}

// Sets the resting expression before the picture so that Parpadeo leaves the happy eyes alone for
// the second they last. The timer holds only a weak pointer and does nothing once the state is
// gone.
void JuegoUnicornio::Feli(const std::shared_ptr<EstadoDentista>& d) {
  d->ojosQuieto = "felices";
  OjosDentista(*d, "felices");
  Sonido("relincho", 0.7f);
  std::weak_ptr<EstadoDentista> w = d;
  Despues(1, [this, w] {
    auto e = w.lock();
    if (!e) return;
    e->ojosQuieto = "abiertos";
    OjosDentista(*e, "abiertos");
  });
}

// Builds the scene from back to front, as later siblings are drawn over earlier ones: ears, head,
// horn, eyes, mouth, then the layers. The member dentista owns the state, while the callbacks of
// the steps hold it weakly, so they fall silent when it is released.
void JuegoUnicornio::Dentista(const Juegos::Datos&) {
  auto d = std::make_shared<EstadoDentista>();
  dentista = d;
  FondoDe("dentista");
  Regresar([this] { Ir("menu"); });
  RectTransform* j = Area();
  d->j = &j->object();
  // Places one piece of the head. Its size uses the same 1.6 as Cara, so that pieces and the gaps
  // between them grow together. The left ear is the right one mirrored by a negative x scale and
  // turned the opposite way.
  auto parte = [&](std::string_view p, float x, float y, float s, bool flip, float giro) {
    const std::string nombre = N(p);
    const Vec2 tam = TamArte(nombre, {100, 100}) * (s * 1.6f);
    const Vec2 c = Cara(x, y);
    Image* img = Pieza(j, nombre, c.x, c.y, tam.x, tam.y, false);
    img->rectTransform().SetLocalScale({flip ? -1.f : 1.f, 1, 1});
    img->rectTransform().SetLocalEulerAngles({0, 0, giro});
  };
  parte("oreja", 627, 262, 0.9f, false, -12);
  parte("oreja", 82, 262, 0.9f, true, 12);
  parte("cabeza", 382, 460, 1.07f, false, 0);
  parte("cuerno", 366, 139, 0.93f, false, 0);
  const Vec2 ojo = TamArte(N("ojos-abiertos"), {236, 144});
  // The left half comes first, so index 0 of d->ojos is the left eye and index 1 the right, as the
  // two references after the loop expect.
  for (bool izq : {true, false}) {
    ImagenMitad* m = ImagenMitad::Crear(izq ? "OjoIzq" : "OjoDer", j, izq);
    RectTransform& r = m->rectTransform();
    // Anchored to the top left because Poner measures from there.
    r.SetAnchors({0, 1}, {0, 1});
    const Vec2 ancla = izq ? UnicornioPiezas::OjoIzq : UnicornioPiezas::OjoDer;
    Poner(r, Cara(ancla.x, ancla.y));
    // The width has an extra 0.5 because one object covers only half of the eye picture; the
    // height is the full one.
    r.SetSizeDelta({ojo.x * UnicornioPiezas::EscalaOjos * 1.6f * 0.5f, ojo.y * UnicornioPiezas::EscalaOjos * 1.6f});
    d->ojos.push_back(m);
  }
  d->ojoIzq = &d->ojos[0]->object();
  d->ojoDer = &d->ojos[1]->object();
  OjosDentista(*d, "abiertos");
  Correr(Parpadeo(d));

  Pieza(j, N("boca-dentista"), 591, 1093, 1065, 807, true);
  // The order of creation is the drawing order: food and paste in Cosas lie over the teeth, and
  // sparkles and drops in Efectos lie over both.
  RectTransform* dientes = Estirado("Dientes", j);
  RectTransform* cosas = Estirado("Cosas", j);
  RectTransform* efectos = Estirado("Efectos", j);
  d->capaDientes = &dientes->object();
  d->capaCosas = &cosas->object();
  d->capaEfectos = &efectos->object();
  Pieza(j, N("bandeja"), 591, 1940, 700, 193, false);
  d->barrita = Barrita(j);
  d->barrita(0);

  for (int i = 0; i < 12; ++i) {
    const DienteDe t(i);
    // The 1.5 is the scale of EnBoca: upper teeth come out 117 wide and lower ones 99.
    const float w = t.base * 1.5f;
    Image* img = Pieza(dientes, N("diente"), t.centro.x, t.centro.y, w, w * 1.08f, true);
    // One picture serves both rows; the lower teeth are turned upside down. Code that animates a
    // lower tooth must therefore treat 180 degrees as its rest angle.
    if (!t.arriba) img->rectTransform().SetLocalEulerAngles({0, 0, 180});
    img->SetColor(i == Flojito ? Flojo : Sucio);
    d->dientes.emplace_back(img);
  }
  // A stain is a child of its tooth, so it is placed in the tooth's own space and follows its
  // movement. On a tooth 117 wide it sits at 58.5, 64.35 and measures 70.2 by 58.5.
  for (int i : ConMancha) {
    Image* tooth = d->dientes[static_cast<std::size_t>(i)].Get();
    const float w = tooth->rectTransform().sizeDelta().x;
    d->manchas[i] = Pieza(&tooth->rectTransform(), N("mancha"), 0.5f * w, 0.55f * w, 0.6f * w, 0.5f * w, true);
  }
  for (const Bocado& b : Bocados) {
    const DienteDe t(b.diente);
    const std::string nombre = N(b.arte);
    // Without the picture the bit still gets a size of 66 by 60, so the step can be played to its
    // end.
    const Vec2 tam = Arte(nombre) ? TamArte(nombre, {}) * 1.1f : Vec2{66, 60};
    // Shifted 30 units towards the opening of the mouth: down from an upper tooth, up from a lower
    // one.
    const Vec2 en = t.centro + Vec2{10, t.arriba ? 30.f : -30.f};
    d->comida.emplace_back(Pieza(cosas, nombre, en.x, en.y, tam.x, tam.y, true));
  }
  // Comes last because the step uses the area, the layers, the teeth and the gauge made above.
  PasoDentista(d, 1);
}

// Shows or hides the bin. Repeated calls with the same value return at once, so a running
// animation isn't restarted. The flag changes even if the bin no longer exists.
void JuegoUnicornio::MostrarBote(EstadoDentista& d, bool si) {
  if (d.boteVisible == si) return;
  d.boteVisible = si;
  RectTransform* r = RectDe(d.bote);
  if (!r) return;
  // Stops the pulse or a half-finished growth first; otherwise two tweens would pull at the same
  // scale.
  Tweens::Kill(r);
  if (si) {
    Sonido("ponerse-ropa", 0.4f);
    Tweens::Scale(*r, 1.f, 0.3f).SetEase(Ease::OutBack).SetLink(&r->object()).OnComplete([this, ref = d.bote] {
      // Reads the state through the member, since d is a plain reference that might not outlive
      // the tween. The pulse starts only if the bin is still wanted when it has finished growing.
      auto e = dentista;
      if (RectTransform* x = RectDe(ref); x && e && e->boteVisible) Latir(x);
    });
  } else {
    Tweens::Scale(*r, 0.f, 0.25f).SetEase(Ease::InBack).SetLink(&r->object());
  }
}

// Starts one step: empties the gauge, takes out the tool and gives it the callbacks that hold the
// step's rules. When its goal is met, a step puts its tool away and hands over to the next one
// through siguiente; step 6 ends in Celebrar instead.
void JuegoUnicornio::PasoDentista(const std::shared_ptr<EstadoDentista>& d, int paso) {
  RectTransform* j = RectDe(d->j);
  if (!j) return;
  d->paso = paso;
  d->barrita(0);
  std::weak_ptr<EstadoDentista> w = d;
  std::shared_ptr<Herramienta> h;
  // Makes a callback that starts step n, or does nothing if the state has been released while a
  // timer or tween was running.
  auto siguiente = [this, w](int n) {
    return [this, w, n] {
      if (auto e = w.lock()) PasoDentista(e, n);
    };
  };
  switch (paso) {
    case 1: {
      Image* bote = Pieza(j, N("bote"), PuntoBote.x, PuntoBote.y, 280, 280, true);
      bote->object().SetName("Bote");
      // Starts at scale zero, so the bin can't be seen until MostrarBote grows it.
      bote->rectTransform().SetLocalScale({0, 0, 1});
      d->bote = &bote->object();
      d->total = 4;
      h = SacarHerramienta(j, "pinzas", 240, {-55, 90});
      // p is the tip of the tweezers, not the centre of their picture. One bit is carried at a
      // time: the first in the list within 90 units, not the nearest. It leaves the list when
      // picked up, so comida holds only the bits still lying in the mouth.
      h->alFrotar = [this, w, siguiente](Vec2 p, float) {
        auto e = w.lock();
        if (!e) return;
        if (!e->llevado.isAlive()) {
          e->llevado = {};
          for (auto it = e->comida.begin(); it != e->comida.end(); ++it) {
            Image* c = it->Get();
            if (!c || (Donde(c->rectTransform()) - p).Length() >= 90) continue;
            e->llevado = *it;
            e->comida.erase(it);
            c->object().SetAsLastSibling();
            if (Image* t = e->herramienta ? e->herramienta->img.Get() : nullptr) t->object().SetAsLastSibling();
            Sonido("dentista-limpiar", 0.6f);
            MostrarBote(*e, true);
            break;
          }
        }
        Image* c = e->llevado.Get();
        if (!c) return;
        Poner(c->rectTransform(), p);
        if ((p - PuntoBote).Length() >= 190) return;
        // Cleared before the fall into the bin is animated, so the next movement can already pick
        // up another bit.
        e->llevado = {};
        RectTransform& cr = c->rectTransform();
        Object* co = &c->object();
        UiTweens::MoveAnchored(cr, {PuntoBote.x, -(PuntoBote.y - 30)}, 0.2f).SetLink(co);
        // Shrinking takes 0.3 seconds and the flight 0.2, so the bit is destroyed only after it
        // has reached the bin.
        Tweens::Scale(cr, 0.f, 0.3f).SetLink(co).OnComplete([ref = Ref<Object>(co)] { Destruir(ref); });
        if (RectTransform* b = RectDe(e->bote)) {
          Tweens::Kill(b, true);
          // Back to full size before the punch, as the bin may still be growing or be in the
          // middle of a pulse.
          b->SetLocalScale({1, 1, 1});
          Tweens::PunchScale(*b, {0.15f, 0.15f, 0.15f}, 0.3f, {.vibrato = 6, .elasticity = 1}).SetLink(&b->object());
        }
        Sonido("ponerse-ropa", 0.7f);
        // Of four bits, the first one dropped leaves three in the list and fills the gauge to 1 -
        // 3/4 = 0.25.
        e->barrita(1 - static_cast<float>(e->comida.size()) / static_cast<float>(e->total));
        // Hides the bin only if no other bit has been picked up within the 0.45 seconds.
        Despues(0.45f, [this, w] {
          if (auto e2 = w.lock(); e2 && !e2->llevado.isAlive()) MostrarBote(*e2, false);
        });
        if (e->comida.empty()) {
          Feli(e);
          Guardar(e->herramienta, [this, siguiente] { Despues(0.3f, siguiente(2)); });
        }
      };
      // Puts the bit back in the list, so it can be picked up again and the step can't finish
      // without it.
      h->alSoltar = [this, w](Vec2) {
        auto e = w.lock();
        if (!e || !e->llevado.isAlive()) return;
        e->comida.push_back(e->llevado);  // it stays where it was let go
        e->llevado = {};
        MostrarBote(*e, false);
      };
      break;
    }
    case 2: {
      platform::Text* pista = Texto(j,
                                    T("¡Saca el diente flojo con las pinzas!",
                                      "Pull the wobbly tooth with the tweezers!", "Tire o dente mole com a pinça!"),
                                    591, 40, 58, platform::Color::White(), 1100);
      d->pista = &pista->object();
      Image* f = d->dientes[Flojito].Get();
      RectTransform* capa = RectDe(d->capaDientes);
      if (!f || !capa) return;
      d->flojo = &f->object();
      // Two positions are kept: lugar is where the tooth sits in its layer, used to move it, and
      // desde is its centre in the game area, compared with the tip of the tool.
      d->lugar = Donde(f->rectTransform());
      d->desde = CentroEnJ(*j, f->rectTransform());
      Image* anillo =
          Circulo(capa, d->desde.x, d->desde.y, 1.7f * f->rectTransform().sizeDelta().x, {1, 0.85f, 0.3f, 0.55f});
      anillo->object().SetName("Anillo");
      const auto& hijos = capa->object().children();
      // The ring takes over the tooth's place among the siblings and pushes it one further, so the
      // ring is drawn under the wobbly tooth instead of covering it.
      anillo->object().SetSiblingIndex(
          static_cast<int>(std::find(hijos.begin(), hijos.end(), &f->object()) - hijos.begin()));
      Latir(anillo);
      d->anillo = &anillo->object();
      RectTransform& fr = f->rectTransform();
      // Swings between 170 and 190, ten degrees to either side of a lower tooth's rest angle. The
      // loop is endless and goes on until the tooth comes out.
      fr.SetLocalEulerAngles({0, 0, 170});
      Tweens::RotateZ(fr, 190, 0.15f).SetLoops(-1, platform::LoopKind::Yoyo).SetLink(&f->object());
      h = SacarHerramienta(j, "pinzas", 240, {-55, 90});
      h->alFrotar = [this, w, siguiente](Vec2 p, float) {
        auto e = w.lock();
        if (!e || e->fuera) return;
        Image* f = RectDe(e->flojo) ? e->flojo.Get()->GetComponent<Image>() : nullptr;
        if (!f) return;
        if (!e->agarrado) {
          if ((p - e->desde).Length() >= 85) return;
          e->agarrado = true;
          Sonido("dentista-limpiar", 0.6f);
          if (Image* t = e->herramienta ? e->herramienta->img.Get() : nullptr) t->object().SetAsLastSibling();
        }
        // The pull is measured from the tooth's original centre, not from where it was gripped. It
        // may stretch to 260 units, and the tooth comes out beyond 220: a pull of 110 fills half
        // the gauge, while one of 400 is cut to 260 and still frees the tooth.
        Vec2 off = p - e->desde;
        const float largo = off.Length();
        if (largo > 260) off = off * (260 / largo);
        Poner(f->rectTransform(), e->lugar + off);
        e->barrita(off.Length() / 220);
        if (off.Length() <= 220) return;
        // Set before anything else so that neither later movements nor the release handler touch
        // the flying tooth.
        e->fuera = true;
        e->agarrado = false;
        RectTransform& fr = f->rectTransform();
        // Ends the endless wobble, which would otherwise fight the spin started below.
        Tweens::Kill(&fr);
        Destruir(e->anillo);
        if (Object* pi = e->pista.Get()) pi->SetActive(false);
        Sonido("ponerse-ropa", 1);
        const Vec2 ahora = Donde(fr);
        UiTweens::MoveAnchored(fr, {ahora.x + 120, -2300}, 0.7f).SetEase(Ease::InQuad).SetLink(&f->object());
        Tweens::RotateZ(fr, 540, 0.7f).SetLink(&f->object());
        RectTransform* capa = RectDe(e->capaDientes);
        if (capa) {
          const Vec2 tam = fr.sizeDelta();
          // The new tooth grows in the same place, as yellowed as the others, and takes over slot
          // 9, so the later steps clean it like the rest. The old one remains reachable through
          // flojo until it is destroyed.
          Image* nuevo = Pieza(capa, N("diente"), e->lugar.x, e->lugar.y, tam.x, tam.y, true);
          nuevo->rectTransform().SetLocalEulerAngles({0, 0, 180});
          nuevo->SetColor(Sucio);
          nuevo->rectTransform().SetLocalScale({0, 0, 1});
          Tweens::Scale(nuevo->rectTransform(), 1.f, 0.4f)
              .SetDelay(0.5f)
              .SetEase(Ease::OutBack)
              .SetLink(&nuevo->object());
          e->dientes[Flojito] = nuevo;
        }
        Guardar(e->herramienta, nullptr);
        // The wait of 0.9 seconds equals the new tooth's delay of 0.5 plus its growth of 0.4, so
        // the sparkle appears on a fully grown tooth.
        Despues(0.9f, [this, w, siguiente] {
          auto e2 = w.lock();
          if (!e2) return;
          Sonido("diente-limpio", 1);
          if (RectTransform* jj = RectDe(e2->j))
            if (Image* n = e2->dientes[Flojito].Get())
              Particula(RectDe(e2->capaEfectos), "destello-1", CentroEnJ(*jj, n->rectTransform()), 120, {0, -40}, 0.7f,
                        90);
          Feli(e2);
          Destruir(e2->pista);
          Destruir(e2->flojo);
          e2->barrita(1);
          Despues(0.6f, siguiente(3));
        });
      };
      // Letting go too early slides the tooth back into its place and empties the gauge. The
      // wobble was never stopped, so it simply carries on.
      h->alSoltar = [w](Vec2) {
        auto e = w.lock();
        if (!e || !e->agarrado || e->fuera) return;
        e->agarrado = false;
        if (Image* f = e->flojo.Get() ? e->flojo.Get()->GetComponent<Image>() : nullptr)
          UiTweens::MoveAnchored(f->rectTransform(), {e->lugar.x, -e->lugar.y}, 0.2f).SetLink(&f->object());
        e->barrita(0);
      };
      break;
    }
    case 3: {
      h = SacarHerramienta(j, "pasta", 230, {70, -80});
      h->alFrotar = [this, w, siguiente](Vec2 p, float) {
        auto e = w.lock();
        RectTransform* jj = e ? RectDe(e->j) : nullptr;
        RectTransform* cosas = e ? RectDe(e->capaCosas) : nullptr;
        if (!jj || !cosas) return;
        // Checks all the teeth, so one movement can cover several. A tooth already in pasta is
        // skipped, which keeps the size of the map equal to the number of teeth covered.
        for (int i = 0; i < 12; ++i) {
          Image* t = e->dientes[static_cast<std::size_t>(i)].Get();
          if (!t || e->pasta.contains(i)) continue;
          const Vec2 c = CentroEnJ(*jj, t->rectTransform());
          if ((c - p).Length() >= 75) continue;
          Image* blob = Pieza(cosas, N("espuma-3"), c.x, c.y, 80, 62, true);
          blob->SetColor(Menta);
          blob->rectTransform().SetLocalScale({0, 0, 1});
          Tweens::Scale(blob->rectTransform(), 1.f, 0.2f).SetEase(Ease::OutBack).SetLink(&blob->object());
          Sonido("burbujas", 0.4f);
          e->pasta[i] = blob;
        }
        e->barrita(static_cast<float>(e->pasta.size()) / 9);
        // Nine of the twelve are enough, but a movement that touches two teeth at once can leave
        // ten; step 5 therefore takes its total from the map.
        if (e->pasta.size() >= 9) Guardar(e->herramienta, siguiente(4));
      };
      break;
    }
    case 4: {
      h = SacarHerramienta(j, "cepillo-dientes", 250, {60, -90});
      h->alFrotar = [this, w, siguiente](Vec2 p, float dist) {
        auto e = w.lock();
        RectTransform* jj = e ? RectDe(e->j) : nullptr;
        if (!jj) return;
        bool toco = false;
        for (int i = 0; i < 12; ++i) {
          Image* t = e->dientes[static_cast<std::size_t>(i)].Get();
          if (!t || (CentroEnJ(*jj, t->rectTransform()) - p).Length() >= 85) continue;
          toco = true;
          float& l = e->limpio[static_cast<std::size_t>(i)];
          // Cleaning depends on the distance brushed, not on time: 70 units over a tooth add 0.2,
          // and 350 make it white. Teeth without paste are cleaned as well.
          l = std::min(1.f, l + dist / 350);
          t->SetColor(Mezcla(Sucio, platform::Color::White(), l));
          if (auto m = e->manchas.find(i); m != e->manchas.end())
            if (Image* mi = m->second.Get()) mi->SetAlpha(1 - l);
          if (auto b = e->pasta.find(i); b != e->pasta.end())
            if (Image* bi = b->second.Get()) {
              // The blob may still be popping up from step 3, and that tween would overwrite the
              // scale set here. The foam swells up to 1.8 times as the tooth gets clean.
              Tweens::Kill(&bi->transform(), true);
              bi->rectTransform().SetLocalScale({1 + 0.8f * l, 1 + 0.8f * l, 1});
            }
        }
        // The brushing loop sounds only while the brush both touches a tooth and moves.
        const bool suena = toco && dist > 1;
        Bucle("dentista-limpiar", suena, suena ? 0.7f : 0.8f);
        const float media = std::accumulate(e->limpio.begin(), e->limpio.end(), 0.f) / 12;
        e->barrita(media);
        // With values capped at 1, an average of 0.98 over twelve teeth means a sum of 11.76, so
        // even the dirtiest tooth has reached at least 0.76. The loop below then makes them all
        // fully white.
        if (media < 0.98f) return;
        // Must be stopped here: Guardar marks the tool as no longer held, so lifting the finger
        // afterwards doesn't call alSoltar.
        Bucle("dentista-limpiar", false, 0.8f);
        for (const Ref<Image>& r : e->dientes)
          if (Image* t = r.Get()) t->SetColor(platform::Color::White());
        Feli(e);
        Guardar(e->herramienta, siguiente(5));
      };
      h->alSoltar = [this](Vec2) { Bucle("dentista-limpiar", false, 0.8f); };
      break;
    }
    case 5: {
      // Never below 1, because the gauge divides by it.
      d->total = std::max<int>(1, static_cast<int>(d->pasta.size()));
      d->gota = 0;
      h = SacarHerramienta(j, "vaso-agua", 220, {0, 110});
      // The tool owns these callbacks. A shared pointer to itself inside them would form a cycle,
      // and the tool would never be freed.
      std::weak_ptr<Herramienta> wh = h;
      h->alAgarrar = [wh] {
        auto t = wh.lock();
        if (Image* i = t ? t->img.Get() : nullptr) Tweens::RotateZ(i->rectTransform(), -35, 0.2f).SetLink(&i->object());
      };
      h->alSoltar = [wh](Vec2) {
        auto t = wh.lock();
        if (Image* i = t ? t->img.Get() : nullptr) Tweens::RotateZ(i->rectTransform(), 0, 0.2f).SetLink(&i->object());
      };
      h->alFrotar = [this, w, siguiente](Vec2 p, float dist) {
        auto e = w.lock();
        RectTransform* jj = e ? RectDe(e->j) : nullptr;
        if (!jj) return;
        // The extra 4 counts even an almost still glass. With movements of 10 units the counter
        // goes 14, 28, 42, so the third one lets a drop fall.
        e->gota += dist + 4;
        if (e->gota > 40) {
          e->gota = 0;
          Particula(RectDe(e->capaEfectos), "gota-2", p, 46, {Random::Range(-20.f, 20.f), 220}, 0.45f);
        }
        // Loops over a copy because entries are erased from the real map on the way.
        const auto copia = e->pasta;
        for (const auto& [i, r] : copia) {
          Image* b = r.Get();
          if (!b) {
            e->pasta.erase(i);
            continue;
          }
          if ((CentroEnJ(*jj, b->rectTransform()) - p).Length() >= 120) continue;
          // Removed as soon as the water reaches it, not when the fade ends; otherwise the next
          // movement would rinse the same blob again and the gauge would lag.
          e->pasta.erase(i);
          Object* o = &b->object();
          UiTweens::Fade(*b, 0, 0.3f).SetLink(o).OnComplete([ref = Ref<Object>(o)] { Destruir(ref); });
          Sonido("regadera", 0.4f);
        }
        e->barrita(1 - static_cast<float>(e->pasta.size()) / static_cast<float>(e->total));
        if (e->pasta.empty()) Guardar(e->herramienta, siguiente(6));
      };
      break;
    }
    case 6: {
      d->brillan.clear();
      h = SacarHerramienta(j, "espejito", 260, {0, -60});
      h->alFrotar = [this, w](Vec2 p, float) {
        auto e = w.lock();
        RectTransform* jj = e ? RectDe(e->j) : nullptr;
        if (!jj) return;
        for (int i = 0; i < 12; ++i) {
          Image* t = e->dientes[static_cast<std::size_t>(i)].Get();
          if (!t || e->brillan.contains(i)) continue;
          const Vec2 c = CentroEnJ(*jj, t->rectTransform());
          if ((c - p).Length() >= 90) continue;
          // The set lets a tooth sparkle just once, however often the mirror passes over it. Any
          // ten of the twelve finish the step.
          e->brillan.insert(i);
          Sonido("diente-limpio", 0.6f);
          Particula(RectDe(e->capaEfectos), "destello-2", c + Vec2{20, -20}, 90, {0, -30}, 0.8f, 90);
        }
        e->barrita(static_cast<float>(e->brillan.size()) / 10);
        if (e->brillan.size() < 10) return;
        // No step has this number; it marks the end of the visit while the celebration runs.
        e->paso = 7;
        Celebrar(
            e->herramienta,
            [this, w] {
              if (auto e2 = w.lock()) Feli(e2);
            },
            "dentista");
      };
      break;
    }
    default: return;
  }
  // This is what keeps the tool alive, as its own touch handlers hold it weakly. Storing the new
  // tool also releases the one from the previous step.
  d->herramienta = h;
}

}  // namespace Fenlora::Unicornio
