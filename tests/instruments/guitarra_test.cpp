// The guitar: plucks and strums (order, guard, tap radius and tie, clipping to the zone), chord
// buttons, and the percussion loops on the audio clock with their beat-locked pulses.
#include <cmath>

#include "instruments/guitarra_juguete.h"
#include "tests/instruments/escena_prueba.h"

namespace Fenlora::Instrumentos {
namespace {

using platform::Audio;
using platform::Object;
using platform::Vec2;
namespace UiTesting = platform::UiTesting;

class GuitarraTest : public Testing::EscenaTest {
 protected:
  // The scene has to be loaded first, because Abrir and Pantalla both search below the root that
  // Empezar finds. Instrument 3 is the guitar.
  void SetUp() override {
    Empezar();
    Abrir(3);
    g = Pantalla("Guitarra")->GetComponent<GuitarraJuguete>();
    zona = Pantalla("Guitarra")->Find("Hueco/Dibujo/Rasgueo");
    ASSERT_NE(g, nullptr);
    ASSERT_NE(zona, nullptr);
    rasgueo = zona->GetComponent<RasgueoCuerdas>();
    h.Advance(0.2);
  }
  [[nodiscard]] const platform::RectTransform& Zona() const { return platform::EnsureRectTransform(*zona); }
  // Tests give positions in the zone's own units, where the strings have round coordinates, while
  // the simulated pointer needs screen points.
  [[nodiscard]] Vec2 En(Vec2 local) const { return Pantallazo(*zona, local); }
  // A finger moving from a to b in the zone's space, one step of paso units per frame.
  void Deslizar(Vec2 a, Vec2 b, float paso, int dedo = 0) {
    UiTesting::Press(En(a), dedo);
    h.Frames(1);
    // A drag of 300 units in steps of 12 takes 25 frames. The minimum of 1 keeps a drag of no
    // length from dividing by zero below.
    const int n = std::max(1, static_cast<int>(std::ceil((b - a).Length() / paso)));
    for (int i = 1; i <= n; ++i) {
      // Each point is worked out from a, not from the previous point, so rounding does not add up
      // and the last move lands on b.
      UiTesting::Move(En(a + (b - a) * (static_cast<float>(i) / n)), dedo);
      h.Frames(1);
    }
    UiTesting::Release(En(b), dedo);
    h.Frames(1);
  }
  // The strings rotate between two voices, so each entry flips between 0 and 1 with every pluck: 1
  // after an odd number, 0 after an even one. Comparing the whole list shows which strings sounded
  // and which did not.
  [[nodiscard]] std::vector<int> Turnos() const {
    std::vector<int> t;
    for (const Bocinas& b : g->vocesCuerda) t.push_back(b.turno);
    return t;
  }
  GuitarraJuguete* g = nullptr;
  Object* zona = nullptr;
  RasgueoCuerdas* rasgueo = nullptr;
};

TEST_F(GuitarraTest, StringsLieLeftToRightFortyUnitsApartInTheZonesSpace) {
  for (int i = 0; i < Cuerdas; ++i) EXPECT_NEAR(g->XEn(Zona(), i), -100 + 40 * i, 1e-3f) << i;
  g->TocarCuerda(2);  // a shaking string keeps its resting place
  h.Advance(0.1);
  // The shake moves the drawn string, but XEn goes by the stored resting place, so string 2 is
  // still found at -100 + 2 * 40 = -20 and hit tests do not wobble with the picture.
  EXPECT_NE(platform::EnsureRectTransform(*g->cuerdas[2].cuerda).anchoredPosition().x, g->posicionesCuerda[2].x);
  EXPECT_NEAR(g->XEn(Zona(), 2), -20, 1e-3f);
  h.Advance(0.5);
  EXPECT_EQ(platform::EnsureRectTransform(*g->cuerdas[2].cuerda).anchoredPosition(), g->posicionesCuerda[2]);
}

TEST_F(GuitarraTest, AStrumPlaysTheStringsInTheOrderTheFingerCrossesThem) {
  // Steps of 12 are shorter than the 40 between strings, so no frame crosses two of them and the
  // times in ultimoToque come out strictly ordered.
  Deslizar({-150, 0}, {150, 0}, 12);
  for (int i = 1; i < Cuerdas; ++i) EXPECT_LT(g->ultimoToque[i - 1], g->ultimoToque[i]) << i;
  EXPECT_EQ(Turnos(), (std::vector<int>(6, 1)));
  // The string plucked last is the first one on the way back, so the wait must carry it past the
  // guard.
  h.Advance(0.1);
  Deslizar({150, 0}, {-150, 0}, 12);
  for (int i = 1; i < Cuerdas; ++i) EXPECT_GT(g->ultimoToque[i - 1], g->ultimoToque[i]) << i;
  EXPECT_EQ(Turnos(), (std::vector<int>(6, 0)));
}

TEST_F(GuitarraTest, TwoFingersInOppositeDirectionsEachPlayTheirOwnStringsInTheirOwnOrder) {
  UiTesting::Press(En({-150, 50}), 0);
  UiTesting::Press(En({150, -50}), 1);
  h.Frames(1);
  // Both fingers move 10 units a frame and meet at x 0, so finger 0 crosses -100, -60 and -20
  // while finger 1 crosses 100, 60 and 20. Strings 2 and 3 are reached in the same frame, which is
  // why their times are not compared.
  for (int i = 1; i <= 15; ++i) {
    UiTesting::Move(En({-150 + 10.0f * i, 50}), 0);
    UiTesting::Move(En({150 - 10.0f * i, -50}), 1);
    h.Frames(1);
  }
  UiTesting::Release(En({0, 50}), 0);
  UiTesting::Release(En({0, -50}), 1);
  h.Frames(1);
  EXPECT_EQ(Turnos(), (std::vector<int>(6, 1)));
  EXPECT_LT(g->ultimoToque[0], g->ultimoToque[1]);
  EXPECT_LT(g->ultimoToque[1], g->ultimoToque[2]);
  EXPECT_GT(g->ultimoToque[3], g->ultimoToque[4]);
  EXPECT_GT(g->ultimoToque[4], g->ultimoToque[5]);
}

TEST_F(GuitarraTest, StrummingBackAndForthFasterThanTheGuardRepeatsNoString) {
  UiTesting::Press(En({-150, 0}));
  h.Frames(1);
  // One move of 300 units crosses all six strings in a single frame: crossings are found along the
  // path, not only at the points where the finger is seen.
  UiTesting::Move(En({150, 0}));
  h.Frames(1);
  EXPECT_EQ(Turnos(), (std::vector<int>(6, 1)));
  UiTesting::Move(En({-150, 0}));  // 1/60 s later
  h.Frames(1);
  UiTesting::Move(En({150, 0}));  // 2/60 s
  h.Frames(1);
  EXPECT_EQ(Turnos(), (std::vector<int>(6, 1)));
  // The guard runs from the last pluck that sounded. If the refused crossings at 1/60 and 2/60 s
  // renewed it, this one would be refused too.
  UiTesting::Move(En({-150, 0}));  // 3/60 s = 0.05 s: past the guard
  h.Frames(1);
  EXPECT_EQ(Turnos(), (std::vector<int>(6, 0)));
  UiTesting::Release(En({-150, 0}));
  h.Frames(1);
}

TEST_F(GuitarraTest, ATapPlucksTheNearestStringWithinReachTiesGoingToTheLaterString) {
  struct Caso {
    float x;
    int cuerda;
  };
  // With a reach of 22, -121.5 is 21.5 from string 0 and plucks it, while -122.5 is 22.5 away and
  // gives -1. The limit itself counts, as 122 shows. The points 0, -40 and -80 are ties and go to
  // the higher index.
  for (const Caso& c : {Caso{0, 3}, Caso{-40, 2}, Caso{-80, 1}, Caso{-121.5f, 0}, Caso{-122.5f, -1}, Caso{38, 3},
                        Caso{42.1f, 4}, Caso{122, 5}, Caso{200, -1}})
    EXPECT_EQ(g->CuerdaCercana(Zona(), c.x, 22), c.cuerda) << c.x;

  UiTesting::Tap(En({0, 100}));  // halfway between strings 3 and 4 (x -20 and 20)
  EXPECT_EQ(Turnos(), (std::vector<int>{0, 0, 0, 1, 0, 0}));
  UiTesting::Tap(En({-130, 100}));  // 30 units from the first string: nothing
  EXPECT_EQ(Turnos(), (std::vector<int>{0, 0, 0, 1, 0, 0}));
  UiTesting::Tap(En({-20, 400}));  // on a string but above the zone: a tap outside plucks nothing
  EXPECT_EQ(Turnos(), (std::vector<int>{0, 0, 0, 1, 0, 0}));
}

TEST_F(GuitarraTest, SegmentsAreClippedToTheZonesHeight) {
  struct Caso {
    Vec2 q, p;
    bool hay;
    float desde, hasta;
  };
  // The zone reaches from y -320 to 320, edges included. The line from {0, -960} to {100, 960}
  // enters after 640 of its 1920 units of height and leaves after 1280, so x runs from 33.333 to
  // 66.667.
  for (const Caso& c : {Caso{{-100, 0}, {100, 0}, true, -100, 100}, Caso{{-100, 400}, {100, 400}, false, 0, 0},
                        Caso{{-100, 320}, {100, 320}, true, -100, 100}, Caso{{0, 0}, {100, 640}, true, 0, 50},
                        Caso{{0, 640}, {100, 0}, true, 50, 100}, Caso{{0, -960}, {100, 960}, true, 33.333f, 66.667f},
                        Caso{{0, 400}, {100, 500}, false, 0, 0}, Caso{{-50, 300}, {50, -300}, true, -50, 50}}) {
    const RasgueoCuerdas::Tramo t = rasgueo->Recortar(c.q, c.p);
    EXPECT_EQ(t.hay, c.hay) << c.q.x << "," << c.q.y << " " << c.p.x << "," << c.p.y;
    // With no part inside the zone, desde and hasta carry no meaning and are not compared.
    if (t.hay && c.hay) {
      EXPECT_NEAR(t.desde, c.desde, 1e-3f);
      EXPECT_NEAR(t.hasta, c.hasta, 1e-3f);
    }
  }
  // Up and out: the strings crossed above the zone do not sound.
  UiTesting::Press(En({-150, 300}));
  h.Frames(1);
  // The path leaves the zone at y 320, where x is -130, before it gets to the first string at
  // -100.
  UiTesting::Move(En({150, 600}));
  h.Frames(1);
  UiTesting::Release(En({150, 600}));
  h.Frames(1);
  EXPECT_EQ(Turnos(), (std::vector<int>(6, 0)));
  // From above into the zone: only the part inside (x from -10 on) sounds.
  h.Advance(0.1);
  UiTesting::Press(En({-150, 600}));
  h.Frames(1);
  // The path comes down to y 320 at x -10, so only the strings at 20, 60 and 100 sound. The finger
  // is followed although it was pressed outside the zone.
  UiTesting::Move(En({150, 0}));
  h.Frames(1);
  UiTesting::Release(En({150, 0}));
  h.Frames(1);
  EXPECT_EQ(Turnos(), (std::vector<int>{0, 0, 0, 1, 1, 1}));
}

TEST_F(GuitarraTest, TheMouseStrumsOnlyWithoutTouchesAndForgetsWhenReleased) {
  UiTesting::Press(En({-150, 0}), platform::MousePointerId);
  h.Frames(1);
  // Ultimas keeps the last position of each pointer, which is where its next segment begins. The
  // mouse is held under its own key, Mouse.
  EXPECT_EQ(rasgueo->Ultimas().size(), 1u);
  EXPECT_EQ(rasgueo->Ultimas()[0].first, RasgueoCuerdas::Mouse);
  UiTesting::Move(En({-50, 0}), platform::MousePointerId);
  h.Frames(1);
  EXPECT_EQ(Turnos(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
  UiTesting::Press(En({100, 0}), 0);  // a touch: the mouse is not read
  h.Frames(1);
  // The touch has plucked string 5 by itself. Had the mouse been read, its path from -50 to 150
  // would have changed strings 2, 3 and 4 as well.
  UiTesting::Move(En({150, 0}), platform::MousePointerId);
  h.Frames(1);
  EXPECT_EQ(Turnos(), (std::vector<int>{1, 1, 0, 0, 0, 1}));
  UiTesting::Release(En({100, 0}), 0);
  UiTesting::Release(En({150, 0}), platform::MousePointerId);
  h.Frames(2);
  // A position left behind after release would make the next press draw a segment from the old
  // place and pluck the strings between.
  EXPECT_TRUE(rasgueo->Ultimas().empty());
}

TEST_F(GuitarraTest, AChordButtonShowsItsPressedPictureUntilTheFingerLiftsOrLeaves) {
  arte.piezas.clear();
  GuitarraJuguete::Nota& n = g->notas[1];
  // The two pictures differ only in name, which is enough to tell which one the button shows.
  n.normal = platform::Sprite::Create(
      {.texture = platform::Texture::Create(4, 4, std::vector<platform::Color32>(16)), .name = "normal"});
  n.presionado = platform::Sprite::Create(
      {.texture = platform::Texture::Create(4, 4, std::vector<platform::Color32>(16)), .name = "presionado"});
  const Vec2 c = UiTesting::ScreenCenter(n.boton->object());
  UiTesting::Press(c);
  h.Frames(1);
  EXPECT_EQ(n.boton->sprite().name(), "presionado");
  EXPECT_EQ(g->vocesAcorde.turno, 1);
  // The finger leaves the button while still down, and the normal picture has to return then,
  // without waiting for the release.
  UiTesting::Move(c + Vec2{0, 200});
  h.Frames(1);
  EXPECT_EQ(n.boton->sprite().name(), "normal");
  UiTesting::Release(c + Vec2{0, 200});
  h.Frames(1);
  UiTesting::Tap(c);
  EXPECT_EQ(n.boton->sprite().name(), "normal");
  // Only the press and the later tap moved the turn on; leaving the button and lifting the finger
  // outside played nothing.
  EXPECT_EQ(g->vocesAcorde.turno, 2);
}

// ---------------------------------------------------------------- loops

class PistasTest : public GuitarraTest {
 protected:
  void SetUp() override {
    // Only the loops sound: the single hits would cover their clicks.
    for (int i = 1; i <= Percusiones; ++i) arte.sonidos.erase("percusion-golpe-" + std::to_string(i));
    // The sounds have to be erased before this call, because it loads the scene, and the builder
    // takes its sounds from arte at that time.
    GuitarraTest::SetUp();
  }
  Object* Boton(int i) { return g->percusiones[static_cast<std::size_t>(i)].boton.Get(); }
  Object* Halo(int i) { return &g->percusiones[static_cast<std::size_t>(i)].estela->object(); }
  // Times on the heard clock of the largest scales of o during segundos.
  std::vector<double> Picos(Object& o, double segundos) {
    std::vector<double> picos;
    // The scale is the one written in this frame's tween step, before the frame's mix moved the
    // clock on: the heard time read after the frame is one frame late.
    double t1 = 0;
    // Starting both at 99 keeps the first samples from passing as a peak, since a peak needs a
    // rise before it.
    float s1 = 99, s2 = 99;
    const double fin = platform::Time::RealTime() + segundos;
    while (platform::Time::RealTime() < fin) {
      h.Frames(1);
      const float s = o.transform().localScale().x;
      const double t = Audio::HeardClock();
      // The middle of three samples is a peak when it is strictly above both neighbours. The 1.01
      // floor ignores a button resting at scale 1.
      if (s2 < s1 && s1 > s && s1 > 1.01f) picos.push_back(t1);
      s2 = s1;
      s1 = s;
      // The correction is one frame of the default step, so the harness must be running at 60
      // frames a second whenever Picos is called.
      t1 = t - 1.0 / 60;
    }
    return picos;
  }
  // Distance from t to the nearest beat of the loops.
  double Fase(double t) const {
    // fmod keeps the sign of its first argument, so a time before the start is shifted up by one
    // beat. The smaller of the two distances then counts: 0.59 s after a beat is 0.01 s from the
    // next.
    const double r = std::fmod(t - g->inicioPistas, 0.6);
    const double p = r < 0 ? r + 0.6 : r;
    return std::min(p, 0.6 - p);
  }
};

TEST_F(PistasTest, EveryLoopIsScheduledSilentlyAtOpenPlusATenthAndRunsInStep) {
  for (const auto& p : g->percusiones) {
    // The loops already play at volume 0 while switched off. Switching one on only raises its
    // volume, so it joins in step with the others at whatever moment that happens.
    ASSERT_NE(p.fuente.Get(), nullptr);
    EXPECT_TRUE(p.fuente->isPlaying());
    EXPECT_TRUE(p.fuente->loop());
    EXPECT_EQ(p.fuente->volume(), 0);
    EXPECT_EQ(p.fuente->priority(), 0);
    EXPECT_FALSE(p.prendida);
  }
  // The start is kept in seconds and the mix counts samples at 48000 a second, so it is rounded to
  // the nearest sample for exact comparison.
  const std::int64_t inicio = std::llround(g->inicioPistas * 48000);
  h.Advance(1);
  // Each loop must stand at the samples elapsed since the common start, wrapped at its length of 4
  // * 28800 = 115200. Equality leaves no room for drift of even one sample.
  for (const auto& p : g->percusiones)
    EXPECT_EQ(p.fuente->timeSamples(), (Audio::ClockSamples() - inicio) % (4 * Testing::Beat));
}

TEST_F(PistasTest, LoopsSwitchedOnSecondsApartClickTogetherOnTheBeatsOfTheCapturedMix) {
  Audio::SetCapture(true);
  // The clock at the start of the capture, which turns a position in the recording into a position
  // on the clock.
  const std::int64_t desde = Audio::ClockSamples();
  const std::int64_t inicio = std::llround(g->inicioPistas * 48000);
  h.Advance(0.7);
  g->Percutir(0);
  h.Advance(0.05);
  const float medio = g->percusiones[0].fuente->volume();
  EXPECT_GT(medio, 0.2f);  // fading in over 0.1 s
  EXPECT_LT(medio, 0.8f);
  h.Advance(0.1);
  EXPECT_FLOAT_EQ(g->percusiones[0].fuente->volume(), 0.9f);
  h.Advance(2.6);
  g->Percutir(1);
  h.Advance(3);
  const std::vector<float>& mix = Audio::Captured();
  // Every click starts on a beat of the common start; once both are on, each click is both loops'.
  int clics = 0, juntos = 0;
  // The mix holds left and right samples in turn, so a step of 2 reads one channel and i / 2 is
  // the position in time. The loop begins at 2 because each sample is compared with the one before
  // it.
  for (std::size_t i = 2; i + 1 < mix.size(); i += 2) {
    const float v = mix[i], antes = mix[i - 2];
    // A click begins where the level rises above 0.01 straight after near silence, so its 48
    // samples are counted once.
    if (std::fabs(v) > 0.01f && std::fabs(antes) < 0.005f) {
      const std::int64_t s = desde + static_cast<std::int64_t>(i / 2);
      EXPECT_EQ((s - inicio) % Testing::Beat, 0) << s;
      ++clics;
      // Half way into the click the level tells how many loops sound: 0.9 * 0.1 = 0.09 for the
      // first alone and 0.9 * (0.1 + 0.2) = 0.27 for both, with 0.2 between them.
      const float nivel = mix[i + 2 * 24];
      if (nivel > 0.2f) {
        EXPECT_NEAR(nivel, 0.27f, 0.01f);
        ++juntos;
      }
    }
  }
  // The first loop is on for 5.75 s, which holds at least nine beats, and both are on for 3 s,
  // about five. The lower limits leave room for clicks that fall in a fade.
  EXPECT_GE(clics, 8);
  EXPECT_GE(juntos, 4);
  EXPECT_EQ(g->percusiones[0].fuente->timeSamples(), g->percusiones[1].fuente->timeSamples());
}

TEST_F(PistasTest, ButtonsAndHalosPeakOnTheHeardBeatAlsoWithAnOutputLatency) {
  for (double latencia : {0.0, 0.137}) {
    Audio::SimulateOutputLatency(latencia);
    // Closing and opening again gives the loops a new common start under the new latency, with
    // every loop off.
    h.PressBack();
    Abrir(3);
    g->Percutir(0);
    h.Advance(1.3);
    g->Percutir(2);
    h.Advance(0.6);
    std::vector<double> botones = Picos(*Boton(0), 3.1);
    ASSERT_GE(botones.size(), 4u) << latencia;
    // The scale is seen once a frame, so the highest sample can lie up to half a frame from the
    // true peak. The extra hundredth allows for rounding.
    for (double t : botones) EXPECT_LT(Fase(t), 0.51 / 60) << latencia;
    std::vector<double> halos = Picos(*Halo(2), 2);
    ASSERT_GE(halos.size(), 3u) << latencia;
    for (double t : halos) EXPECT_LT(Fase(t), 0.51 / 60) << latencia;
    // Both buttons pulse together, whenever each was switched on.
    EXPECT_NEAR(Boton(0)->transform().localScale().x, Boton(2)->transform().localScale().x, 1e-4f);
    // The heard clock runs behind the mix clock by exactly the output latency. Pulses tied to the
    // mix clock would come early by that amount.
    EXPECT_NEAR(Audio::Clock() - Audio::HeardClock(), latencia, 1e-9);
  }
}

TEST_F(PistasTest, MinutesOfTheCapturedMixStayOnTheBeatWithoutDriftAndThePulsesWithIt) {
  h.SetStep(1.0 / 20);  // a coarse frame clock: the mix and the pulses must not care
  Audio::SetCapture(true);
  const std::int64_t desde = Audio::ClockSamples();
  const std::int64_t inicio = std::llround(g->inicioPistas * 48000);
  g->Percutir(0);
  g->Percutir(1);
  h.Advance(180);
  const std::vector<float>& mix = Audio::Captured();
  // Two floats per sample time over at least 179 s. Without this check a short or empty capture
  // could pass through the loop below with nothing tested.
  ASSERT_GE(mix.size(), 2u * 48000 * 179);
  std::int64_t ultimo = -1;
  int clics = 0;
  for (std::size_t i = 2; i < mix.size(); i += 2)
    if (std::fabs(mix[i]) > 0.01f && std::fabs(mix[i - 2]) < 0.005f) {
      const std::int64_t s = desde + static_cast<std::int64_t>(i / 2);
      ASSERT_EQ((s - inicio) % Testing::Beat, 0) << "click " << clics << " at " << s;
      // The -1 in ultimo means no click yet. From the second click on, the distance must be
      // exactly one beat, which also catches a missing click that the phase check would not
      // notice.
      if (ultimo >= 0) { ASSERT_EQ(s - ultimo, Testing::Beat) << "click " << clics; }
      ultimo = s;
      ++clics;
    }
  // 180 s hold 300 beats, and a few may be lost to the delayed start and the fade-in.
  EXPECT_GE(clics, 295);  // a click on every beat of three minutes
  // Picos takes off a frame of 1/60 s, so the default step has to be back before it is used.
  h.SetStep(platform::Testing::Harness::DefaultStep);
  Audio::SetCapture(false);
  const std::vector<double> picos = Picos(*Boton(1), 2);
  ASSERT_GE(picos.size(), 3u);
  for (double t : picos) EXPECT_LT(Fase(t), 0.51 / 60);
}

TEST_F(PistasTest, SwitchingOffFadesTheLoopWhileItRunsOnAndHidesTheHalo) {
  g->Percutir(1);
  h.Advance(1);
  g->Percutir(1);
  EXPECT_FALSE(g->percusiones[1].prendida);
  h.Advance(0.2);
  EXPECT_EQ(g->percusiones[1].fuente->volume(), 0);
  // The loop keeps running unheard, so that switching it on again finds it still in step with the
  // others.
  EXPECT_TRUE(g->percusiones[1].fuente->isPlaying());
  EXPECT_FALSE(Halo(1)->activeSelf());
  EXPECT_FLOAT_EQ(Boton(1)->transform().localScale().x, 1);
  EXPECT_FALSE(platform::Tweens::IsTweening(&Boton(1)->transform()));
}

TEST_F(PistasTest, RepeatedSwitchingNeverStacksTheHalosTurnOrPulse) {
  for (int i = 0; i < 7; ++i) {
    g->Percutir(0);
    // Two frames are shorter than the 0.1 s fade, so some switches interrupt the change before
    // them, while 20 frames let it finish. Seven switches, an odd number, leave the loop on.
    h.Frames(i % 3 == 0 ? 20 : 2);
  }
  ASSERT_TRUE(g->percusiones[0].prendida);
  h.Advance(1);
  const float a0 = Halo(0)->transform().localEulerAngles().z;
  h.Advance(1.5);
  // In 1.5 s of a 6 s turn the halo covers a quarter, -90 degrees. Two stacked turns would double
  // that.
  EXPECT_NEAR(Halo(0)->transform().localEulerAngles().z - a0, -90, 2);  // one turn per 6 s, no faster
  EXPECT_LE(Halo(0)->transform().localScale().x, 1.12f + 1e-4f);
  // Kill returns how many animations it ended, which gives an exact count but also stops them, so
  // it comes after the checks that need the halo moving.
  EXPECT_EQ(platform::Tweens::Kill(&Halo(0)->transform()), 2);   // the beat pulse and the turn
  EXPECT_EQ(platform::Tweens::Kill(&Boton(0)->transform()), 1);  // the beat pulse

  g->Percutir(1);
  h.Advance(0.5);
  g->Percutir(1);
  h.Advance(0.3);
  EXPECT_FALSE(platform::Tweens::IsTweening(&Halo(1)->transform()));  // an off halo runs nothing
  EXPECT_FALSE(Halo(1)->activeSelf());
}

TEST_F(PistasTest, ClosingStopsEverythingAndReopeningRestartsAllLoopsOffFromTheirBeginning) {
  g->Percutir(0);
  g->Percutir(2);
  g->TocarCuerda(1);
  h.Advance(1);
  h.PressBack();
  for (const auto& p : g->percusiones) {
    EXPECT_FALSE(p.prendida);
    EXPECT_FALSE(p.fuente->isPlaying());
    EXPECT_FALSE(p.estela->object().activeSelf());
  }
  for (const Bocinas& b : g->vocesCuerda)
    for (const auto& f : b.fuentes) EXPECT_FALSE(f->isPlaying());
  // Back to -1, the mark for a string not yet plucked, so the guard does not carry over to the
  // next opening.
  EXPECT_EQ(g->ultimoToque[1], -1);
  EXPECT_EQ(platform::EnsureRectTransform(*g->cuerdas[1].cuerda).anchoredPosition(), g->posicionesCuerda[1]);
  h.Advance(0.5);
  // The menu is called directly because the fixture's own Abrir runs 0.5 s of frames. With no
  // frame in between, the start can be compared with the present clock, and the buttons are still
  // at scale 0.
  menu->Abrir(3);
  const double inicio = g->inicioPistas;
  EXPECT_NEAR(inicio, Audio::Clock() + 0.1, 1e-9);
  EXPECT_FLOAT_EQ(Boton(0)->transform().localScale().x, 0);  // the buttons pop in again
  // Half of the 0.1 s lead: the sources count as playing, but their position stays at 0 until the
  // common start.
  h.Advance(0.05);
  for (const auto& p : g->percusiones) {
    EXPECT_FALSE(p.prendida);
    EXPECT_TRUE(p.fuente->isPlaying());
    EXPECT_EQ(p.fuente->timeSamples(), 0);  // still waiting for the common start
    EXPECT_EQ(p.fuente->volume(), 0);
  }
  h.Advance(1);
  // The entrance has finished and no loop is on, so each button must rest at exactly 1 with no
  // pulse left from the previous opening.
  for (std::size_t i = 0; i < g->percusiones.size(); ++i)
    EXPECT_FLOAT_EQ(g->percusiones[i].boton->transform().localScale().x, 1) << i;
}

}  // namespace
}  // namespace Fenlora::Instrumentos
