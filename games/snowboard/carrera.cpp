// The run: building its world, input, the per-frame step in its fixed order, spawning, collisions,
// the avalanche, power, hints and the end of the run.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/snowboard/juego_snowboard.h"
#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/io/preferences.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tweens.h"

namespace Fenlora::Snowboard {

using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;
using platform::Vec3;

namespace {

// World y grows downward, so gravity is positive and a jump negative. A jump rises about 2300² /
// (2 * 4200) = 630 units, enough for one platform level of 430 but not for two.
constexpr float Gravedad = 4200;
constexpr float Salto = -2300;
constexpr float Planeo = 260;
constexpr float Bajada = 1500;
constexpr float Margen = 5;  // a board line within 5 units above the floor counts as on it
constexpr float GapMaximo = 420;
constexpr float AltoPrincesa = 380, AnchoPrincesa = 330;
constexpr float ParaguasX = 292.24268f;
constexpr float ManoParaguas = 355.f / 905.f;

Image* ImagenDe(const platform::Ref<Image>& r) { return r.Get(); }

bool Impar(float v) { return (static_cast<long long>(std::floor(v)) & 1) != 0; }

void PonerX(Image* img, float x) {
  if (!img) return;
  RectTransform& rt = img->rectTransform();
  rt.SetAnchoredPosition({x, rt.anchoredPosition().y});
}

void Mostrar(Image* img, bool si) {
  if (img && img->enabled() != si) img->SetEnabled(si);
}

// Sets a text only when it changes (the step allocates nothing on a quiet frame).
void Escribir(platform::Text* t, int valor, int& mostrado, bool metros) {
  if (!t || valor == mostrado) return;
  mostrado = valor;
  char buf[32];
  std::snprintf(buf, sizeof buf, metros ? "%d m" : "%d", valor);
  t->SetText(buf);
}

}  // namespace

float JuegoSnowboard::Azar() { return azar ? azar() : generador.Value(); }

void JuegoSnowboard::Sonido(std::string_view nombre, float volumen) {
  if (alSonar) alSonar(nombre, volumen);
  Sonar(nombre, volumen);
}

// ---- the routine ----

platform::Routine JuegoSnowboard::Carrera() {
  co_await platform::NextFrame{};  // the first resume only yields
  auto c = std::make_shared<Corrida>();
  // Must be set before Armar, which takes the touch callbacks' weak handle from it.
  corrida = c;
  Armar(*c);
  while (!c->e.fin) {
    Paso(*c);
    co_await platform::NextFrame{};
  }
  // Reached one frame after the step that set fin, and before the results are read below: it fills
  // in metros and nuevo.
  Terminar(*c);
  co_await platform::WaitSeconds(0.6);  // real time; the world stands still, presses are ignored
  const LocalesCarrera& l = c->l;
  Ir("fin", D("metros", l.metros, "copos", l.copos, "nuevo", l.nuevo));
}

// Builds the scene and sets the start values. World units are view units divided by EscalaMundo,
// with y measured down from the top: a world 2000 high puts the ground at 1600 and the two
// platform levels at 1170 and 740.
void JuegoSnowboard::Armar(Corrida& c) {
  EstadoCarrera& e = c.e;
  LocalesCarrera& l = c.l;
  RectTransform* escena = Escena();
  const float hv = escena->rect().height;
  l.H = hv / EscalaMundo;
  e.Wm = AnchoMundo;
  e.SUELO = 0.8f * l.H;
  e.ALTO = e.SUELO - 430;
  e.ALTO2 = e.ALTO - 430;

  Object* mundoObj = platform::CreateUiObject("Mundo", &escena->object());
  RectTransform& mundo = platform::EnsureRectTransform(*mundoObj);
  mundo.SetPivot({0, 0});
  mundo.SetAnchors({0, 0}, {0, 0});
  mundo.SetSizeDelta({e.Wm, l.H});
  mundo.SetAnchoredPosition({0, 0});
  mundo.SetLocalScale({EscalaMundo, EscalaMundo, 1});
  l.mundo = mundoObj;

  l.bandas.push_back(ArmarBanda(&mundo, "PATINGAME-banda-montanas", 0.15f, e.SUELO - 900, 700, e.Wm));
  l.bandas.push_back(ArmarBanda(&mundo, "PATINGAME-banda-pinos", 0.45f, e.SUELO - 520, 420, e.Wm));
  l.bandas.push_back(ArmarBanda(&mundo, "PATINGAME-banda-suelo", 1.0f, e.SUELO - 60, l.H - e.SUELO + 60, e.Wm));

  e.capaPlats = &Estirado("Plataformas", &mundo)->object();
  e.capaCosas = &Estirado("Cosas", &mundo)->object();

  platform::Sprite sAval = Arte("SNOWGAME-avalancha");
  const float ha = l.H - e.SUELO + 950;
  const float wa = (sAval && sAval.originalSize().y > 0) ? ha * sAval.originalSize().x / sAval.originalSize().y : 900;
  Image* aval = NuevaImagen("Avalancha", &mundo, sAval);
  Abajo(aval, 0, l.H, wa, ha);
  aval->rectTransform().SetPivot({1, 0});  // its bottom-right corner is its reference point
  l.avalancha = aval;

  Image* paraguas = NuevaImagen("Paraguas", &mundo, Arte("SNOWGAME-paraguas"));
  Abajo(paraguas, PX, 0, 300, 284);
  paraguas->SetEnabled(false);
  l.paraguas = paraguas;

  l.sPrincesa = Arte("SNOWGAME-princesa");
  l.sSalta = Arte("SNOWGAME-princesa-saltando");
  Image* princesa = NuevaImagen("Princesa", &mundo, l.sPrincesa);
  Abajo(princesa, PX, e.SUELO, AnchoPrincesa, AltoPrincesa);
  l.princesa = princesa;

  // The counter sits on the view, not in the world, anchored at its top-right corner.
  Image* copoHud = NuevaImagen("MonedaHud", escena, Arte("SNOWGAME-moneda"));
  copoHud->SetPreserveAspect(true);
  Colocar(&copoHud->rectTransform(), escena, 0, 0, 90, 90);
  copoHud->rectTransform().SetAnchors({1, 1}, {1, 1});
  copoHud->rectTransform().SetAnchoredPosition({-330, -360});
  l.copoHud = copoHud;
  platform::Text* hud = Texto(escena, "0", 0, 0, 70, std::nullopt, 300);
  hud->rectTransform().SetAnchors({1, 1}, {1, 1});
  hud->rectTransform().SetAnchoredPosition({-150, -360});
  hud->SetAlignment(platform::TextAlignment::Left());
  l.hud = hud;
  platform::Text* metrosHud = Texto(escena, "0 m", 0, 0, 60, std::nullopt, 300);
  metrosHud->rectTransform().SetAnchors({1, 1}, {1, 1});
  metrosHud->rectTransform().SetAnchoredPosition({-220, -450});
  l.metrosHud = metrosHud;

  l.pista = Texto(escena, "", 621, 0.42f * hv, 72, std::nullopt, 1100);

  Image* toque = NuevaImagen("Toque", escena, {});
  toque->SetColor({1, 1, 1, 0});
  Llenar(&toque->rectTransform());
  Juegos::Toque* relevo = Tocable(toque);
  Casita();  // above the touch layer

  e.y = e.piso = e.SUELO;
  e.vy = 0;
  l.golpe = 0;
  e.ignorando = false;
  e.ignorar = -1;
  l.planea = l.enAire = e.fin = e.apretado = false;
  l.vel = 650;
  l.gap = GapMaximo;
  l.copos = 0;
  e.dist = 0;
  // sigObs, sigCopo and sigPlat are distances compared with dist, while sigEstrella is a time
  // compared with t. At 650 units a second the first coins come after about 0.8 s, the first
  // obstacle after 1.4 s.
  e.sigObs = 900;
  e.sigCopo = 500;
  e.t = 0;
  e.sigPlat = 1400;
  e.sEstrella = Arte("SNOWGAME-estrella");
  e.sigEstrella = 10;
  e.poder = 0;
  l.sigFantasma = 0;
  l.conPistas = platform::Preferences::GetInt(ClaveTutorial, 0) == 0;
  e.cosas.clear();
  e.plats.clear();
  RectTransform* raiz = Raiz();
  const float escala = raiz ? raiz->localScale().x : 1;
  e.escalaLienzo = escala > 0 ? escala : 1;
  e.y0 = {0, 0};
  e.t0 = 0;

  // The callbacks hold the run weakly: they neither keep it alive nor touch it once it is gone.
  std::weak_ptr<Corrida> debil = corrida;
  relevo->alApretar = [this, debil](platform::PointerEventData& ev) {
    if (auto cc = debil.lock()) Apretar(*cc, ev.position);
  };
  relevo->alMover = [this, debil](platform::PointerEventData& ev) {
    if (auto cc = debil.lock()) Mover(*cc, ev.position);
  };
  relevo->alSoltar = [debil](platform::PointerEventData&) {
    if (auto cc = debil.lock()) cc->e.apretado = false;
  };

  e.sPlat = Arte("SNOWGAME-plataforma");
  // Parallel to anchoObs: Poner picks from both with one index from 0 to 3, so a new kind needs an
  // entry in each and a wider draw there.
  e.obstaculos = {"SNOWGAME-muneco", "SNOWGAME-pino", "SNOWGAME-roca-hielo", "SNOWGAME-hoyo-hielo"};
  e.anchoObs = {210, 200, 220, 320};
  e.sCopo = Arte("SNOWGAME-moneda");
  if (!e.sCopo) e.sCopo = Arte("SNOWGAME-copo");

  Bucle("avalancha", true, 0.3f);
}

// ---- input (screen pixels, bottom-left origin) ----

void JuegoSnowboard::Apretar(Corrida& c, Vec2 pos) {
  EstadoCarrera& e = c.e;
  if (e.fin) return;
  e.apretado = true;
  e.y0 = pos;
  e.t0 = static_cast<float>(platform::Time::RealTime());
  // Where she stands now: the jump below lifts her off, and a swipe still drops through this level.
  e.enPlataformaAlApretar = e.piso < e.SUELO && e.y >= e.piso - Margen;
  e.pisoAlApretar = e.piso;
  // Only a rider at floor level jumps. A press in the air just leaves apretado set, which opens
  // the umbrella in Paso once she falls.
  if (e.y >= e.piso - Margen) {
    e.vy = Salto;
    Sonido("saltar");
  }
}

void JuegoSnowboard::Mover(Corrida& c, Vec2 pos) {
  EstadoCarrera& e = c.e;
  if (!e.apretado) return;
  // Screen y grows upward, so a downward swipe gives a positive value. At a scale of 0.5, 60
  // pixels make 120 units and pass the 110 limit.
  const float bajo = (e.y0.y - pos.y) / e.escalaLienzo;
  const float pasado = static_cast<float>(platform::Time::RealTime()) - e.t0;
  if (!(bajo > 110 && pasado < 0.4f)) return;
  // Ends the press, so one swipe drops her once and the umbrella stays shut on the way down.
  e.apretado = false;
  // Prefers the platform she is on now; if the jump from this same press has already lifted her
  // off, the one noted by Apretar is used. The ground is never ignored, since both cases need a
  // floor above SUELO.
  if (e.piso < e.SUELO && e.y >= e.piso - Margen) {
    e.ignorando = true;
    e.ignorar = e.piso;
  } else if (e.enPlataformaAlApretar) {
    e.ignorando = true;
    e.ignorar = e.pisoAlApretar;
  }
  // Overrides the jump's upward speed with 1500 down, yet keeps a fall that is already faster.
  e.vy = std::max(e.vy, Bajada);
  Sonido("bajar");
}

// ---- the step ----

float JuegoSnowboard::VelocidadMeta(float t, bool conPoder) {
  // 650 for 20 s, then 4 more per second up to 1300, reached at t = 182.5. With power the range
  // becomes 1430 to 2860.
  const float v = std::min(650 + 4 * std::max(t - 20, 0.f), 1300.f);
  return conPoder ? v * 2.2f : v;
}

// One frame in order: clock and speed, scrolling, spawning, floor, rider, collisions, then the
// pictures. The rider stays at PX and the world's items move left instead, so the later parts rely
// on x values already shifted in this step.
void JuegoSnowboard::Paso(Corrida& c) {
  EstadoCarrera& e = c.e;
  LocalesCarrera& l = c.l;
  // A stalled frame counts as 0.05 s at most; at 1300 units a second that caps the scroll at 65
  // units, less than the collision boxes are wide.
  const float dt = std::min(platform::Time::DeltaTime(), 0.05f);
  e.t += dt;
  e.poder -= dt;
  const bool conPoder = e.poder > 0;

  const float meta = VelocidadMeta(e.t, conPoder);
  l.vel = platform::MoveTowards(l.vel, meta, dt * (conPoder ? 2200.f : 150.f));

  const float s = dt * l.vel;
  e.dist += s;
  l.gap = std::min(l.gap + dt * (conPoder ? 160.f : 18.f), GapMaximo);

  for (Cosa& k : e.cosas) k.x -= s;
  for (Plataforma& p : e.plats) p.x -= s;

  // x is an item's middle, so at -300 even the widest obstacle, 320, is out of view. Only the
  // front is tested: an item behind one still in play waits its turn.
  while (!e.cosas.empty() && e.cosas.front().x < -300) {
    if (Image* img = ImagenDe(e.cosas.front().img)) Object::Destroy(&img->object());
    e.cosas.pop_front();
  }
  while (!e.plats.empty() && e.plats.front().x + e.plats.front().w < -100) {
    if (Image* img = ImagenDe(e.plats.front().img)) Object::Destroy(&img->object());
    e.plats.pop_front();
  }

  Poner(c, conPoder);
  // Looked up before she moves: a platform just below still counts as floor even if this step
  // carries her past it. From y 1150 with a top at 1170, a move of 100 ends at 1250 and is pulled
  // back to 1170.
  e.piso = PisoAbajo(e);

  e.vy += Gravedad * dt;
  const bool planeaba = l.planea;
  if (e.apretado && e.vy > 0) {
    // Gliding needs a held press, a downward speed and more than Margen of air; the cap then
    // replaces free fall by a steady 260. planeaba limits the sound to the opening moment.
    l.planea = e.y < e.piso - Margen;
    if (l.planea) {
      e.vy = std::min(e.vy, Planeo);
      if (!planeaba) Sonido("paraguas");
    }
  } else {
    l.planea = false;
  }

  e.y += dt * e.vy;
  // The sign test lets a jump leave the floor. Less than 5 units above the floor neither branch
  // runs, so enAire keeps its value and does not flicker there.
  if (e.vy >= 0 && e.y >= e.piso) {
    if (l.enAire) Sonido("aterrizar", 0.7f);
    e.vy = 0;
    e.y = e.piso;
    l.enAire = false;
  } else if (e.y < e.piso - Margen) {
    l.enAire = true;
  }

  Bucle("deslizar", !l.enAire, 0.5f);
  Bucle("planear", l.planea, 0.6f);

  l.golpe -= dt;
  Colisiones(c, conPoder, dt);
  if (l.gap <= 0) e.fin = true;  // the rest of this step still runs

  if (l.conPistas && e.t > 13) {
    l.conPistas = false;
    platform::Preferences::SetInt(ClaveTutorial, 1);
    (void)platform::Preferences::Save();
  }
  int pista = 0;
  if (l.conPistas && e.t < 4)
    pista = 1;
  else if (l.conPistas && e.t > 9 && e.t < 13)
    pista = 2;
  if (pista != l.pistaMostrada) {
    l.pistaMostrada = pista;
    if (platform::Text* p = l.pista.Get()) {
      if (pista == 1)
        p->SetText(T("Toca para saltar", "Tap to jump", "Toque para pular"));
      else if (pista == 2)
        p->SetText(T("Mantén apretado para planear", "Hold to glide", "Segure para planar"));
      else
        p->SetText("");
    }
  }

  Escribir(l.hud.Get(), l.copos, l.hudMostrado, false);
  Escribir(l.metrosHud.Get(), static_cast<int>(std::floor(e.dist / 100)), l.metrosMostrados, true);

  for (Banda& b : l.bandas) {
    if (b.piezas.empty() || b.w <= 0) continue;
    // m is how far into one piece the band has moved. With dist 1000, a factor of 0.45 and pieces
    // 400 wide it is 50, so they sit at -50, 350 and so on; the row then wraps by exactly one
    // piece.
    const float m = std::fmod(e.dist * b.vel, b.w);
    for (std::size_t i = 0; i < b.piezas.size(); ++i) PonerX(b.piezas[i].Get(), static_cast<float>(i) * b.w - m);
  }
  for (Plataforma& p : e.plats) PonerX(p.img.Get(), p.x + p.w / 2);
  for (Cosa& k : e.cosas) {
    Image* img = k.img.Get();
    if (!img) continue;
    if (!k.estrella) {
      if (!k.iman) PonerX(img, k.x);
      if (k.copo && !k.hecho) {
        const float giro = 0.3f + 0.7f * std::min(std::fabs(std::cos(3 * e.t + 0.004f * k.x)), 1.f);
        img->rectTransform().SetLocalScale({giro, 1, 1});
      }
    } else if (!k.hecho) {
      // Only the picture bobs by 40; k.y stays put, so the pick-up box does not move with it.
      img->rectTransform().SetAnchoredPosition({k.x, -(k.y + 40 * std::sin(4 * e.t))});
      img->rectTransform().SetLocalEulerAngles({0, 0, 15 * std::sin(6 * e.t)});
    }
  }

  // Places the picture's right edge: at the full gap of 420 it is near x = -100, out of sight, and
  // at 0 it is near 320.
  if (Image* a = l.avalancha.Get())
    a->rectTransform().SetAnchoredPosition({320 - l.gap + 12 * std::sin(5 * e.t), 6 * std::sin(7 * e.t) - l.H});
  Bucle("avalancha", true, 0.8f - 0.6f * platform::Clamp01(l.gap / GapMaximo));

  Image* princesa = l.princesa.Get();
  const bool oculta = l.golpe > 0 && !conPoder && Impar(12 * e.t);
  Mostrar(princesa, !oculta);

  platform::Color color = platform::Color::White();
  if (conPoder && !(e.poder < 1.5f && Impar(10 * e.t))) {
    const float tono = 1.8f * e.t - std::floor(1.8f * e.t);
    color = platform::HsvToRgb(tono, 0.45f, 1);
  }
  if (princesa && princesa->color() != color) princesa->SetColor(color);

  Bucle("estrella-poder", conPoder, 0.7f);

  if (platform::AudioSource* m = FuenteMusica())
    m->SetPitch(platform::MoveTowards(m->pitch(), conPoder ? 1.3f : 1.0f, 1.5f * dt));

  const bool enElAire = e.y < e.piso - Margen;
  const platform::Sprite& sprite = (enElAire && l.sSalta) ? l.sSalta : l.sPrincesa;
  Vec2 tam{AnchoPrincesa, AltoPrincesa};
  if (sprite && sprite.originalSize().x > 0) tam.y = AnchoPrincesa * sprite.originalSize().y / sprite.originalSize().x;
  if (princesa) {
    if (princesa->sprite() != sprite) princesa->SetSprite(sprite);
    princesa->rectTransform().SetSizeDelta(tam);
    princesa->rectTransform().SetAnchoredPosition({PX, -(e.y + 15)});
  }

  Mostrar(l.paraguas.Get(), l.planea && !oculta);

  l.sigFantasma -= dt;
  // A copy at most every 0.06 s, each fading within 0.3 s, keeps about five on screen.
  if (conPoder && l.sigFantasma <= 0 && princesa && princesa->sprite()) {
    l.sigFantasma = 0.06f;
    RectTransform& pr = princesa->rectTransform();
    Image* g = NuevaImagen("Estela", platform::RectOf(l.mundo.Get()), princesa->sprite());
    RectTransform& gr = g->rectTransform();
    gr.SetAnchors({0, 1}, {0, 1});
    gr.SetPivot(pr.pivot());
    gr.SetSizeDelta(pr.sizeDelta());
    gr.SetAnchoredPosition(pr.anchoredPosition());
    g->object().SetSiblingIndex(princesa->object().siblingIndex());  // just behind the rider
    platform::Color cg = princesa->color();
    cg.a = 0.5f;
    g->SetColor(cg);
    platform::UiTweens::MoveAnchoredX(gr, pr.anchoredPosition().x - 160, 0.3f).SetRealTime().SetLink(&g->object());
    platform::UiTweens::Fade(*g, 0, 0.3f)
        .SetRealTime()
        .SetLink(&g->object())
        .OnComplete([r = platform::Ref<Object>(&g->object())] {
          if (Object* o = r.Get()) Object::Destroy(o);
        });
  }

  if (Image* p = l.paraguas.Get()) {
    const float abajo = (e.y + 15 - tam.y) + tam.y * ManoParaguas + 54;
    p->rectTransform().SetAnchoredPosition({ParaguasX, -abajo});
  }
}

// ---- collisions ----

void JuegoSnowboard::Colisiones(Corrida& c, bool conPoder, float dt) {
  EstadoCarrera& e = c.e;
  LocalesCarrera& l = c.l;
  const float radio = conPoder ? 750.f : 260.f;
  const float radio2 = radio * radio;
  // NOTE: effects below may add images but never items, so the list stays put during the pass.
  for (Cosa& k : e.cosas) {
    if (k.hecho) continue;
    Image* img = k.img.Get();
    if (k.copo) {
      // Coins are pulled to a point 150 above her feet. The pick-up box is centred 120 above them
      // and reaches 150 each way, so a coin that arrives is 30 off centre and is taken in that
      // same pass.
      const Vec2 P{PX, e.y - 150};
      Vec2 d{P.x - k.x, P.y - k.y};
      if (!k.iman && k.x > 320 && d.SqrLength() < radio2) k.iman = true;
      if (k.iman) {
        // 1400 faster than the scroll, so a held coin gains on her whatever the run's speed. The
        // zero test below also keeps the division by largo out of reach when the coin is already
        // there.
        const float paso = dt * (l.vel + 1400);
        const float largo = std::sqrt(d.SqrLength());
        if (largo == 0 || largo <= paso) {
          k.x = P.x;
          k.y = P.y;
        } else {
          k.x += d.x / largo * paso;
          k.y += d.y / largo * paso;
        }
        if (img) img->rectTransform().SetAnchoredPosition({k.x, -(k.y + 54)});
      }
      // Held coins are tested too, after their move, so the magnet really collects them.
      if (std::fabs(k.x - PX) < 110 && std::fabs(k.y - (e.y - 120)) < 150) {
        k.hecho = true;
        ++l.copos;
        Sonido("copo", 0.7f);
        if (img) MonedaAlMarcador(img, l.copoHud.Get(), l.hud.Get());
      }
      continue;
    }
    if (k.estrella) {
      if (std::fabs(k.x - PX) < 170 && std::fabs(k.y - (e.y - 150)) < 230) {
        k.hecho = true;
        e.poder = 9;
        // 44 to 54 s from now, that is 35 to 45 s after the 9 s of power run out.
        e.sigEstrella = e.t + 44 + 10 * Azar();
        l.golpe = 0;
        if (Clip("estrella")) {
          Sonido("estrella", 1);
        } else {
          if (alSonar) alSonar("festejo", 1);
          Sonar(sonidoFestejo, 1);
        }
        if (img) {
          Copitos(&img->rectTransform(), 8);
          // Stops the endless pulse started in Poner, which would fight the burst over the same
          // scale.
          platform::Tweens::Kill(&img->transform());
          platform::Tweens::Scale(img->transform(), 2.2f, 0.3f).SetRealTime().SetLink(&img->object());
          platform::UiTweens::Fade(*img, 0, 0.3f).SetRealTime().SetLink(&img->object());
        }
        if (Image* p = l.princesa.Get()) {
          platform::Tweens::Kill(&p->transform(), true);
          platform::Tweens::PunchScale(p->transform(), {0.35f, 0.35f, 0.35f}, 0.5f, {.vibrato = 6, .elasticity = 1})
              .SetRealTime()
              .SetLink(&p->object());
        }
      } else if (!k.iman && k.x < 180) {
        k.iman = true;  // passed: counted as missed
        e.sigEstrella = e.t + 6 + 3 * Azar();
      }
      continue;
    }
    if (conPoder && std::fabs(k.x - PX) < k.w / 2 + 70 && e.y > k.y - k.h - 40) {
      k.hecho = true;
      if (Clip("romper"))
        Sonido("romper", 1);
      else
        Sonido("chocar", 0.6f);
      if (img) {
        RectTransform& rt = img->rectTransform();
        Copitos(&rt, 7);
        const Vec2 destino = rt.anchoredPosition() + Vec2{700, 250};
        platform::Tweens::Jump([&rt] { return rt.anchoredPosition(); }, [&rt](Vec2 v) { rt.SetAnchoredPosition(v); },
                               destino, 450, 1, 0.7f)
            .SetTarget(&rt)
            .SetRealTime()
            .SetLink(&img->object());
        platform::Tweens::RotateZ(rt, -720, 0.7f).SetRealTime().SetLink(&img->object());
        platform::Tweens::Scale(rt, 0.3f, 0.7f).SetRealTime().SetLink(&img->object());
        platform::UiTweens::Fade(*img, 0, 0.3f).SetDelay(0.4f).SetRealTime().SetLink(&img->object());
      }
      continue;
    }
    // Crashes count only with the ground as floor; piso is then a copy of SUELO, so the exact
    // comparison holds. For an obstacle 200 wide she must be within 150 units sideways and have
    // her feet more than 20 below its top, so a grazing landing is forgiven.
    if (std::fabs(k.x - PX) < k.w / 2 + 50 && e.y > k.y - k.h + 20 && e.piso == e.SUELO && l.golpe <= 0) {
      k.hecho = true;
      l.golpe = 1;
      l.vel *= 0.7f;
      // From a full gap, two quick crashes leave roughly 100, and a third ends the run.
      l.gap -= 170;
      Sonido("chocar");
      if (img) {
        Copitos(&img->rectTransform(), 5);
        platform::Tweens::Scale(img->transform(), 0.f, 0.25f)
            .SetEase(platform::Ease::InBack)
            .SetRealTime()
            .SetLink(&img->object());
      }
    }
  }
}

// ---- spawning ----

Image* JuegoSnowboard::NuevaCosa(Corrida& c, const Cosa& cosa) {
  RectTransform* capa = platform::RectOf(c.e.capaCosas.Get());
  Image* img = cosa.copo ? NuevaImagen("Copo", capa, c.e.sCopo) : NuevaImagen(cosa.arte, capa, Arte(cosa.arte));
  img->SetPreserveAspect(true);
  return img;
}

// Spawns whatever is due beyond the right edge. Each kind has its own threshold, which is moved
// ahead once it is used. Obstacles and platforms come before the star so that EstrellaLibre sees
// the ones added in this same step.
void JuegoSnowboard::Poner(Corrida& c, bool conPoder) {
  EstadoCarrera& e = c.e;
  auto moneda = [&](float x, float y) {
    Cosa k;
    k.x = x;
    k.y = y;
    k.w = 110;
    k.h = 108;
    k.copo = true;
    Image* img = NuevaCosa(c, k);
    Abajo(img, x, y + 54, 110, 108);
    k.img = img;
    e.cosas.push_back(std::move(k));
  };

  if (e.dist > e.sigObs) {
    // The min keeps the index at 3 should Azar return exactly 1; a draw of 0.6 gives 2, the third
    // kind.
    const int i = std::min(static_cast<int>(std::floor(4 * Azar())), 3);
    Cosa k;
    k.arte = e.obstaculos[static_cast<std::size_t>(i)];
    k.w = e.anchoObs[static_cast<std::size_t>(i)];
    const platform::Sprite s = Arte(k.arte);
    k.h = (s && s.originalSize().x > 0) ? k.w * s.originalSize().y / s.originalSize().x : k.w;
    k.x = e.Wm + 100;
    k.y = e.SUELO;
    Image* img = NuevaCosa(c, k);
    const bool hoyo = k.arte.find("hoyo") != std::string::npos;
    Abajo(img, k.x, e.SUELO + (hoyo ? 40 : 10), k.w, k.h);
    k.img = img;
    e.cosas.push_back(std::move(k));
    // Spacing in world units: with a draw of 0.5 it is 1850 before 20 s, 1350 right after, and 950
    // from t = 100, when the shrink reaches its limit of 400.
    e.sigObs = e.dist + 900 + 900 * Azar() - std::min(5 * std::max(e.t - 20, 0.f), 400.f) + (e.t < 20 ? 500 : 0);
  }

  if (e.dist > e.sigPlat) {
    RectTransform* capa = platform::RectOf(e.capaPlats.Get());
    auto plataforma = [&](const char* nombre, float x, float w, float top) {
      Image* img = NuevaImagen(nombre, capa, e.sPlat);
      img->SetType(Image::Type::Sliced);
      if (e.sPlat) img->SetPixelsPerUnitMultiplier(e.sPlat.originalSize().y / 130);
      Abajo(img, x + w / 2, top + 110, w, 130);
      e.plats.push_back({.x = x, .w = w, .top = top, .img = img});
    };
    const float wp = 600 + 500 * Azar();
    plataforma("Plataforma", e.Wm + 100, wp, e.ALTO);
    for (int i = 0; i < 4; ++i) moneda(e.Wm + 200 + wp * static_cast<float>(i) / 4.5f, e.ALTO - 110);
    if (Azar() < 0.55f) {
      const float x2 = e.Wm + 100 + 0.45f * wp;
      const float w2 = 500 + 350 * Azar();
      plataforma("PlataformaAlta", x2, w2, e.ALTO2);
      for (int i = 0; i < 3; ++i) moneda(x2 + 120 + w2 * static_cast<float>(i) / 3.5f, e.ALTO2 - 110);
    }
    e.sigPlat = e.dist + 1600 + 1400 * Azar();
  }

  if (e.sEstrella && e.t > e.sigEstrella && !conPoder && EstrellaLibre(e, e.Wm + 150)) {
    Cosa k;
    k.x = e.Wm + 150;
    k.y = e.SUELO - 290;
    k.w = k.h = 170;
    k.estrella = true;
    e.sigObs = std::max(e.sigObs, e.dist + 900);
    RectTransform* capa = platform::RectOf(e.capaCosas.Get());
    Image* img = NuevaImagen("Estrella", capa, e.sEstrella);
    img->SetPreserveAspect(true);
    Abajo(img, k.x, k.y + 85, 170, 170);
    img->rectTransform().SetPivot({0.5f, 0.5f});
    img->rectTransform().SetAnchoredPosition({k.x, -k.y});
    platform::Tweens::Scale(img->transform(), 1.15f, 0.4f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopKind::Yoyo)
        .SetRealTime()
        .SetLink(&img->object());
    k.img = img;
    e.cosas.push_back(std::move(k));
    e.sigEstrella = Infinito;  // no other star until this one is taken or missed
  }

  if (e.dist > e.sigCopo) {
    // A low or a high row, half and half. The sine runs 0, -0.71, -1, -0.71, 0, so the five coins
    // form an arch whose middle is 120 higher.
    const float base = Azar() < 0.5f ? e.SUELO - 110 : e.SUELO - 380;
    for (int i = 0; i < 5; ++i)
      moneda(e.Wm + 100 + 120 * static_cast<float>(i),
             base + 120 * std::sin(-platform::Pi * static_cast<float>(i) / 4));
    e.sigCopo = e.dist + 1100 + 800 * Azar();
  }
}

// Wants no live obstacle from 900 before x to 500 after it and no platform within 250 either side;
// coins do not matter. On a no, sigEstrella stays due, so Poner can ask again in the next step.
bool JuegoSnowboard::EstrellaLibre(const EstadoCarrera& e, float x) {
  for (const Cosa& k : e.cosas)
    if (!k.copo && !k.estrella && !k.hecho && x - 900 < k.x && k.x < x + 500) return false;
  for (const Plataforma& p : e.plats)
    if (x + 250 > p.x && x - 250 < p.x + p.w) return false;
  return true;
}

// Finds the highest floor that is not above her: the smallest top among platforms spanning PX, or
// the ground. With tops at 740 and 1170 and y at 1000 the upper one is skipped and 1170 wins,
// which is why a jump passes up through a platform.
float JuegoSnowboard::PisoAbajo(EstadoCarrera& e) {
  // 10 below the dropped platform its top no longer passes the Margen test, so the exception can
  // end without catching her again.
  if (e.ignorando && e.y > e.ignorar + 10) {
    e.ignorando = false;
    e.ignorar = -1;
  }
  float f = e.SUELO;
  for (const Plataforma& p : e.plats) {
    if (!(p.x < PX && PX < p.x + p.w)) continue;
    if (e.ignorando && std::fabs(p.top - e.ignorar) < 1) continue;
    if (p.top < f && e.y <= p.top + Margen) f = p.top;
  }
  return f;
}

// ---- the end ----

void JuegoSnowboard::Terminar(Corrida& c) {
  // No step runs any more, so the loops and the pitch that Paso adjusts each frame must be reset
  // here.
  Bucle("deslizar", false, 0.5f);
  Bucle("planear", false, 0.6f);
  Bucle("estrella-poder", false, 0.7f);
  if (platform::AudioSource* m = FuenteMusica()) m->SetPitch(1);
  Sonido("perder");
  LocalesCarrera& l = c.l;
  l.metros = static_cast<int>(std::floor(c.e.dist / 100));
  // A tie is no record, and with none stored the best counts as 0, so a run of 0 metres never is
  // one.
  l.nuevo = l.metros > platform::Preferences::GetInt(ClaveRecord, 0);
  if (l.nuevo) {
    platform::Preferences::SetInt(ClaveRecord, l.metros);
    (void)platform::Preferences::Save();
  }
}

}  // namespace Fenlora::Snowboard
