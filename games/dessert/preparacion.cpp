// The preparation steps: the base, the fruit, the machine, the mould and the freezer.
#include <algorithm>
#include <cmath>
#include <memory>

#include "games/dessert/ayudas.h"
#include "games/dessert/juego_helado.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tweens.h"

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

// Positions are canvas units with y growing downward. boca is a fraction of the drawn size, scaled
// by Tam when poured, so a spout at -0.5 sits half a height above the centre. The string_views
// point at literals, so the copies captured by tap handlers stay valid.
struct Ingrediente {
  std::string_view nombre;
  float x, y, f;
  Vec2 boca;
  float giro;
  std::string_view color;
};
constexpr std::array<Ingrediente, 3> Ingredientes = {{
    {"azucar", 230, 1770, 0.6f, {0, -0.48f}, 115, "#FFFFFF"},
    {"leche", 591, 1730, 0.6f, {0.15f, -0.5f}, 115, "#FFFFFF"},
    {"crema", 955, 1780, 0.6f, {0, -0.35f}, 120, "#FFF6E0"},
}};

// One row ties a whole fruit to its cut piece and its bowl. x serves twice: the fruit waits at
// that column at the top, and its full bowl later appears in the same column below.
struct FrutaTabla {
  std::string_view fruta, pieza, tazon;
  float x, f;
};
constexpr std::array<FrutaTabla, 3> Frutas = {{
    {"fresa", "rebanada-fresa", "tazon-fresa", 220, 0.6f},
    {"platano", "rebanada-platano", "tazon-platano", 591, 0.5f},
    {"chocolate", "trozo-chocolate", "tazon-chocolate", 962, 0.45f},
}};

// sabor does double duty: it is appended to "tazon-" to find the picture, and it is the value
// stored as the chosen flavor.
struct Tazon {
  std::string_view sabor;
  float x, y, f;
};
constexpr std::array<Tazon, 4> TazonesMaquina = {{
    {"vainilla", 220, 1620, 0.8f},
    {"fresa", 962, 1620, 0.6f},
    {"chocolate", 220, 1920, 0.6f},
    {"platano", 962, 1920, 0.6f},
}};

struct EnCongelador {
  std::string_view sabor;
  int columna, piso;
};
// Column 2 of floor 2 is left out on purpose: Congelador keeps that cell free for the player's own
// tub, so an entry there would overlap it.
constexpr std::array<EnCongelador, 5> Guardados = {
    {{"menta", 0, 0}, {"vainilla", 1, 0}, {"chocolate", 2, 1}, {"fresa", 0, 2}, {"platano", 1, 2}}};

// Works on a copy, so the caller's color keeps its alpha. Used where the tint changes but
// transparency has to be set or kept separately.
Color Alfa(Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

// ---- the machine ----

Maquina JuegoHelado::ArmarMaquina(RectTransform* cam, float x, float y, float f, Color colorMezcla) {
  // Shared by the "maquina" and "molde" steps. Child positions are fractions of the drawn body
  // measured from its top left corner, so the machine keeps its proportions at whatever scale f is
  // given.
  Maquina m;
  Image* cuerpo = Arte(cam, "maquina", x, y, f);
  const Vec2 t = Tam(cuerpo);
  const float a = t.x, h = t.y;
  RectTransform* c = &cuerpo->rectTransform();
  Image* mezcla = Panel(c, 0.49f * a, 0.26f * h, 0.62f * a, 0.25f * h, colorMezcla, 0.12f * h);
  mezcla->object().SetName("Mezcla");
  const float cw = 0.55f * a, cd = cw * 282 / 266;
  // The offsets are 0.5 - 0.12 and 0.5 - 0.15, which puts the point (0.12, 0.15) of the crank on
  // the centre of the mix. The next line makes that point the pivot, so changing one pair of
  // numbers means changing the other.
  Image* man = Pieza(c, "HELADOGAME-manivela", 0.49f * a + 0.38f * cw, 0.26f * h - 0.35f * cd, cw, cd, true);
  Pivote(&man->rectTransform(), {0.12f, 0.15f});
  m.cuerpo = cuerpo;
  m.mezcla = mezcla;
  m.manivela = man;
  return m;
}

// ---- "base" ----

void JuegoHelado::Base(const Juegos::Datos&) {
  // The handlers and the Mezclar coroutine share this state through shared_ptr. Each handler keeps
  // the object it was created with, even if the step is entered again and the member is replaced.
  auto e = std::make_shared<EstadoBase>();
  base = e;
  RectTransform* cam = Marco("fondo-heladeria");
  Image* tazon = Arte(cam, "tazon", 591, 1150, 1.1f);
  e->ts = Tam(tazon);
  // Canvas height of the liquid, one tenth below the bowl's top edge. With ts.y = 500 it is 1150 -
  // 250 + 50 = 950. It must match the 0.1 used for the panel below, because pours and splashes aim
  // at it.
  e->borde = 1150 - 0.5f * e->ts.y + 0.1f * e->ts.y;
  Image* liquido = Panel(&tazon->rectTransform(), 0.5f * e->ts.x, 0.1f * e->ts.y, 0.84f * e->ts.x, 0.12f * e->ts.y,
                         Color::White(), 0.06f * e->ts.y);
  liquido->object().SetName("Liquido");
  // The liquid starts invisible and at 60% size; the first ingredient fades it in.
  liquido->SetColor({1, 1, 1, 0});
  liquido->rectTransform().SetLocalScale({0.6f, 0.6f, 1});
  e->liquido = liquido;

  for (const Ingrediente& ing : Ingredientes) {
    Image* img = Arte(cam, ing.nombre, ing.x, ing.y, ing.f);
    Latir(&img->transform());
    Juegos::Toque* t = Tocable(img);
    // yo is a Ref, so an image destroyed in the meantime reads as null. ocupado lets one pour run
    // at a time, and an ingredient whose raycasts are off is refused.
    t->alApretar = [this, e, cam, yo = Ref<Image>(img), ing](platform::PointerEventData&) {
      Image* i = yo.Get();
      if (!i || e->ocupado || !i->raycastTarget()) return;
      e->ocupado = true;
      const Vec2 tam = Tam(i);
      Verter(
          cam, i, Vec2::Scale(ing.boca, tam), ing.giro, {591, e->borde}, 330, Hex(ing.color), 1.2f,
          std::string(ing.nombre),
          [e] {
            // Each ingredient widens the liquid by a third of the missing 0.4: the scale goes to
            // about 0.73, then 0.87, then 1.
            ++e->echados;
            if (Image* l = e->liquido.Get()) {
              UiTweens::Fade(*l, 1, 0.6f).SetLink(&l->object());
              const float s = 0.6f + 0.4f * static_cast<float>(e->echados) / 3;
              Tweens::Scale(l->rectTransform(), Vec3{s, s, 1}, 1.2f).SetLink(&l->object());
            }
          },
          [this, e, cam] {
            e->ocupado = false;
            // This test relies on the other callback having already counted the ingredient. The
            // bat check keeps a second mixer, and with it a second Mezclar, from being started.
            if (e->echados < 3 || e->bat.Get()) return;
            // The mixer comes down once the three ingredients are in.
            Image* bat = Arte(cam, "batidora", 620, -500, 1);
            e->bat = bat;
            const float h = Tam(bat).y;
            // Half the height is subtracted because positions refer to the centre: the lower end
            // of the mixer stops 50 units below the liquid line.
            UiTweens::MoveAnchored(bat->rectTransform(), A({620, e->borde + 50 - h / 2}), 0.6f)
                .SetEase(platform::Ease::OutBack)
                .SetLink(&bat->object())
                .OnComplete([e] {
                  Image* b = e->bat.Get();
                  // The player may press while the mixer is still coming down. The pulse starts
                  // only if that has not happened, otherwise it would disturb the stirring.
                  if (b && !e->apretado && !e->mezclando) Latir(&b->transform());
                });
            // Zooms in on the bowl; Mezclar returns the scale to 1 when the mixing ends.
            Tweens::Scale(*cam, 1.22f, 0.6f).SetEase(platform::Ease::InOutSine).SetLink(&cam->object());
            e->prog = Progreso(cam, 591, 1150 + 0.5f * e->ts.y + 60, 480);
            e->prog(0);
            Juegos::Toque* tb = Tocable(bat);
            tb->alApretar = [e](platform::PointerEventData&) {
              if (e->batido >= 1) return;
              e->apretado = true;
              if (Image* b = e->bat.Get()) {
                // Killing the pulse leaves the scale wherever it was, so it is set back to 1 by
                // hand.
                Tweens::Kill(&b->transform());
                b->rectTransform().SetLocalScale({1, 1, 1});
              }
            };
            tb->alSoltar = [e](platform::PointerEventData&) { e->apretado = false; };
            // Started after bat and prog are stored, since the coroutine reads both from the
            // shared state.
            Correr(Mezclar());
          },
          true);
    };
  }
}

// Adds up the time held until batido reaches 1, at 0.35 per second, so roughly 2.9 seconds of
// stirring. Letting go pauses without losing progress. The local shared_ptr keeps the state alive
// across the suspensions.
platform::Routine JuegoHelado::Mezclar() {
  std::shared_ptr<EstadoBase> e = base;
  const Color crema = Hex("#FFF3D6");
  while (e->batido < 1) {
    // Waiting comes first so that the continue below still gives up the frame; otherwise an idle
    // mixer would spin here forever.
    co_await platform::NextFrame{};
    const float dt = platform::Time::DeltaTime();
    // A mouse button or a finger held anywhere counts, not only on the mixer, so stirring goes on
    // when the finger slides off it.
    const bool mezcla = e->apretado || platform::Input::MouseHeld() || platform::Input::TouchCount() > 0;
    Image* bat = e->bat.Get();
    Image* liq = e->liquido.Get();
    if (mezcla && !e->mezclando) {
      // Set before the kill so that a completion callback running at that moment would find it
      // true and not start the pulse.
      e->mezclando = true;
      if (bat) {
        Tweens::Kill(&bat->transform(), true);
        bat->rectTransform().SetLocalScale({1, 1, 1});
      }
    }
    // Called every frame with the current state so the loop follows the hold. The last pass leaves
    // it on, hence the explicit stop after the loop.
    Bucle("batidora", mezcla, 0.8f);
    if (!mezcla) continue;
    e->batido += 0.35f * dt;
    const auto T = static_cast<float>(platform::Time::GameTime());
    if (bat) bat->rectTransform().SetLocalEulerAngles({0, 0, 4 * std::sin(40 * T)});
    if (liq) {
      // Width and height change in opposite directions by up to 4%, which makes the liquid wobble
      // without seeming to grow.
      const float s = 0.04f * std::sin(25 * T);
      liq->rectTransform().SetLocalScale({1 + s, 1 - s, 1});
      // The final step can push batido slightly past 1, so it is clamped. The current alpha is
      // carried over so that a fade still running is not overwritten.
      liq->SetColor(Alfa(Color::Lerp(Color::White(), crema, std::clamp(e->batido, 0.f, 1.f)), liq->color().a));
    }
    if (e->prog) e->prog(e->batido);
    e->gotaT += dt;
    // The remainder is carried over, so the drop rate does not depend on the frame rate: a 0.2
    // second frame from zero gives two drops and leaves 0.06.
    while (e->gotaT >= 0.07f) {
      e->gotaT -= 0.07f;
      if (RectTransform* cam = Camara())
        Gota(cam, {591 + platform::Random::Range(-160.f, 160.f), e->borde},
             liq ? Alfa(liq->color(), 1) : Color::White());
    }
  }
  Bucle("batidora", false, 0.8f);
  // The wobble may stop at any phase, so liquid and mixer are put back to neutral before the mixer
  // leaves upward.
  if (Image* liq = e->liquido.Get()) liq->rectTransform().SetLocalScale({1, 1, 1});
  if (Image* bat = e->bat.Get()) {
    bat->rectTransform().SetLocalEulerAngles({0, 0, 0});
    UiTweens::MoveAnchored(bat->rectTransform(), A({620, -600}), 0.5f)
        .SetEase(platform::Ease::InBack)
        .SetLink(&bat->object());
  }
  if (RectTransform* cam = Camara()) Tweens::Scale(*cam, 1.f, 0.5f).SetLink(&cam->object());
  if (listo) listo();
}

// ---- "fruta" ----

void JuegoHelado::Fruta(const Juegos::Datos&) {
  // The player drops a fruit on the board, four calls to Cortar slice it, and FrutaLista moves the
  // pieces to a bowl and frees the board for the next fruit.
  auto e = std::make_shared<EstadoFruta>();
  fruta = e;
  RectTransform* cam = Marco("fondo-mesa");
  Image* tabla = Arte(cam, "tabla", 591, 1150, 1.3f);
  Tocable(tabla)->alApretar = [this](platform::PointerEventData&) { Cortar(); };
  Image* cuchillo = Arte(cam, "cortador", 1020, 1150, 1.1f);
  cuchillo->rectTransform().SetLocalEulerAngles({0, 0, -8});
  e->descanso = {1020, 1150};
  e->cuchillo = cuchillo;
  Tocable(cuchillo)->alApretar = [this](platform::PointerEventData&) { Cortar(); };
  // Hidden until a fruit lies on the board. Board and knife both lead to Cortar, which ignores
  // taps while there is nothing to cut.
  cuchillo->object().SetActive(false);

  for (std::size_t i = 0; i < Frutas.size(); ++i) {
    const FrutaTabla& f = Frutas[i];
    Image* img = Arte(cam, f.fruta, f.x, 470, f.f);
    // A horizontal fill lets Cortar hide the fruit slice by slice by lowering the amount, without
    // a picture for each stage.
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillOrigin(0);
    img->SetFillAmount(1);
    img->SetPreserveAspect(true);
    e->frutas.emplace_back(img);
    Arrastrable(cam, img, [this, e, yo = Ref<Image>(img), i](Vec2 p) {
      Image* fr = yo.Get();
      // Accepts a drop with x from 111 to 1071 and y from 830 to 1470, and only while the board is
      // empty. Returning false refuses it.
      if (!fr || e->enTabla.Get() || std::abs(p.x - 591) > 480 || std::abs(p.y - 1150) > 320) return false;
      e->enTabla = fr;
      e->cual = static_cast<int>(i);
      e->cortes = 0;
      // Once placed, the fruit no longer takes input, so it cannot be dragged off while it is
      // being cut.
      fr->SetRaycastTarget(false);
      // Cortar computes its cut positions from this same centre, x = 540, so the two must change
      // together.
      UiTweens::MoveAnchored(fr->rectTransform(), A({540, 1150}), 0.25f)
          .SetEase(platform::Ease::OutBack)
          .SetLink(&fr->object());
      Sonido("elegir-cono");
      if (Image* k = e->cuchillo.Get()) {
        k->object().SetActive(true);
        RectTransform& kr = k->rectTransform();
        Tweens::Kill(&kr);
        kr.SetAnchoredPosition(A(e->descanso));
        kr.SetLocalScale({0, 0, 1});
        Tweens::Scale(kr, 1.f, 0.3f).SetEase(platform::Ease::OutBack).SetLink(&k->object()).OnComplete([e] {
          Image* kk = e->cuchillo.Get();
          // A quick player may already be cutting when the knife finishes growing; the pulse is
          // then skipped.
          if (kk && !e->cortando && e->cortes == 0) Latir(&kk->transform());
        });
      }
      return true;
    });
  }
}

void JuegoHelado::Cortar() {
  std::shared_ptr<EstadoFruta> e = fruta;
  if (!e) return;
  Image* fr = e->enTabla.Get();
  Image* k = e->cuchillo.Get();
  // cortando blocks taps during a stroke, and the cut limit blocks them between the fourth cut and
  // the moment FrutaLista clears the board.
  if (!fr || !k || e->cortando || e->cortes > 3) return;
  e->cortando = true;
  RectTransform& kr = k->rectTransform();
  Tweens::Kill(&kr);
  kr.SetLocalScale({1, 1, 1});
  const float w = Tam(fr).x;
  // Cuts advance from right to left in quarters. For a fruit 400 wide they fall at 640, 540, 440
  // and finally 340, its left edge.
  const float x = 540 + w * (0.5f - static_cast<float>(e->cortes + 1) / 4);
  const float yk = 1150 + 0.2f * Tam(k).y;
  platform::Sequence seq = Tweens::NewSequence();
  seq.Append(UiTweens::MoveAnchored(kr, A({x, yk - 140}), 0.15f).SetEase(platform::Ease::OutQuad));
  seq.Append(UiTweens::MoveAnchored(kr, A({x, yk}), 0.1f).SetEase(platform::Ease::InQuad));
  // Runs when the blade lands, so fruit and camera are looked up again. If either is gone the cut
  // is not counted, but the sequence still returns the knife and clears cortando.
  seq.AppendCallback([this, e, x] {
    Image* f = e->enTabla.Get();
    RectTransform* cam = Camara();
    if (!f || !cam) return;
    Sonido("cortar-fruta");
    ++e->cortes;
    // The visible part goes 0.75, 0.5, 0.25, 0, in step with the cut positions.
    f->SetFillAmount(1 - static_cast<float>(e->cortes) / 4);
    const std::string_view pieza = Frutas[static_cast<std::size_t>(e->cual)].pieza;
    // Two pieces per cut, landing 40 to 70 and 100 to 130 units right of the blade, on the side
    // already cut. A full fruit leaves eight.
    for (float a : {0.f, 60.f}) {
      Image* p = Arte(cam, pieza, x + 40 + a + platform::Random::Range(0.f, 30.f),
                      1150 + platform::Random::Range(-90.f, 90.f), 0.32f);
      p->object().SetName("Pedazo");
      RectTransform& pr = p->rectTransform();
      pr.SetLocalEulerAngles({0, 0, platform::Random::Range(-30.f, 30.f)});
      pr.SetLocalScale({0, 0, 1});
      Tweens::Scale(pr, 1.f, 0.2f).SetEase(platform::Ease::OutBack).SetLink(&p->object());
      e->pedazos.emplace_back(p);
    }
    Tweens::PunchScale(f->rectTransform(), {-0.06f, 0.05f, 0}, 0.2f, {.vibrato = 4, .elasticity = 1})
        .SetLink(&f->object());
  });
  seq.Append(UiTweens::MoveAnchored(kr, A(e->descanso), 0.2f).SetEase(platform::Ease::OutQuad));
  seq.AppendCallback([this, e] {
    // Released only once the knife is back at rest, so strokes cannot overlap. After the fourth
    // cut the knife stays still and the pieces are gathered shortly after.
    e->cortando = false;
    if (e->cortes < 4) {
      if (Image* kk = e->cuchillo.Get()) Latir(&kk->transform());
    } else {
      Despues(0.35f, [this] { FrutaLista(); });
    }
  });
  // With the knife as target, Tweens::Kill on it reaches the whole sequence, and the link ends it
  // along with the object.
  seq.SetTarget(&kr).SetLink(&k->object());
}

void JuegoHelado::FrutaLista() {
  std::shared_ptr<EstadoFruta> e = fruta;
  RectTransform* cam = Camara();
  // cual indexes Frutas, so a negative value must be refused before the lookup.
  if (!e || !cam || e->cual < 0) return;
  const FrutaTabla& f = Frutas[static_cast<std::size_t>(e->cual)];
  if (Image* k = e->cuchillo.Get()) k->object().SetActive(false);
  if (Image* fr = e->enTabla.Get()) fr->object().SetActive(false);
  Image* tazon = Arte(cam, f.tazon, f.x, 1880, 0.6f);
  tazon->rectTransform().SetLocalScale({0, 0, 1});
  Tweens::Scale(tazon->rectTransform(), 1.f, 0.3f).SetEase(platform::Ease::OutBack).SetLink(&tazon->object());
  for (const Ref<Image>& ref : e->pedazos) {
    Image* p = ref.Get();
    if (!p) continue;
    UiTweens::MoveAnchored(p->rectTransform(), A({f.x, 1840}), 0.4f)
        .SetEase(platform::Ease::InQuad)
        .SetDelay(platform::Random::Range(0.f, 0.15f))
        .SetLink(&p->object())
        .OnComplete(Quitar(&p->object()));
  }
  e->pedazos.clear();
  Sonido("echar-sabor");
  // Emptying this reference is what allows the next fruit to be dropped on the board.
  e->enTabla = {};
  ++e->hechas;
  // An exact comparison, so the step is reported once, after the third fruit. The placed fruits
  // are inactive by then and cannot be used again.
  if (e->hechas == 3)
    Despues(0.5f, [this] {
      if (listo) listo();
    });
}

// ---- "maquina" ----

void JuegoHelado::MaquinaVista(const Juegos::Datos&) {
  // Pouring a bowl sets sabor, then holding the body or the crank drives Manivela. Until cranking
  // starts another bowl may be poured, and the latest flavor wins.
  auto e = std::make_shared<EstadoMaquina>();
  maquina = e;
  RectTransform* cam = Marco("fondo-heladeria");
  e->maq = ArmarMaquina(cam, 591, -600, 1.3f, Hex("#F4F1EA"));
  Image* cuerpo = e->maq.cuerpo.Get();
  e->ms = Tam(cuerpo);
  UiTweens::MoveAnchored(cuerpo->rectTransform(), A({591, 1000}), 0.6f)
      .SetEase(platform::Ease::OutBounce)
      .SetLink(&cuerpo->object());
  // Centre of the mix once the machine rests at y = 1000, not where it is while falling. With ms.y
  // = 800 it is 1000 - 400 + 208 = 808. The 0.26 matches the mix panel in ArmarMaquina.
  e->cae = {591, 1000 - 0.5f * e->ms.y + 0.26f * e->ms.y};

  for (const Tazon& tz : TazonesMaquina) {
    Image* img = Arte(cam, std::string("tazon-") + std::string(tz.sabor), tz.x, tz.y, tz.f);
    e->imgs.emplace_back(img);
    Tocable(img)->alApretar = [this, e, cam, yo = Ref<Image>(img),
                               s = std::string(tz.sabor)](platform::PointerEventData&) {
      Image* i = yo.Get();
      if (!i || e->ocupado || e->girando || !i->raycastTarget()) return;
      e->ocupado = true;
      Verter(
          cam, i, {0, -0.3f * Tam(i).y}, 125, e->cae, 330, ColorDe(s), 1.1f, "echar-sabor",
          [this, e, s] {
            sabor = s;
            if (Image* m = e->maq.mezcla.Get()) UiTweens::Colour(*m, ColorDe(s), 1.1f).SetLink(&m->object());
          },
          [this, e, cam] {
            e->ocupado = false;
            // A later pour only changes the flavor; the progress bar is created once.
            if (e->prog) return;
            e->prog = Progreso(cam, 591, 1000 + 0.5f * e->ms.y + 70, 520);
            e->prog(0);
            if (Image* m = e->maq.manivela.Get()) Latir(&m->transform());
          },
          false);
    };
  }

  auto apretar = [this, e](platform::PointerEventData&) {
    if (!sabor) {
      Toast(T("Primero echa un sabor", "Add a flavor first", "Coloque um sabor primeiro"), 1.6f);
      return;
    }
    if (e->ocupado || e->avance >= 1) return;
    e->apretado = true;
    if (Image* m = e->maq.manivela.Get()) {
      Tweens::Kill(&m->transform());
      m->rectTransform().SetLocalScale({1, 1, 1});
    }
  };
  auto soltar = [e](platform::PointerEventData&) { e->apretado = false; };
  for (Image* i : {cuerpo, e->maq.manivela.Get()}) {
    Juegos::Toque* t = Tocable(i);
    t->alApretar = apretar;
    t->alSoltar = soltar;
  }
  // Runs from the start of the step but idles until there is both a flavor and a press.
  Correr(Manivela());
}

// Advances 0.3 per second while pressed, so about 3.3 seconds in total, and keeps its progress
// when released. Unlike Mezclar, only a press on the machine counts.
platform::Routine JuegoHelado::Manivela() {
  std::shared_ptr<EstadoMaquina> e = maquina;
  while (e->avance < 1) {
    co_await platform::NextFrame{};
    if (!e->apretado || !sabor) continue;
    const float dt = platform::Time::DeltaTime();
    if (!e->girando) {
      // Marks the first turn: from here the bowls refuse taps, so the flavor is fixed, and they
      // slide away to their nearer side. One at x = 220 goes to -380, one at 962 to 1562.
      e->girando = true;
      for (const Ref<Image>& ref : e->imgs)
        if (Image* t = ref.Get()) {
          RectTransform& r = t->rectTransform();
          const Vec2 a = r.anchoredPosition();
          UiTweens::MoveAnchoredX(r, a.x < 591 ? a.x - 600 : a.x + 600, 0.4f).SetLink(&t->object());
        }
    }
    e->avance += 0.3f * dt;
    if (Image* m = e->maq.manivela.Get()) {
      RectTransform& r = m->rectTransform();
      r.SetLocalEulerAngles({0, 0, r.localEulerAngles().z - 300 * dt});
    }
    if (Image* mz = e->maq.mezcla.Get())
      mz->SetColor(Color::Lerp(ColorDe(*sabor), Color::White(), 0.25f * std::clamp(e->avance, 0.f, 1.f)));
    if (e->prog) e->prog(e->avance);
    e->sonidoT += dt;
    // At most one crank sound per frame; the excess time is kept so the rhythm does not drift.
    if (e->sonidoT >= 0.45f) {
      e->sonidoT -= 0.45f;
      Sonido("manivela");
    }
  }
  if (Image* m = e->maq.manivela.Get()) {
    RectTransform& r = m->rectTransform();
    r.SetLocalEulerAngles({0, 0, std::fmod(r.localEulerAngles().z, 360.f)});  // back the short way
    Tweens::RotateZ(r, 0, 0.3f).SetLink(&m->object());
  }
  if (Image* mz = e->maq.mezcla.Get()) Copitos(&mz->rectTransform(), 5);
  if (listo) listo();
}

// ---- "molde" ----

void JuegoHelado::Molde(const Juegos::Datos&) {
  auto e = std::make_shared<EstadoMolde>();
  molde = e;
  RectTransform* cam = Marco("fondo-heladeria");
  // Falls back to vanilla when no flavor was chosen, so that the picture name and the color can
  // still be built. The copy stays fixed for this step.
  e->s = sabor.value_or("vainilla");
  Image* m = Arte(cam, "molde", -500, 1720, 1.3f);
  e->molde = m;
  e->mt = Tam(m);
  // Sizes the filling from the mould's width and keeps its own proportions: a mould 425 wide gets
  // a filling of 464 by 344. Its centre is half its height above the bottom, so both lower edges
  // line up.
  const float wf = e->mt.x * 464 / 425, hf = wf * 344 / 464;
  Image* lleno = Pieza(&m->rectTransform(), "HELADOGAME-sabor-" + e->s, 0.5f * e->mt.x, e->mt.y - hf / 2, wf, hf, true);
  lleno->SetColor(Alfa(lleno->color(), 0));
  e->lleno = lleno;
  UiTweens::MoveAnchored(m->rectTransform(), A({440, 1720}), 0.5f)
      .SetEase(platform::Ease::OutBack)
      .SetLink(&m->object());

  const Color color = ColorDe(e->s);
  e->maq = ArmarMaquina(cam, 700, 850, 1.3f, color);
  Image* cuerpo = e->maq.cuerpo.Get();
  e->ms = Tam(cuerpo);
  Latir(&cuerpo->transform());
  Tocable(cuerpo)->alApretar = [this, e, cam, color](platform::PointerEventData&) {
    Image* c = e->maq.cuerpo.Get();
    if (!c || e->volteada) return;
    // Never cleared in this step, so the machine can be emptied only once.
    e->volteada = true;
    Verter(
        cam, c, {0, -0.24f * e->ms.y}, 80, {440, 1720 - 0.25f * e->mt.y}, 500, color, 1.6f, "vaciar-molde",
        [e] {
          // The mould fills while the machine's mix disappears, both over the same 1.6 seconds
          // that are passed to Verter.
          if (Image* l = e->lleno.Get()) UiTweens::Fade(*l, 1, 1.6f).SetLink(&l->object());
          if (Image* mz = e->maq.mezcla.Get()) UiTweens::Fade(*mz, 0, 1.6f).SetLink(&mz->object());
        },
        [this, e] {
          Image* mo = e->molde.Get();
          if (!mo) return;
          Tweens::PunchScale(mo->rectTransform(), {0.06f, 0.06f, 0}, 0.4f, {.vibrato = 6, .elasticity = 1})
              .SetLink(&mo->object());
          Copitos(&mo->rectTransform(), 5);
          if (listo) listo();
        },
        true);
  };
}

// ---- "congelador" ----

void JuegoHelado::Congelador(const Juegos::Datos&) {
  auto e = std::make_shared<EstadoCongelador>();
  congelador = e;
  RectTransform* cam = Marco("fondo-heladeria");
  Image* abierto = Arte(cam, "congelador-abierto", 485, 1000, 0.95f);
  e->abierto = abierto;
  e->cs = Tam(abierto);
  // The inside of the freezer is derived from the picture's left and top edges, so shelves and
  // tubs follow if its size changes.
  e->izq = 485 - 0.5f * e->cs.x;
  e->arriba = 1000 - 0.5f * e->cs.y;
  e->dentroIzq = e->izq + 0.21f * e->cs.x;
  e->dentroDer = e->izq + 0.97f * e->cs.x;
  e->pisos = {e->arriba + 0.37f * e->cs.y, e->arriba + 0.56f * e->cs.y, e->arriba + 0.76f * e->cs.y};
  // One third of the inner width minus a gap of 16. With cs.x = 1000 the inside is 760 wide and
  // each tub is about 237 by 176.
  e->tw = (e->dentroDer - e->dentroIzq) / 3 - 16;
  e->th = e->tw * 344 / 464;
  // Turns a column and floor into the centre of a tub. Half a column is added to centre it, and
  // its bottom ends 6 units below the shelf line. Both indices must be 0 to 2.
  auto hueco = [e](int c, int f) -> Vec2 {
    return {e->dentroIzq + (static_cast<float>(c) + 0.5f) * (e->dentroDer - e->dentroIzq) / 3,
            e->pisos[static_cast<std::size_t>(f)] - e->th / 2 + 6};
  };
  for (const EnCongelador& g : Guardados) {
    const Vec2 p = hueco(g.columna, g.piso);
    e->adentro.emplace_back(Pieza(cam, "HELADOGAME-sabor-" + std::string(g.sabor), p.x, p.y, e->tw, e->th, true));
  }
  e->libre = hueco(2, 2);
  Image* marca = Panel(cam, e->libre.x, e->libre.y, e->tw, e->th, {1, 1, 1, 0.35f}, 30);
  marca->object().SetName("Hueco");
  UiTweens::Fade(*marca, 0.1f, 0.6f).SetLoops(-1, platform::LoopKind::Yoyo).SetLink(&marca->object());
  e->hueco = marca;

  Image* termo = Arte(cam, "termometro", 1095, 1000, 1);
  e->tm = Tam(termo);
  e->flecha = Arte(cam, "termometro-flecha", 1095 - 0.5f * e->tm.x - 30, 1000 + 0.4f * e->tm.y, 0.8f);

  Image* mio = Arte(cam, "sabor-" + sabor.value_or("vainilla"), 485, 1760, 0.8f);
  e->mio = mio;
  Latir(&mio->transform());
  Arrastrable(cam, mio, [this, e](Vec2 p) {
    Image* t = e->mio.Get();
    // The drop may land anywhere on the freezer, with 80 units to spare above and below. The tub
    // then moves to the free cell by itself.
    if (!t || std::abs(p.x - 485) > 0.5f * e->cs.x || std::abs(p.y - 1000) > 0.5f * e->cs.y + 80) return false;
    t->SetRaycastTarget(false);
    if (Image* h = e->hueco.Get()) Object::Destroy(&h->object());
    e->hueco = {};
    RectTransform& r = t->rectTransform();
    UiTweens::SizeDelta(r, {e->tw, e->th}, 0.35f).SetEase(platform::Ease::OutQuad).SetLink(&t->object());
    UiTweens::MoveAnchored(r, A(e->libre), 0.35f)
        .SetEase(platform::Ease::OutQuad)
        .SetLink(&t->object())
        .OnComplete([this] { CerrarCongelador(); });
    // Joins the stored tubs so that it is tinted with them when the door closes.
    e->adentro.emplace_back(t);
    return true;
  });
}

void JuegoHelado::CerrarCongelador() {
  std::shared_ptr<EstadoCongelador> e = congelador;
  RectTransform* cam = Camara();
  Image* abierto = e ? e->abierto.Get() : nullptr;
  // cerrado doubles as the already closed flag, so a second call does nothing.
  if (!e || !cam || !abierto || e->cerrado.Get()) return;
  Sonido("congelador");
  // Uses the same 0.95 as the open picture, so the two match in scale.
  const Vec2 tam = TamArte("HELADOGAME-congelador", {567, 439}) * (K * 0.95f);
  Image* cerrado = Pieza(cam, "HELADOGAME-congelador", e->izq + 0.19f * e->cs.x + tam.x / 2, e->arriba + tam.y / 2,
                         tam.x, tam.y, true);
  // Takes the open picture's place in the drawing order, so tubs created later stay in front and
  // their cold tint can be seen.
  cerrado->object().SetSiblingIndex(abierto->object().siblingIndex());
  abierto->object().SetActive(false);
  e->cerrado = cerrado;
  for (const Ref<Image>& ref : e->adentro)
    if (Image* t = ref.Get()) UiTweens::Colour(*t, {0.82f, 0.9f, 1, 1}, 0.4f).SetLink(&t->object());
  Tweens::PunchScale(cerrado->rectTransform(), {0.03f, 0.03f, 0}, 0.3f, {.vibrato = 4, .elasticity = 1})
      .SetLink(&cerrado->object());
  Despues(0.5f, [this, e] {
    Sonido("frio");
    // Counted from the cold sound, which itself waits half a second, so the bursts come 0.5, 1.2,
    // 1.9 and 2.6 seconds after closing.
    for (float t : {0.f, 0.7f, 1.4f, 2.1f})
      Despues(t, [this, e] {
        if (Image* c = e->cerrado.Get()) Copitos(&c->rectTransform(), 3);
      });
    Image* f = e->flecha.Get();
    if (!f) return;
    // Anchored y points up, hence the minus sign. The arrow climbs from 0.4 of the thermometer's
    // height below its centre to 0.4 above, and finishing that climb completes the step.
    UiTweens::MoveAnchoredY(f->rectTransform(), -(1000 - 0.4f * e->tm.y), 3)
        .SetEase(platform::Ease::InOutSine)
        .SetLink(&f->object())
        .OnComplete([this, e] {
          if (Image* c = e->cerrado.Get()) Copitos(&c->rectTransform(), 8);
          if (listo) listo();
        });
  });
}

}  // namespace Fenlora::Helados
