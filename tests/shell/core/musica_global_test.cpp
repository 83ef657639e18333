// The music switch: the stored state, registering sources weakly, pruning destroyed ones, and
// mute that lets playback run on.
#include "shell/core/musica_global.h"

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/io/preferences.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora {
namespace {

using platform::AudioSource;
using platform::Object;
using platform::Preferences;

// These tests check a music switch kept as an integer preference together with a static list of
// audio sources. Registrar adds a source and sets its mute from the switch; Apagar, when the state
// really changes, saves it, drops destroyed sources, sets the mute of the rest and tells the
// listeners. The fixture restarts the engine so that the list begins empty, and records each
// notice in avisos.
class MusicaGlobalTest : public Testing::ShellTest {
 protected:
  MusicaGlobalTest() { h.Restart(); }

  AudioSource* Fuente(const char* nombre) {
    auto* fuente = Object::Create(nombre)->AddComponent<AudioSource>();
    // Keeps the source from starting by itself, so playback begins where a test calls Play.
    fuente->SetPlayOnWake(false);
    return fuente;
  }

  // A looping clip of a constant non-zero level, 2 s long.
  static platform::SharedClip Tono() {
    // 2 s of two floats per moment. The level is constant and not zero, so sound that gets through
    // shows up in the captured samples.
    return platform::Share(platform::AudioClip("tono", std::vector<float>(2 * platform::AudioRate * 2, 0.25f)));
  }

  // Declared before the subscription that writes to it: members are destroyed in reverse order, so
  // the listener goes first.
  std::vector<bool> avisos;
  platform::Subscription sub = MusicaGlobal::alCambiar.Subscribe([this](bool a) { avisos.push_back(a); });
};

TEST_F(MusicaGlobalTest, OffOnlyWhenTheStoredValueIsOne) {
  struct Caso {
    int guardado;
    bool apagada;
  };
  // Exactly 1 means off; 2 and -1 count as on, so the test is for equality and not for a value
  // other than zero.
  for (const Caso& c : {Caso{0, false}, Caso{1, true}, Caso{2, false}, Caso{-1, false}}) {
    Preferences::SetInt(MusicaGlobal::Clave, c.guardado);
    EXPECT_EQ(MusicaGlobal::Apagada(), c.apagada) << c.guardado;
  }
  Preferences::DeleteKey(MusicaGlobal::Clave);
  EXPECT_FALSE(MusicaGlobal::Apagada());
  // The text "1" is not the integer 1, so it reads as on.
  Preferences::SetString(MusicaGlobal::Clave, "1");
  EXPECT_FALSE(MusicaGlobal::Apagada());
}

TEST_F(MusicaGlobalTest, StoredTwoCountsAsOnAndSwitchingOnLeavesIt) {
  Preferences::SetInt(MusicaGlobal::Clave, 2);
  // The state already reads as on, so nothing is written and the 2 is not tidied into a 0.
  MusicaGlobal::Apagar(false);
  EXPECT_EQ(Preferences::GetInt(MusicaGlobal::Clave), 2);
  EXPECT_TRUE(avisos.empty());
}

TEST_F(MusicaGlobalTest, ApagarStoresSavesAndTellsListeners) {
  MusicaGlobal::Apagar(true);
  MusicaGlobal::Apagar(true);  // no change: nothing
  Preferences::Reset();        // re-read from the file: it was saved at once
  EXPECT_EQ(Preferences::GetInt(MusicaGlobal::Clave), 1);
  MusicaGlobal::Apagar(false);
  Preferences::Reset();
  EXPECT_EQ(Preferences::GetInt(MusicaGlobal::Clave), 0);
  // Two notices for three calls: the repeated Apagar(true) added none.
  EXPECT_EQ(avisos, (std::vector<bool>{true, false}));
}

TEST_F(MusicaGlobalTest, RegistrarListsOnceAndAppliesTheSwitchEveryTime) {
  AudioSource* a = Fuente("a");
  MusicaGlobal::Registrar(nullptr);
  EXPECT_EQ(MusicaGlobal::Registradas(), 0);
  MusicaGlobal::Registrar(a);
  EXPECT_FALSE(a->mute());
  MusicaGlobal::Apagar(true);
  EXPECT_TRUE(a->mute());
  // Unmuted by hand, so that the mute seen below can only come from registering again.
  a->SetMute(false);
  MusicaGlobal::Registrar(a);  // again: one entry, mute re-applied
  EXPECT_EQ(MusicaGlobal::Registradas(), 1);
  EXPECT_TRUE(a->mute());
  AudioSource* b = Fuente("b");
  MusicaGlobal::Registrar(b);  // registered while off: starts muted
  EXPECT_TRUE(b->mute());
  MusicaGlobal::Apagar(false);
  EXPECT_FALSE(a->mute());
  EXPECT_FALSE(b->mute());
}

TEST_F(MusicaGlobalTest, ApagarPrunesDestroyedSourcesAndMutesTheRest) {
  AudioSource* fuentes[4] = {Fuente("0"), Fuente("1"), Fuente("2"), Fuente("3")};
  for (AudioSource* f : fuentes) MusicaGlobal::Registrar(f);
  // The objects are kept to reach the surviving sources through GetComponent after the other two
  // are gone.
  Object* viva1 = &fuentes[1]->object();
  Object* viva3 = &fuentes[3]->object();
  Object::Destroy(&fuentes[0]->object());
  Object::Destroy(&fuentes[2]->object());
  h.Frames(1);                                // destroyed at the end of the frame
  EXPECT_EQ(MusicaGlobal::Registradas(), 4);  // still listed until the next Apagar
  MusicaGlobal::Apagar(true);
  EXPECT_EQ(MusicaGlobal::Registradas(), 2);
  EXPECT_TRUE(viva1->GetComponent<AudioSource>()->mute());
  EXPECT_TRUE(viva3->GetComponent<AudioSource>()->mute());
  EXPECT_EQ(avisos, (std::vector<bool>{true}));
}

TEST_F(MusicaGlobalTest, ApagarTheSameFrameASourceIsDestroyedSkipsIt) {
  AudioSource* a = Fuente("a");
  MusicaGlobal::Registrar(a);
  Object::Destroy(&a->object());  // handles read null at once, memory goes at the end of the frame
  MusicaGlobal::Apagar(true);
  EXPECT_EQ(MusicaGlobal::Registradas(), 0);
  // Runs the end of the frame, where the destroyed source's memory goes, after the list has
  // dropped its entry.
  h.Frames(1);
}

TEST_F(MusicaGlobalTest, EngineStartEmptiesTheListAndKeepsTheStoredSwitch) {
  MusicaGlobal::Registrar(Fuente("a"));
  MusicaGlobal::Apagar(true);
  // The list lives in memory and is emptied; the switch lives in the preferences and remains, so b
  // starts muted.
  h.Restart();
  EXPECT_EQ(MusicaGlobal::Registradas(), 0);
  EXPECT_TRUE(MusicaGlobal::Apagada());
  AudioSource* b = Fuente("b");
  MusicaGlobal::Registrar(b);
  EXPECT_TRUE(b->mute());
}

TEST_F(MusicaGlobalTest, MuteKeepsThePlayPositionAdvancing) {
  AudioSource* musica = Fuente("musica");
  musica->SetClip(Tono());
  musica->SetLoop(true);
  MusicaGlobal::Registrar(musica);
  musica->Play();
  platform::Audio::SetCapture(true);
  h.Advance(0.5);
  double antes = musica->time();
  EXPECT_GT(antes, 0.4);

  auto nivel = [] {
    double suma = 0;
    // Absolute values, so that positive and negative samples cannot cancel out: the sum is 0 only
    // when each captured sample is 0.
    for (float s : platform::Audio::Captured()) suma += std::fabs(s);
    return suma;
  };
  MusicaGlobal::Apagar(true);
  h.Frames(2);  // let the volume ramp finish
  // Drops the samples of the ramp, which are not silent yet and would spoil the exact comparison
  // with 0.
  platform::Audio::ClearCapture();
  h.Advance(0.5);
  EXPECT_TRUE(musica->isPlaying());
  // 0.5 s plus the two ramp frames. The position stays near 1 s, well short of the 2 s loop, so it
  // needs no wrapping.
  EXPECT_NEAR(musica->time(), antes + 0.5 + 2.0 / 60, 0.05);
  EXPECT_EQ(nivel(), 0.0);  // silent while muted

  double apagada = musica->time();
  MusicaGlobal::Apagar(false);
  h.Frames(2);
  platform::Audio::ClearCapture();
  h.Advance(0.2);
  EXPECT_GT(musica->time(), apagada + 0.2);  // continued, not restarted
  EXPECT_GT(nivel(), 0.0);
  // Capture is a global setting and would go on recording after this test.
  platform::Audio::SetCapture(false);
}

}  // namespace
}  // namespace Fenlora
