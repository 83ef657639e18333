// The celebration after the third step (which saves the finished doll), the gallery of saved
// dolls with its card for a new one, and the viewer of one saved doll with its delete button.
#include <memory>

#include "games/dressup/juego_vestir.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tweens.h"
#include "shell/ads/anuncios.h"
#include "shell/ui/ventana_borrar.h"

namespace Fenlora::Vestir {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;
namespace Tw = platform::UiTweens;

namespace {

// Converts 0 to 255 channels into the 0 to 1 fractions that Color holds, with alpha fixed at 1:
// 0xA8 is 168, so it becomes about 0.66.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }
constexpr Color ContornoLetrero = Rgb(0xA8, 0x2E, 0x6A);
constexpr Color ContornoPastilla = Rgb(0x4A, 0x22, 0x80);

// Scales r from 0 to 1 with an overshoot, tied to it.
platform::Tween Crecer(RectTransform& r, float segundos, float espera = 0) {
  // Set at once and not by the tween, so the element stays hidden while espera runs instead of
  // showing at full size first.
  r.SetLocalScale({0, 0, 1});
  return platform::Tweens::Scale(r, 1, segundos)
      .SetDelay(espera)
      .SetEase(platform::Ease::OutBack)
      .SetRealTime()
      .SetLink(&r.object());
}

}  // namespace

// ---- texts and the pill button ----

platform::Text* JuegoVestir::Letrero(RectTransform* padre, std::string_view texto, float x, float y, float tamano,
                                     float ancho) {
  platform::Text* t = Texto(padre, texto, x, y, tamano, Color::White(), ancho);
  t->SetOutline(0.22f, ContornoLetrero);
  return t;
}

// Builds the button from layers: the button's own image is the white rim, and a coloured panel 24
// units smaller leaves 12 units of rim on each side. For 560 x 170 the fill is 536 x 146 with
// radius 73.
platform::Button* JuegoVestir::Pastilla(RectTransform* padre, std::string_view texto, float x, float y, float w,
                                        float h, Color color, std::function<void()> alTocar) {
  // The shadow is a sibling made before the button, so it lies behind it and keeps its size when
  // the button is scaled.
  Panel(padre, x, y + 12, w, h, {0.3f, 0.1f, 0.35f, 0.35f}, h / 2)->object().SetName("Sombra");
  platform::Button* b = Boton(padre, "", x, y, w, h, std::move(alTocar));
  b->object().SetName("Pastilla");
  auto* img = b->object().GetComponent<Image>();
  Redondo(img, h / 2);
  img->SetColor(Color::White());
  RectTransform* r = &img->rectTransform();
  Panel(r, w / 2, h / 2, w - 24, h - 24, color, (h - 24) / 2);
  Panel(r, w / 2, 0.32f * h, w - 70, 0.22f * h, {1, 1, 1, 0.22f}, 0.11f * h)->object().SetName("Brillo");
  Texto(r, texto, w / 2, h / 2 + 2, 0.42f * h, Color::White(), w - 60)->SetOutline(0.2f, ContornoPastilla);
  return b;
}

// ---- "final" ----

void JuegoVestir::Final(const Juegos::Datos&) {
  // Lets GuardarTerminada save once more: each visit of this view stores at most one doll.
  guardada = false;
  RectTransform* j = Juego();
  // Must be set before Princesa, which finds its parent through Zona() and draws nothing when that
  // is null.
  juego = &j->object();
  Tarima();
  // Draws what puesto holds and sets lugar, which Pecho() needs in the callback below. At full
  // size the chest lands near (589, 621).
  Princesa(false);
  Despues(0.2f, [this] {
    Contenta();
    Corazones(Pecho(), 6, 330);
    SonarFestejo();
  });

  // a bubble with a snowflake floats in from the right and pops
  Image* burbuja = Circulo(j, 1400, 260, 300, {1, 1, 1, 0.45f});
  burbuja->object().SetName("Burbuja");
  RectTransform* b = &burbuja->rectTransform();
  // dentro hangs from the ring and so grows with it at the pop. The snowflake hangs from the
  // bubble itself, so the ring's scaling leaves it alone.
  Image* anillo = Circulo(b, 150, 150, 300, {0.75f, 0.9f, 1, 0.6f});
  anillo->object().SetName("Anillo");
  Image* dentro = Circulo(&anillo->rectTransform(), 150, 150, 270, {1, 1, 1, 0.25f});
  Image* copo = Pieza(b, "MAINSCENE-copo", 150, 150, 200, 218);
  Despues(0.9f, [this] { SonarAparece(); });

  platform::Sequence s = platform::Tweens::NewSequence();
  // Anchored y points up while design y points down, so -480 here is the same height as the 480
  // given to Destellos.
  s.Append(Tw::MoveAnchored(*b, {960, -480}, 1.1f).SetEase(platform::Ease::OutSine));
  // Four yoyo loops of 0.28 s last 1.12 s, about as long as the flight. The even count brings the
  // bubble back to its round shape before it pops.
  s.Join(platform::Tweens::Scale(*b, platform::Vec3{1.06f, 0.94f, 1}, 0.28f).SetLoops(4, platform::LoopKind::Yoyo));
  s.AppendCallback([this] {
    Sonar("accesorio", 1);
    Destellos({960, 480}, 220);
  });
  s.Append(Tw::Fade(*anillo, 0, 0.25f));
  s.Join(Tw::Fade(*burbuja, 0, 0.25f));
  s.Join(platform::Tweens::Scale(anillo->rectTransform(), 1.4f, 0.25f));
  s.Join(Tw::Fade(*dentro, 0, 0.25f));
  // The hover loops without end, so it starts as a tween of its own rather than as a step of the
  // sequence. The three circles fade and the snowflake does not.
  s.AppendCallback([c = platform::Ref<Image>(copo)] {
    Image* img = c.Get();
    if (!img) return;
    RectTransform& r = img->rectTransform();
    Tw::MoveAnchoredY(r, r.anchoredPosition().y + 25, 0.9f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopKind::Yoyo)
        .SetRealTime()
        .SetLink(&img->object());
  });
  // With the 0.9 s delay the pop comes about 2 s into the view and the circles are gone before
  // Mensaje at 2.4 s. The link ends the sequence with the bubble, since its callbacks use this.
  s.SetDelay(0.9f).SetRealTime().SetLink(&burbuja->object());

  Despues(2.4f, [this] { Mensaje(); });
}

// Runs from a delayed call, so the view's rectangle is looked up again and may be gone.
void JuegoVestir::Mensaje() {
  RectTransform* j = Zona();
  if (!j) return;
  RectTransform* c = Nuevo("Cartel");
  Colocar(c, j, 591, 1690, 900, 240);
  Panel(c, 450, 134, 900, 230, Hex("#B8336A"), 115)->object().SetName("Sombra");
  // The white panel is 36 units larger than the pink one in both directions, which leaves a rim of
  // 18 all round.
  Panel(c, 450, 120, 900, 230, Color::White(), 115);
  Panel(c, 450, 120, 864, 194, Hex("#FF6FA8"), 97);
  Panel(c, 450, 82, 800, 70, {1, 1, 1, 0.22f}, 35)->object().SetName("Brillo");
  Letrero(c, T("¡Increíble!", "Awesome!", "Incrível!"), 450, 122, 118, 820);
  Crecer(*c, 0.55f).OnComplete([r = platform::Ref<Object>(&c->object())] {
    Object* o = r.Get();
    if (!o) return;
    // Starts the swing at -2 degrees so that the yoyo to 2 rocks evenly about upright.
    o->transform().SetLocalEulerAngles({0, 0, -2});
    platform::Tweens::RotateZ(o->transform(), 2, 1.2f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopKind::Yoyo)
        .SetRealTime()
        .SetLink(o);
  });
  Sonar("corazon-final", 1);
  Confeti(60);
  Despues(0.3f, [this] {
    Destellos({200, 1640}, 160);
    Destellos({982, 1640}, 160);
  });

  // Continue, by the button or by itself 10 s later: the first call wins.
  auto hecho = std::make_shared<bool>(false);
  auto continuar = [this, hecho] {
    if (*hecho) return;
    *hecho = true;
    // Has to come before the fade, whose callback clears puesto, the doll being saved. It also
    // means the gallery already finds the new doll in the list.
    GuardarTerminada();
    Fundido([this] {
      puesto.clear();
      paso = 0;
      cat = 0;
      Anuncios::Pausa();
      Ir("galeria");
    });
  };
  Despues(0.9f, [this, continuar] {
    RectTransform* z = Zona();
    if (!z) return;
    platform::Button* b =
        Pastilla(z, T("Continuar", "Continue", "Continuar"), 591, 1960, 560, 170, Hex("#7C4DD8"), continuar);
    Crecer(b->object().GetComponent<Image>()->rectTransform(), 0.4f)
        .OnComplete([r = platform::Ref<Object>(&b->object())] {
          // The pulse waits for the growth to end, so the two do not overlap on the same
          // transform.
          if (Object* o = r.Get()) Latir(&o->transform());
        });
    Despues(10, continuar);
  });
}

// ---- "galeria" ----

void JuegoVestir::Galeria(const Juegos::Datos&) {
  Casita();
  RectTransform* j = Juego();
  juego = &j->object();
  // A card's index is its position in this list. "ver" receives that index and reads the list
  // again.
  const std::vector<Ropa> munecas = Guardadas();
  const int n = static_cast<int>(munecas.size());
  Letrero(j, T("Mis muñecas", "My dolls", "Minhas bonecas"), 591, 95, 100, 900);
  for (int i = 0; i < MaxMunecas; ++i) {
    // Three columns 370 apart and rows 530 apart: i = 5 is column 2, row 1, so the centre is (961,
    // 990).
    const float x = static_cast<float>(i % 3 - 1) * 370 + 591;
    const int fila = i / 3;
    const float y = static_cast<float>(fila) * 530 + 460;
    RectTransform* hueco = nullptr;
    // The n dolls come first and the new card takes the next slot. With n = 4 the card is slot 4
    // and slots 5 to 8 are empty; with nine dolls i never reaches n, so there is no new card.
    if (i <= n) {
      Panel(j, x, y + 12, 340, 500, {0.45f, 0.15f, 0.4f, 0.25f}, 50)->object().SetName("Sombra");
      std::function<void()> tocar;
      if (i < n) {
        tocar = [this, i] { Fundido([this, i] { Ir("ver", D("i", i)); }); };
      } else {
        tocar = [this] {
          Fundido([this] {
            // A new doll starts bare, at the first step and first tab; this happens under the
            // veil, before the view changes.
            puesto.clear();
            paso = 0;
            cat = 0;
            Ir("paso");
          });
        };
      }
      platform::Button* b = Boton(j, "", x, y, 340, 500, std::move(tocar));
      auto* img = b->object().GetComponent<Image>();
      Redondo(img, 50);
      hueco = &img->rectTransform();
      if (i < n) {
        b->object().SetName("Tarjeta");
        img->SetColor(Hex("#FFF4FA"));
        Panel(hueco, 170, 250, 316, 476, Hex("#FBE3F0"), 40);
        Panel(hueco, 170, 450, 220, 34, Hex("#E6D3FF"), 17)->object().SetName("Tarima");
        // Top 34 plus height 430 puts the feet at 464, within the stand, which spans 433 to 467.
        Muneca(hueco, 170, 34, 430, munecas[static_cast<std::size_t>(i)]);
      } else {
        b->object().SetName("Nueva");
        img->SetColor({1, 1, 1, 0.55f});
        Image* disco = Circulo(hueco, 170, 250, 200, Hex("#7C4DD8"));
        Letrero(&disco->rectTransform(), "+", 100, 92, 170, 200);
        Latir(&disco->transform());
      }
    } else {
      Image* vacio = Panel(j, x, y, 340, 500, {1, 1, 1, 0.22f}, 50);
      vacio->object().SetName("Hueco");
      hueco = &vacio->rectTransform();
    }
    // Both branches have set hueco by now. The delays run from 0.05 s for the first slot to 0.45 s
    // for the ninth.
    Crecer(*hueco, 0.35f, static_cast<float>(i) * 0.05f + 0.05f);
  }
}

// ---- "ver" ----

void JuegoVestir::Ver(const Juegos::Datos& d) {
  const int i = Dato(d, "i", 0);
  const std::vector<Ropa> munecas = Guardadas();
  // The index is checked against the list as stored now; one that no longer fits leads back to the
  // gallery before anything is built.
  if (i < 0 || i >= static_cast<int>(munecas.size())) {
    Ir("galeria");
    return;
  }
  Regresar([this] {
    // Ignores the back button while a fade is running, so a second change of view cannot be
    // started on top of it.
    if (Velado()) return;
    Fundido([this] { Ir("galeria"); });
  });
  RectTransform* j = Juego();
  juego = &j->object();
  Tarima();
  // Lent to Princesa, which takes the garments from puesto and draws them at once. After the
  // clearing below, another RehacerCapas here would draw the bare body.
  puesto = munecas[static_cast<std::size_t>(i)];
  Princesa(false);
  puesto.clear();  // the view only shows the saved doll
  Despues(0.3f, [this] {
    Contenta();
    Destellos(Pecho(), 380);
    SonarAparece();
  });

  // Made without a handler; the listener is added further down.
  platform::Button* b = Boton(j, "", 591, 1800, 260, 260, nullptr);
  b->object().SetName("Borrar");
  auto* img = b->object().GetComponent<Image>();
  if (platform::Sprite icono = UI::VentanaBorrar::Icono()) {
    img->SetSprite(icono);
    img->SetType(Image::Type::Simple);
    img->SetPreserveAspect(true);
  }
  b->onClick().AddListener([this, i] {
    RectTransform* z = Zona();
    if (!z) return;
    // The window's answer comes later, so the callback holds a Ref and checks it instead of
    // relying on this.
    UI::VentanaBorrar::Abrir(z, [yo = platform::Ref<JuegoVestir>(this), i] {
      JuegoVestir* v = yo.Get();
      if (!v) return;
      // Deleted before the fade, so the Guardadas() call in the middle of it already sees the
      // shorter list.
      Borrar(i);
      v->Fundido([yo] {
        JuegoVestir* v = yo.Get();
        if (!v) return;
        // Same choice as VistaInicial: with no doll left there is no gallery to show, and dressing
        // starts afresh.
        if (Guardadas().empty()) {
          v->puesto.clear();
          v->paso = 0;
          v->cat = 0;
          v->Ir("paso");
        } else {
          v->Ir("galeria");
        }
      });
    });
  });
}

}  // namespace Fenlora::Vestir
