// The menu song carried into a game scene and back: remembered clip, position and volume, the
// component's source, its fades, pause and mute, and the position handed back when it ends.
#include "shell/core/musica_del_menu.h"

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "shell/core/musica_global.h"
#include "shell/core/servicios_carga.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora {
namespace {

using platform::AudioSource;
using platform::Object;

// These tests step the menu song component on a fixed clock of 60 frames a second, so playback
// times can be worked out as frames divided by 60. The remembered clip, time and volume are static
// state: Recordar and SiguioEn write them, a component added by Poner reads them on its first
// frame to make its source, and the component's end writes the reached time back. An engine
// restart clears the three. Reads that touch the source therefore need at least one frame after
// Poner.
constexpr double Paso = 1.0 / 60.0;

class MusicaDelMenuTest : public Testing::ShellTest {
 protected:
  MusicaDelMenuTest() {
    // The remembered song is static, so without this a clip or time left by one test would leak
    // into the next.
    h.Restart();
    // "Juego" carries the menu song on its controller object.
    platform::Scenes::Register("Juego", [this] { musica = Main::MusicaDelMenu::Poner(Object::Create("Controlador")); });
    platform::Scenes::Register("Main", [] { Object::Create("Casa"); });
  }

  // A constant tone of that many seconds.
  static platform::SharedClip Tono(double segundos, const char* nombre = "tono") {
    // n counts moments in time and the buffer holds two floats for each, so 2 s needs 2 *
    // AudioRate moments and twice that many floats. The cast drops a fraction of a moment.
    const auto n = static_cast<std::size_t>(segundos * platform::AudioRate);
    return platform::Share(platform::AudioClip(nombre, std::vector<float>(2 * n, 0.25f)));
  }

  // Set when the "Juego" scene is built and valid while that scene lives. Tests that call Poner
  // themselves leave it null.
  Main::MusicaDelMenu* musica = nullptr;
};

TEST_F(MusicaDelMenuTest, RemembersTheSongAndResetsAtEngineStart) {
  EXPECT_EQ(Main::MusicaDelMenu::CancionDelMenu(), nullptr);
  EXPECT_EQ(Main::MusicaDelMenu::TiempoDelMenu(), 0);
  EXPECT_EQ(Main::MusicaDelMenu::VolumenDelMenu(), 1);
  const platform::SharedClip a = Tono(2, "a"), b = Tono(2, "b");
  Main::MusicaDelMenu::Recordar(a, 0.7f);
  Main::MusicaDelMenu::SiguioEn(1.5f);
  Main::MusicaDelMenu::Recordar(a, 0.5f);  // the same clip keeps its position
  EXPECT_EQ(Main::MusicaDelMenu::CancionDelMenu(), a);
  EXPECT_EQ(Main::MusicaDelMenu::TiempoDelMenu(), 1.5f);
  EXPECT_EQ(Main::MusicaDelMenu::VolumenDelMenu(), 0.5f);
  // b is as long as a, so the time goes back to 0 because the clip changed, not because the old
  // time would not fit.
  Main::MusicaDelMenu::Recordar(b, 0.8f);  // another clip starts over
  EXPECT_EQ(Main::MusicaDelMenu::CancionDelMenu(), b);
  EXPECT_EQ(Main::MusicaDelMenu::TiempoDelMenu(), 0);
  Main::MusicaDelMenu::SiguioEn(3);
  h.Restart();
  EXPECT_EQ(Main::MusicaDelMenu::CancionDelMenu(), nullptr);
  EXPECT_EQ(Main::MusicaDelMenu::TiempoDelMenu(), 0);
  EXPECT_EQ(Main::MusicaDelMenu::VolumenDelMenu(), 1);
}

TEST_F(MusicaDelMenuTest, CarriedIntoAGameAtTheRememberedTimeAndVolumeAndBack) {
  const platform::SharedClip cancion = Tono(10);
  Main::MusicaDelMenu::Recordar(cancion, 0.6f);
  Main::MusicaDelMenu::SiguioEn(3);
  h.LoadScene("Juego");
  ASSERT_NE(musica, nullptr);
  EXPECT_FALSE(musica->fuente);  // made on the first frame
  h.Frames(1);
  AudioSource* f = musica->fuente.Get();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->clip(), cancion);
  EXPECT_TRUE(f->loop());
  EXPECT_TRUE(f->isPlaying());
  EXPECT_FLOAT_EQ(f->volume(), 0.6f);
  EXPECT_NEAR(f->time(), 3 + Paso, 1e-4);  // this frame's mix played from 3 s
  EXPECT_EQ(MusicaGlobal::Registradas(), 1);
  // With the frame above this makes 60 frames, one second, so the position goes from 3 to 4 s.
  h.Frames(59);
  // Copied before the load because the source goes away with its scene.
  const double antes = f->time();
  EXPECT_NEAR(antes, 4, 1e-4);
  h.LoadScene("Main");  // the game scene ends after one more frame of sound
  EXPECT_NEAR(Main::MusicaDelMenu::TiempoDelMenu(), antes + Paso, 1e-4);
  EXPECT_EQ(Main::MusicaDelMenu::CancionDelMenu(), cancion);
}

TEST_F(MusicaDelMenuTest, PutTwiceGivesOneComponentAndOneSource) {
  Main::MusicaDelMenu::Recordar(Tono(2), 1);
  Object* o = Object::Create("Juego");
  Main::MusicaDelMenu* a = Main::MusicaDelMenu::Poner(o);
  EXPECT_EQ(Main::MusicaDelMenu::Poner(o), a);
  h.Frames(2);
  // Asked again after frames have run, when the source already exists: neither the component nor
  // its source may be doubled.
  EXPECT_EQ(Main::MusicaDelMenu::Poner(o), a);
  EXPECT_EQ(o->GetComponents<Main::MusicaDelMenu>().size(), 1u);
  EXPECT_EQ(o->GetComponents<AudioSource>().size(), 1u);
  EXPECT_EQ(platform::Audio::AliveVoices(), 1);
  EXPECT_EQ(Main::MusicaDelMenu::Poner(nullptr), nullptr);
}

// The pace is the distance to the target divided by the seconds: from 1 to 0.3 in 0.4 s is 0.7 /
// 0.4 = 1.75 per second. After 12 frames (0.2 s) the volume is 1 - 0.35 = 0.65, after 24 it is
// 0.3, and it stays there at 40. Zero seconds gives a pace of 1000, which arrives within one
// frame. A part of 1.5 is held to 1, so the distance is 0 and the pace is 0.01 instead of 0.
TEST_F(MusicaDelMenuTest, VolumeFadesTowardThePartAtTheComputedPace) {
  struct Caso {
    const char* nombre;
    float parte, segundos;
    float rapidez;
    std::vector<std::pair<int, float>> volumenes;  // frames after the call, volume then
  };
  const Caso casos[] = {
      {"0.3 over the default 0.4 s",
       0.3f,
       Main::MusicaDelMenu::SegundosPorDefecto,
       1.75f,
       {{1, 1 - 1.75f / 60}, {12, 0.65f}, {24, 0.3f}, {40, 0.3f}}},
      {"at once", 0.3f, 0, 1000, {{1, 0.3f}, {5, 0.3f}}},
      {"clamped above 1, nothing to move", 1.5f, 0.4f, 0.01f, {{1, 1}, {10, 1}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    h.Restart();
    Main::MusicaDelMenu::Recordar(Tono(4), 1);
    Main::MusicaDelMenu* m = Main::MusicaDelMenu::Poner(Object::Create("Juego"));
    // The source must exist before the fade is asked for; without one the distance would be
    // counted from volume 0.
    h.Frames(1);
    m->Volumen(c.parte, c.segundos);
    EXPECT_FLOAT_EQ(m->rapidez, c.rapidez);
    int hechos = 0;
    for (auto [frames, volumen] : c.volumenes) {
      // The table counts frames from the call to Volumen, so only the difference from the previous
      // entry is stepped.
      h.Frames(frames - hechos);
      hechos = frames;
      EXPECT_NEAR(m->fuente->volume(), volumen, 1e-5f) << "after " << frames << " frames";
    }
  }
}

TEST_F(MusicaDelMenuTest, FadeBeforeTheFirstFrameStartsThereAndFollowsTheRememberedVolume) {
  Main::MusicaDelMenu::Recordar(Tono(4), 0.8f);
  Main::MusicaDelMenu* m = Main::MusicaDelMenu::Poner(Object::Create("Juego"));
  m->Volumen(0.5f);
  // The target is the part times the remembered volume, 0.5 * 0.8 = 0.4, and the default fade
  // lasts 0.4 s, which gives a pace of 1 per second.
  EXPECT_FLOAT_EQ(m->rapidez, 0.4f / 0.4f);  // no source yet: counted from 0
  h.Frames(1);
  EXPECT_FLOAT_EQ(m->fuente->volume(), 0.4f);
  // The target becomes 0.5 * 0.4 = 0.2 while the pace stays at 1 per second. Six frames take off
  // 0.1, leaving 0.3, and 0.2 is reached after 12.
  Main::MusicaDelMenu::Recordar(Main::MusicaDelMenu::CancionDelMenu(), 0.4f);  // a later volume moves the target
  h.Frames(6);
  EXPECT_NEAR(m->fuente->volume(), 0.4f - 6 / 60.f, 1e-5f);
  h.Frames(30);
  EXPECT_NEAR(m->fuente->volume(), 0.2f, 1e-6f);
}

TEST_F(MusicaDelMenuTest, MutedWithMusicOffWhileTheTimeAdvances) {
  MusicaGlobal::Apagar(true);
  Main::MusicaDelMenu::Recordar(Tono(10), 1);
  Main::MusicaDelMenu::SiguioEn(2);
  h.LoadScene("Juego");
  h.Frames(1);
  AudioSource* f = musica->fuente.Get();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->mute());
  EXPECT_TRUE(f->isPlaying());
  h.Frames(30);
  // 31 frames have played from 2 s, which is 2.5 s and one frame; mute does not hold the position.
  EXPECT_NEAR(f->time(), 2.5 + Paso, 1e-4);
  MusicaGlobal::Apagar(false);
  EXPECT_FALSE(f->mute());
  h.LoadScene("Main");
  EXPECT_NEAR(Main::MusicaDelMenu::TiempoDelMenu(), 2.5 + 2 * Paso, 1e-4);
}

TEST_F(MusicaDelMenuTest, PauseHoldsThePositionAndResumeGoesOn) {
  Main::MusicaDelMenu::Recordar(Tono(10), 1);
  Main::MusicaDelMenu* m = Main::MusicaDelMenu::Poner(Object::Create("Juego"));
  h.Frames(30);
  m->Pausar();
  h.Frames(1);  // the mixer ramps the voice out over a few samples
  // Read after the ramp, since the voice still moves a little once Pausar returns. The 0.005 s
  // margins below allow for that.
  const double quieta = m->fuente->time();
  EXPECT_NEAR(quieta, 0.5, 0.005);
  h.Frames(30);
  EXPECT_DOUBLE_EQ(m->fuente->time(), quieta);
  m->Seguir();
  h.Frames(30);
  EXPECT_NEAR(m->fuente->time(), quieta + 0.5, 0.005);
  const double antes = m->fuente->time();
  Object::Destroy(&m->object());  // destroyed on its own, not with a scene
  // The object goes at the end of this frame, after its sound was mixed, so the time handed back
  // is one frame later than the one read above.
  h.Frames(1);
  EXPECT_NEAR(Main::MusicaDelMenu::TiempoDelMenu(), antes + Paso, 1e-4);
}

TEST_F(MusicaDelMenuTest, StartsShortOfTheEndWhenTheRememberedTimeIsPastIt) {
  struct Caso {
    double largo;
    float tiempo;
    double inicio;
  };
  // The start is held to 0.05 s before the end of the clip: 5 s in a 2 s clip becomes 1.95, and 1
  // s is left alone. For the 0.03 s clip the limit would be -0.02, so it starts at 0.
  for (const Caso& c : {Caso{2, 5, 1.95}, Caso{2, 1.95f, 1.95}, Caso{2, 1, 1}, Caso{0.03, 0.5f, 0}}) {
    SCOPED_TRACE(c.tiempo);
    h.Restart();
    Main::MusicaDelMenu::Recordar(Tono(c.largo), 1);
    Main::MusicaDelMenu::SiguioEn(c.tiempo);
    Main::MusicaDelMenu* m = Main::MusicaDelMenu::Poner(Object::Create("Juego"));
    m->Pausar();  // before the first frame: no source yet, nothing happens
    h.Frames(1);
    m->Pausar();
    // The early Pausar was not kept for later, so the first frame played and moved the time on by
    // 1/60 s.
    EXPECT_NEAR(m->fuente->time(), std::fmod(c.inicio + Paso, c.largo), 1e-4);
  }
}

TEST_F(MusicaDelMenuTest, SilentWithoutARememberedSong) {
  Main::MusicaDelMenu* m = Main::MusicaDelMenu::Poner(Object::Create("Juego"));
  h.Frames(2);
  m->Pausar();
  m->Seguir();
  m->Volumen(0.2f, 0);
  h.Frames(2);
  EXPECT_FALSE(m->fuente);
  EXPECT_EQ(m->object().GetComponent<AudioSource>(), nullptr);
  EXPECT_EQ(platform::Audio::AliveVoices(), 0);
  // A marker value: a component that had no source must leave it alone instead of writing 0 over
  // it at its end.
  Main::MusicaDelMenu::SiguioEn(7);
  Object::Destroy(&m->object());
  h.Frames(1);
  EXPECT_EQ(Main::MusicaDelMenu::TiempoDelMenu(), 7);  // nothing played, nothing handed back
}

TEST_F(MusicaDelMenuTest, SourceRemovedBeforeTheComponentHandsNothingBack) {
  Main::MusicaDelMenu::Recordar(Tono(4), 1);
  Main::MusicaDelMenu::SiguioEn(1);
  Main::MusicaDelMenu* m = Main::MusicaDelMenu::Poner(Object::Create("Juego"));
  h.Frames(30);
  // Destroys the source component alone; the object and its MusicaDelMenu live on, and the handle
  // to the source then reads null.
  Object::Destroy(m->fuente.Get());
  h.Frames(1);
  EXPECT_FALSE(m->fuente);
  m->Pausar();
  m->Volumen(0, 0);
  h.Frames(1);
  Object::Destroy(&m->object());
  h.Frames(1);
  // The song had played to about 1.5 s, but with no source to read at the end the remembered 1 s
  // stays.
  EXPECT_EQ(Main::MusicaDelMenu::TiempoDelMenu(), 1);
}

}  // namespace
}  // namespace Fenlora
