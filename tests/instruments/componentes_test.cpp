// The shared instrument components: the voice pool, the slide-to-play trigger, the fitter and the
// idle squash.
#include <algorithm>
#include <cmath>

#include "instruments/ajuste_al_hueco.h"
#include "instruments/bocinas.h"
#include "instruments/boton_squish.h"
#include "instruments/toque_al_pasar.h"
#include "tests/instruments/instrumentos_test_support.h"

namespace Fenlora::Instrumentos {
namespace {

using platform::AudioSource;
using platform::Object;
using platform::Vec2;
namespace UiTesting = platform::UiTesting;

class BocinasTest : public Testing::InstrumentosTest {};

// The last argument is an optional model: the new voices take only its output group here, while
// the priority comes from the third argument and the blend is 0.
TEST_F(BocinasTest, MakesItsVoicesOnTheOwnerWithPriorityBlendAndTheModelsGroup) {
  Object* dueno = Object::Create("Dueno");
  auto* modelo = dueno->AddComponent<AudioSource>();
  modelo->SetOutputGroup(platform::AudioGroup::Create("Instrumentos"));
  Bocinas b(*dueno, 3, 64, 0.1f, modelo);
  ASSERT_EQ(b.fuentes.size(), 3u);
  for (const auto& f : b.fuentes) {
    EXPECT_EQ(&f->object(), dueno);
    EXPECT_FALSE(f->playOnWake());
    EXPECT_EQ(f->priority(), 64);
    EXPECT_EQ(f->spatialBlend(), 0);
    EXPECT_EQ(f->outputGroup(), modelo->outputGroup());
  }
  // With no model there is no group to copy, so the voice keeps a null output group.
  Bocinas sinModelo(*dueno, 1, 128, 0.1f);
  EXPECT_EQ(sinModelo.fuentes[0]->outputGroup(), nullptr);
}

// turno is the index of the voice that takes the next note. Tocar plays on it, moves turno on, and
// then starts fading the voice turno now points to, so that voice is quiet by the time it is
// needed.
TEST_F(BocinasTest, TwoVoicesRotateAndTheNextVoiceFadesWhileTheNewNoteStarts) {
  Object* dueno = Object::Create("Dueno");
  Bocinas b(*dueno, 2, 128, 0.2f);
  const platform::SharedClip nota = Testing::Clip("nota", 2);
  AudioSource* a = b.fuentes[0].Get();
  AudioSource* c = b.fuentes[1].Get();

  b.Tocar(nota, 0.8f, 1.5f);
  h.Frames(1);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->volume(), 0.8f);
  EXPECT_FLOAT_EQ(a->pitch(), 1.5f);
  EXPECT_EQ(b.turno, 1);

  b.Tocar(nota, 1, 1);  // the first note now fades over 0.2 s while the second starts
  EXPECT_EQ(b.turno, 0);
  // Half of the 0.2 s fade has passed, so a volume that began at 0.8 should be near 0.4. The wide
  // bounds avoid tying the test to the exact curve.
  h.Advance(0.1);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_GT(a->volume(), 0.2f);
  EXPECT_LT(a->volume(), 0.6f);
  EXPECT_FLOAT_EQ(c->volume(), 1);
  // This makes 0.25 s since the second note, past the end of the fade: the voice must be stopped
  // as well as silent.
  h.Advance(0.15);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->volume(), 0);

  b.Tocar(nota, 1, 1);  // the third note takes the first voice again, at full volume
  h.Frames(1);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->volume(), 1);
  EXPECT_EQ(b.turno, 1);
  EXPECT_LT(c->volume(), 1);  // and the second one fades
}

// The notes come one frame apart, far quicker than the 0.5 s fade, so the third note finds its
// voice still fading. Taking the voice must end that fade, or it would go on pulling down the
// volume of the new note.
TEST_F(BocinasTest, ThreeQuickNotesOnTwoVoicesCutNothingBeforeItsFade) {
  Object* dueno = Object::Create("Dueno");
  Bocinas b(*dueno, 2, 128, 0.5f);
  const platform::SharedClip nota = Testing::Clip("nota", 2);
  b.Tocar(nota, 1, 1);
  h.Frames(1);
  b.Tocar(nota, 1, 1);
  h.Frames(1);
  EXPECT_TRUE(b.fuentes[0]->isPlaying());  // fading, still heard
  EXPECT_TRUE(b.fuentes[1]->isPlaying());
  b.Tocar(nota, 1, 1);  // takes the first voice from its fade
  h.Frames(1);
  EXPECT_FLOAT_EQ(b.fuentes[0]->volume(), 1);
  EXPECT_TRUE(b.fuentes[1]->isPlaying());
}

// With a single voice the next one is also the one just started, so a fade ahead would silence the
// very note that was asked for. turno wraps back to 0 each time.
TEST_F(BocinasTest, OneVoiceNeverPreFadesEachNoteCutsThePrevious) {
  Object* dueno = Object::Create("Dueno");
  Bocinas b(*dueno, 1, 128, 0.05f);
  const platform::SharedClip nota = Testing::Clip("nota", 2);
  b.Tocar(nota, 1, 1);
  // Four times the fade length: a fade started by mistake would have brought the volume down by
  // now.
  h.Advance(0.2);
  EXPECT_FLOAT_EQ(b.fuentes[0]->volume(), 1);
  EXPECT_EQ(b.turno, 0);
  b.Tocar(nota, 1, 1);
  h.Advance(0.2);
  EXPECT_TRUE(b.fuentes[0]->isPlaying());
  EXPECT_FLOAT_EQ(b.fuentes[0]->volume(), 1);
  // Without a restart the voice would stand at about 0.4 s, the sum of both waits.
  EXPECT_LT(b.fuentes[0]->time(), 0.3);  // started again
}

// Two notes on three voices leave voices 0 and 1 playing at full volume, since the voice each note
// fades ahead is not the other's. Voice 2 stays unused and serves as the control.
TEST_F(BocinasTest, ApagarFadesOnlyPlayingVoicesAndCallarStopsAtOnce) {
  Object* dueno = Object::Create("Dueno");
  Bocinas b(*dueno, 3, 128, 1);
  const platform::SharedClip nota = Testing::Clip("nota", 3);
  b.Tocar(nota, 1, 1);
  b.Tocar(nota, 1, 1);
  h.Frames(1);
  // Apagar takes its own fade time, 0.3 s here, and not the 1 s given to the constructor. The
  // checks fall at 0.15 s, midway, and at 0.35 s, past the end.
  b.Apagar(0.3f);
  h.Advance(0.15);
  EXPECT_LT(b.fuentes[0]->volume(), 1);
  EXPECT_LT(b.fuentes[1]->volume(), 1);
  EXPECT_FLOAT_EQ(b.fuentes[2]->volume(), 1);  // never played: left alone
  h.Advance(0.2);
  EXPECT_FALSE(b.fuentes[0]->isPlaying());
  EXPECT_FALSE(b.fuentes[1]->isPlaying());

  b.Tocar(nota, 1, 1);
  b.Tocar(nota, 1, 1);
  h.Frames(1);
  b.Callar();
  // No fade may outlive Callar, or it would keep writing the volume of a voice that has since been
  // given another note.
  EXPECT_EQ(platform::Tweens::ActiveCount(), 0);
  for (const auto& f : b.fuentes) EXPECT_FALSE(f->isPlaying());
}

// A null clip must not use up a turn: turno stays at 0, so the next real note still gets the first
// voice.
TEST_F(BocinasTest, NothingWithoutAClip) {
  Object* dueno = Object::Create("Dueno");
  Bocinas b(*dueno, 2, 128, 0.1f);
  b.Tocar(nullptr, 1, 1);
  EXPECT_EQ(b.turno, 0);
  EXPECT_FALSE(b.fuentes[0]->isPlaying());
}

// ---------------------------------------------------------------- slide-to-play

class ToqueAlPasarTest : public Testing::InstrumentosTest {
 protected:
  // Keys are 90 wide and 100 apart, so a slide crosses a gap of 10 between neighbours and leaves
  // one key before it enters the next. The index goes into tocadas each time the key fires, which
  // records both order and repeats.
  ToqueAlPasar* Tecla(int i) {
    auto* t = Imagen(("Tecla-" + std::to_string(i)).c_str(), {150.0f + 100 * i, 1000}, {90, 400})
                  ->object()
                  .AddComponent<ToqueAlPasar>();
    subs.push_back(t->alTocar.Subscribe([this, i] { tocadas.push_back(i); }));
    return t;
  }
  std::vector<int> tocadas;
  // Declared after tocadas and therefore destroyed before it, so the subscriptions go while the
  // vector their callbacks write to still exists.
  std::vector<platform::Subscription> subs;
};

TEST_F(ToqueAlPasarTest, AFingerSlidingAcrossFiveKeysPlaysEachOnce) {
  for (int i = 0; i < 5; ++i) Tecla(i);
  std::vector<Vec2> camino;
  // Steps of 20 put several points inside each 90-wide key. A key that fired on every move instead
  // of on entry would appear more than once.
  for (float x = 120; x <= 600; x += 20) camino.push_back({x, 1000});
  UiTesting::DragAlong(camino);
  EXPECT_EQ(tocadas, (std::vector<int>{0, 1, 2, 3, 4}));
}

// A finger that lands on a key enters it and presses it at the same moment, and both can trigger
// the note. ultimoCuadro keeps the frame of the last firing so that the second event in that frame
// is dropped.
TEST_F(ToqueAlPasarTest, APressFiresOnceEvenWhenEnterAndPressArriveInOneFrame) {
  ToqueAlPasar* t = Tecla(0);
  UiTesting::Press({150, 1000});
  h.Frames(1);
  EXPECT_EQ(tocadas, (std::vector<int>{0}));
  EXPECT_EQ(t->ultimoCuadro, platform::Time::FrameCount());
  UiTesting::Release({150, 1000});
  h.Frames(1);
  UiTesting::Press({150, 1000});  // a new press in a later frame fires again
  h.Frames(1);
  EXPECT_EQ(tocadas, (std::vector<int>{0, 0}));
  UiTesting::Release({150, 1000});
  h.Frames(1);
}

// The drag starts off the key and ends on it, so the key is entered but never pressed. The tap
// afterwards shows that pressing still works with the flag set.
TEST_F(ToqueAlPasarTest, SoloAlPresionarIgnoresSlidingIn) {
  ToqueAlPasar* t = Tecla(0);
  t->soloAlPresionar = true;
  UiTesting::DragAlong({{600, 1000}, {400, 1000}, {150, 1000}, {160, 1000}});
  EXPECT_TRUE(tocadas.empty());
  UiTesting::Tap({150, 1000});
  EXPECT_EQ(tocadas, (std::vector<int>{0}));
}

// A mouse can hover, which a finger cannot, so entering the key counts only while the button is
// down. The pointer leaves the key before the button goes down elsewhere, so the second pass is a
// new entry.
TEST_F(ToqueAlPasarTest, TheMouseSlidesInOnlyWithItsButtonHeld) {
  Tecla(0);
  UiTesting::Move({600, 1000}, platform::MousePointerId);
  h.Frames(1);
  UiTesting::Move({150, 1000}, platform::MousePointerId);
  h.Frames(1);
  EXPECT_TRUE(tocadas.empty());
  UiTesting::Move({600, 1000}, platform::MousePointerId);
  h.Frames(1);
  UiTesting::Press({600, 1000}, platform::MousePointerId);
  h.Frames(1);
  UiTesting::Move({150, 1000}, platform::MousePointerId);
  h.Frames(1);
  EXPECT_EQ(tocadas, (std::vector<int>{0}));
  UiTesting::Release({150, 1000}, platform::MousePointerId);
  h.Frames(1);
}

// ---------------------------------------------------------------- fitter

class AjusteAlHuecoTest : public Testing::InstrumentosTest {
 protected:
  // The starting scale of 0.7 matches none of the fitted results, so a test can tell a scale that
  // was written from one that was left alone.
  AjusteAlHueco* Armar(Vec2 padre, Vec2 propio, float angulo) {
    Object* p = platform::CreateUiObject("Padre", &lienzo->object());
    platform::RectTransform& rp = platform::EnsureRectTransform(*p);
    rp.SetSizeDelta(padre);
    Object* e = platform::CreateUiObject("Instrumento", p);
    platform::RectTransform& re = platform::EnsureRectTransform(*e);
    re.SetSizeDelta(propio);
    re.SetLocalEulerAngles({0, 0, angulo});
    re.SetLocalScale({0.7f, 0.7f, 1});
    return e->AddComponent<AjusteAlHueco>();
  }
};

// The angle counts modulo 180, and the sides swap only strictly between 45 and 135. So -1000 is
// the same as 80 and is turned, giving 1006 / 2000 = 0.503, while -225 is the same as 135 and is
// plain.
TEST_F(AjusteAlHuecoTest, FitsPlainTurnedAndOddAngles) {
  struct Caso {
    float angulo;
    float escala;
  };
  // Free area 1006 x 2391 for an instrument of 1000 x 2000: 1.006 plain, 0.503 turned.
  for (const Caso& c : {Caso{0, 1.006f}, Caso{90, 0.503f}, Caso{-90, 0.503f}, Caso{270, 0.503f}, Caso{450, 0.503f},
                        Caso{45, 1.006f}, Caso{135, 1.006f}, Caso{46, 0.503f}, Caso{134, 0.503f}, Caso{180, 1.006f},
                        Caso{200, 1.006f}, Caso{-225, 1.006f}, Caso{-1000, 0.503f}, Caso{720, 1.006f}}) {
    AjusteAlHueco* a = Armar({1242, 2688}, {1000, 2000}, c.angulo);
    EXPECT_NEAR(a->Ajustar(), c.escala, 1e-5f) << c.angulo;
    const auto& rt = platform::EnsureRectTransform(a->object());
    EXPECT_NEAR(rt.localScale().x, c.escala, 1e-5f);
    EXPECT_NEAR(rt.localScale().y, c.escala, 1e-5f);
    EXPECT_EQ(rt.localScale().z, 1);
    EXPECT_NEAR(rt.anchoredPosition().x, 0, 1e-4f);
    // The position moves by half the difference of the two vertical margins, which together take
    // 297 units of the height. The horizontal ones are equal, so x stays 0.
    EXPECT_NEAR(rt.anchoredPosition().y, -52.5f, 1e-4f);
    // Destroying the parent takes the instrument with it, so each case builds its own pair.
    platform::Object::Destroy(a->object().parent());
    h.Frames(1);
  }
}

TEST_F(AjusteAlHuecoTest, TheScaleCapAndUnevenMarginsCentreTheFreeArea) {
  AjusteAlHueco* a = Armar({1242, 2688}, {100, 100}, 0);
  // These margins leave 942 x 2338, which would fit a 100 x 100 instrument at 9.42, so the cap of
  // 3 decides. The centre moves by (200 - 100) / 2 = 50 on x and (50 - 300) / 2 = -125 on y.
  a->margen = {200, 50, 100, 300};
  EXPECT_FLOAT_EQ(a->Ajustar(), 3);
  const auto& rt = platform::EnsureRectTransform(a->object());
  EXPECT_FLOAT_EQ(rt.anchoredPosition().x, 50);
  EXPECT_FLOAT_EQ(rt.anchoredPosition().y, -125);
}

TEST_F(AjusteAlHuecoTest, EmptySizesChangeNothing) {
  struct Caso {
    Vec2 padre, propio;
  };
  // Widths of 236 and heights of 297 are used up exactly by the default margins, so the free area
  // is zero, and the third case makes it negative. The last two have an instrument with a zero or
  // negative side.
  for (const Caso& c : {Caso{{236, 2688}, {100, 100}}, Caso{{1242, 297}, {100, 100}}, Caso{{100, 100}, {100, 100}},
                        Caso{{1242, 2688}, {0, 100}}, Caso{{1242, 2688}, {100, -5}}}) {
    AjusteAlHueco* a = Armar(c.padre, c.propio, 0);
    auto& rt = platform::EnsureRectTransform(a->object());
    rt.SetAnchoredPosition({7, 8});
    // When nothing can be fitted, Ajustar returns the scale already there and leaves the position
    // at the marker {7, 8}.
    EXPECT_FLOAT_EQ(a->Ajustar(), 0.7f);
    EXPECT_FLOAT_EQ(rt.localScale().x, 0.7f);
    EXPECT_FLOAT_EQ(rt.anchoredPosition().x, 7);
    EXPECT_FLOAT_EQ(rt.anchoredPosition().y, 8);
    platform::Object::Destroy(a->object().parent());
    h.Frames(1);
  }
}

// ---------------------------------------------------------------- idle squash

using BotonSquishTest = Testing::InstrumentosTest;

TEST_F(BotonSquishTest, LoopsFromItsOwnScaleAndRestoresItWhenDisabled) {
  platform::Image* img = Imagen("Boton", {500, 500}, {100, 100});
  img->transform().SetLocalScale({2, 2, 1});
  // The object is switched off while the component is added, so retraso is set before the
  // component first becomes active and reads it.
  img->object().SetActive(false);
  auto* s = img->object().AddComponent<BotonSquish>();
  s->retraso = 0.5f;
  img->object().SetActive(true);
  const double t0 = platform::Time::RealTime();
  Hasta(t0 + 0.45);
  EXPECT_FLOAT_EQ(img->transform().localScale().x, 2);  // still waiting
  // The starting values lie outside the range of scales near 2, so the first sample replaces them.
  float xMax = 0, yMin = 9, xMin = 9;
  while (platform::Time::RealTime() < t0 + 0.5 + 2.8) {
    h.Frames(1);
    const platform::Vec3 e = img->transform().localScale();
    xMax = std::max(xMax, e.x);
    yMin = std::min(yMin, e.y);
    // The smallest x counts only after 0.7 s of motion. Before that the resting scale of 2 would
    // satisfy the check without the button ever having come back.
    if (platform::Time::RealTime() > t0 + 0.5 + 0.7) xMin = std::min(xMin, e.x);
  }
  EXPECT_NEAR(xMax, 2 * 1.06f, 0.002f);  // stretched on x, squashed on y, and back
  EXPECT_NEAR(yMin, 2 * 0.94f, 0.002f);
  EXPECT_NEAR(xMin, 2, 0.002f);
  s->SetEnabled(false);
  // An exact comparison, since disabling must put back the stored scale and not leave it wherever
  // the squash had got to.
  EXPECT_EQ(img->transform().localScale(), (platform::Vec3{2, 2, 1}));
  EXPECT_FALSE(s->tween.IsActive());
}

}  // namespace
}  // namespace Fenlora::Instrumentos
