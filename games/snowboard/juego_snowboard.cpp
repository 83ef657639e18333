// The snowboard game as the frame sees it: its two views, the result panel, and the small helpers
// of the run (placing by the bottom centre, parallax bands, the coin flying to the counter).
#include "games/snowboard/juego_snowboard.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/io/preferences.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "shell/ads/anuncios.h"

namespace Fenlora::Snowboard {

using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;
using platform::Vec3;

void JuegoSnowboard::OnWake() {
  // Seeded from the global generator, so a seeded app (the headless runner's "seed") replays a run.
  generador.Seed(platform::Random::Global().NextU32());
  // The generator must be seeded before the base class wakes, so that nothing started from there
  // can draw from an unseeded one.
  JuegoMaqueta::OnWake();
}

void JuegoSnowboard::Definir() {
  // The names are the keys used elsewhere: VistaInicial() returns "juego", and the retry button
  // goes back to it with Ir("juego").
  Vistas["juego"] = [this](const Juegos::Datos& d) { Jugar(d); };
  Vistas["fin"] = [this](const Juegos::Datos& d) { Fin(d); };
}

// ---- views ----

void JuegoSnowboard::Jugar(const Juegos::Datos&) {
  // Gives up this object's hold on the previous run, so Estado() and Locales() return null until a
  // new one is stored.
  corrida.reset();
  FondoDegradado({Hex("#9FD2FF"), Hex("#E4F2FF"), Hex("#FFFFFF")});
  Correr(Carrera());
}

void JuegoSnowboard::Fin(const Juegos::Datos& d) {
  corrida.reset();
  const int metros = Dato(d, "metros", 0);
  const int copos = Dato(d, "copos", 0);
  const bool nuevo = Dato(d, "nuevo", false);

  FondoDegradado({Hex("#9FD2FF"), Hex("#FFFFFF")});
  Casita();
  RectTransform* j = Juego();

  Image* panel = Panel(j, 591, 900, 980, 1100, platform::Color::White(), 80);
  // The contents are placed in the panel's own box: x 490 is the middle of its 980 width.
  RectTransform* p = &panel->rectTransform();
  // Set for 1.2, well after the panel's opening tween of 0.4 has ended.
  Despues(1.2f, [] { Anuncios::Pausa(); });

  Texto(p, T("¡Te alcanzó la avalancha!", "The avalanche caught you!", "A avalanche te pegou!"), 490, 140, 70,
        std::nullopt, 900);
  Texto(p, std::to_string(metros) + " m", 490, 330, 110, Hex("#3E7CF0"), 1100);
  Pieza(p, "SNOWGAME-moneda", 400, 480, 100, 100, true);
  Texto(p, std::to_string(copos), 540, 480, 80, std::nullopt, 200);
  if (nuevo) Texto(p, T("¡Nuevo récord!", "New record!", "Novo recorde!"), 490, 630, 76, Hex("#FF6B9D"), 1100);
  // The record comes from the preferences and not from d, so a new best must already be stored
  // when this view opens.
  const int record = platform::Preferences::GetInt(ClaveRecord, 0);
  Texto(p, T("Récord", "Record", "Recorde") + ": " + std::to_string(record) + " m", 490, 760, 60, std::nullopt, 1100);

  platform::Button* otra = Boton(p, "", 490, 940, 560, 180, [this] {
    Anuncios::Pausa();
    Ir("juego");
  });
  otra->object().SetName("Reintentar");
  if (auto* img = otra->object().GetComponent<Image>()) img->SetColor(Hex("#9BE7A8"));
  // The button itself has an empty label; 280, 90 is the centre of its 560 by 180 box.
  Texto(platform::RectOf(&otra->object()), T("Reintentar", "Retry", "Tentar de novo"), 280, 90, 66, std::nullopt, 520);
  Latir(&otra->transform());

  // Starts at scale zero and pops open with everything in it. Real time keeps the tween running
  // while game time is stopped, and the link ends it with the panel.
  p->SetLocalScale({0, 0, 1});
  platform::Tweens::Scale(*p, 1.f, 0.4f).SetEase(platform::Ease::OutBack).SetRealTime().SetLink(&panel->object());

  if (nuevo) {
    Sonido("record", 1);
    Confeti(70);
  }
}

// ---- helpers of the run ----

RectTransform* JuegoSnowboard::Abajo(Image* img, float x, float yAbajo, float w, float h) {
  RectTransform& r = img->rectTransform();
  // Anchored to the parent's top left corner, where UI y grows upwards, so the downward world y is
  // negated. With yAbajo 900 and h 200 the image covers world y 700 to 900.
  r.SetAnchors({0, 1}, {0, 1});
  r.SetPivot({0.5f, 0});
  r.SetSizeDelta({w, h});
  r.SetAnchoredPosition({x, -yAbajo});
  return &r;
}

Banda JuegoSnowboard::ArmarBanda(RectTransform* padre, std::string_view nombre, float vel, float y, float alto,
                                 float ancho) {
  Banda b;
  b.vel = vel;
  platform::Sprite s = Arte(nombre);
  auto colocar = [&](Image* img, float x, float w) {
    RectTransform& r = img->rectTransform();
    r.SetPivot({0, 1});
    r.SetAnchors({0, 1}, {0, 1});
    r.SetSizeDelta({w, alto});
    r.SetAnchoredPosition({x, -y});
  };
  // Without usable art the band is one flat strip, tinted by its speed. This also keeps the
  // division by the sprite's height below from meeting a zero.
  if (!s || s.originalSize().y <= 0) {
    Image* img = NuevaImagen(std::string(nombre), padre, {});
    img->SetColor(Hex(vel < 0.3f ? "#C8DCF5" : vel < 1 ? "#A9C8EE" : "#F4F9FF"));
    colocar(img, 0, ancho);
    return b;  // no tiles: it never scrolls
  }
  // The tile keeps the art's proportions: an 800 x 400 sprite at alto 200 gives tiles 400 wide.
  b.w = s.originalSize().x * alto / s.originalSize().y;
  // One tile more than fills ancho, so the band still covers it when shifted left by up to a whole
  // tile. For ancho 1656 and tiles of 400: 5 + 1 = 6.
  const int n = static_cast<int>(std::ceil(ancho / b.w)) + 1;
  for (int i = 0; i < n; ++i) {
    Image* img = NuevaImagen(std::string(nombre), padre, s);
    colocar(img, static_cast<float>(i) * b.w, b.w + 2);  // 2 units of overlap hide the seams
    b.piezas.emplace_back(img);
  }
  return b;
}

void JuegoSnowboard::MonedaAlMarcador(Image* moneda, Image* marcador, platform::Text* numero) {
  RectTransform& r = moneda->rectTransform();
  // Read before the coin is scaled to zero, since at zero scale every local point falls onto the
  // pivot.
  const Vec3 centro = r.TransformPoint({0, r.rect().height / 2, 0});  // pivoted at its bottom centre
  // Ends the coin's own tweens first, or one of them could scale it up again after it is hidden.
  platform::Tweens::Kill(&moneda->transform());
  r.SetLocalScale({0, 0, 0});
  RectTransform* escena = Escena();
  // Without a scene or a counter the coin just disappears, with no flight.
  if (!escena || !marcador) return;

  Image* copia = NuevaImagen("MonedaVolando", escena, moneda->sprite());
  copia->SetPreserveAspect(true);
  copia->SetRaycastTarget(false);
  RectTransform& cr = copia->rectTransform();
  cr.SetPivot({0.5f, 0.5f});
  cr.SetSizeDelta({90, 90});
  cr.SetPosition(centro);

  // The jump is measured in world space, so the 160 canvas units are scaled: at a scale of 0.5 it
  // rises 80.
  const float salto = 160 * escena->lossyScale().y;
  platform::Sequence seq = platform::Tweens::NewSequence();
  seq.Append(platform::Tweens::Scale(cr, 1.6f, 0.1f).SetEase(platform::Ease::OutQuad));
  // Starts after the 0.1 pop; the two joined tweens run alongside it, so the copy shrinks and
  // turns once during the flight, 0.55 in all.
  seq.Append(platform::Tweens::JumpWorld(cr, marcador->transform().position(), salto, 1, 0.45f)
                 .SetEase(platform::Ease::InQuad));
  seq.Join(platform::Tweens::Scale(cr, 1.f, 0.45f));
  seq.Join(platform::Tweens::RotateZ(cr, 360, 0.45f));
  seq.SetRealTime().SetLink(&copia->object());
  // Held through Refs and checked on arrival, because the view may have been torn down during the
  // flight.
  seq.OnComplete([c = platform::Ref<Object>(&copia->object()), m = platform::Ref<Image>(marcador),
                  t = platform::Ref<platform::Text>(numero)] {
    if (Object* o = c.Get()) Object::Destroy(o);
    auto golpe = [](platform::Transform& tr, float fuerza) {
      // Clears a punch left from an earlier coin, so two never work on the same scale at once.
      platform::Tweens::Kill(&tr, true);
      platform::Tweens::PunchScale(tr, {fuerza, fuerza, fuerza}, 0.3f, {.vibrato = 6, .elasticity = 1})
          .SetRealTime()
          .SetLink(&tr.object());
    };
    if (Image* i = m.Get()) golpe(i->transform(), 0.45f);
    if (platform::Text* n = t.Get()) golpe(n->transform(), 0.3f);
  });
}

}  // namespace Fenlora::Snowboard
