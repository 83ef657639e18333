// The music player's songs: the first wake in a run, passes and advancing, shuffle and history,
// previous, the music switch, carrying a song into a game and back, the time texts and clips
// that cannot play.
#include "shell/home/reproductor_musica.h"

#include <cmath>
#include <limits>

#include "platform/core/random.h"
#include "shell/core/musica_global.h"
#include "tests/shell/home/reproductor_test_support.h"

namespace Fenlora::Main {
namespace {

using platform::Preferences;

class ReproductorMusicaTest : public Testing::ReproductorTest {};

TEST_F(ReproductorMusicaTest, FirstWakeInARunStoresSongZeroShuffleOffAndMusicOn) {
  Paquete({{"a", 2}, {"b", 2}, {"c", 2}, {"d", 2}, {"e", 2}});
  Preferences::SetInt(ReproductorMusica::ClaveCancion, 4);
  Preferences::SetInt(ReproductorMusica::ClaveAleatorio, 1);
  Preferences::SetInt(MusicaGlobal::Clave, 1);
  ASSERT_TRUE(Preferences::Save());
  EntrarAMain();
  ASSERT_NE(R(), nullptr);
  EXPECT_EQ(R()->actual, 0);
  EXPECT_FALSE(R()->aleatorio);
  EXPECT_FALSE(MusicaGlobal::Apagada());
  EXPECT_FLOAT_EQ(Fuente()->volume(), 0.4f);  // the record's volume
  EXPECT_TRUE(Fuente()->isPlaying());
  EXPECT_EQ(Fuente()->clip(), Clip(0));
  EXPECT_LT(Fuente()->time(), 0.05);
  EXPECT_EQ(Main::MusicaDelMenu::CancionDelMenu(), Clip(0));
  // Saved on the device, not only in memory.
  Preferences::Reset();
  EXPECT_EQ(Preferences::GetInt(ReproductorMusica::ClaveCancion, -1), 0);
  EXPECT_EQ(Preferences::GetInt(ReproductorMusica::ClaveAleatorio, -1), 0);
  EXPECT_EQ(Preferences::GetInt(MusicaGlobal::Clave, -1), 0);

  // A later visit in the same run keeps the choices.
  R()->Siguiente();
  R()->CambiarAleatorio();
  h.LoadScene("Juego");
  EntrarAMain();
  EXPECT_EQ(R()->actual, 1);
  EXPECT_TRUE(R()->aleatorio);
}

TEST_F(ReproductorMusicaTest, SongPlaysItsPassesThenTheNextStarts) {
  Paquete({{"a", 1.0, 3}, {"b", 1.0, 1}});
  h.SetStep(0.05);
  EntrarAMain();
  EXPECT_TRUE(Fuente()->loop());
  h.Advance(1.3);
  EXPECT_EQ(R()->actual, 0);
  EXPECT_EQ(R()->vuelta, 1);
  EXPECT_TRUE(Fuente()->loop());
  h.Advance(1.0);  // into the third pass: it is the last
  EXPECT_EQ(R()->vuelta, 2);
  EXPECT_FALSE(Fuente()->loop());
  h.Advance(0.9);  // the third pass ended
  EXPECT_EQ(R()->actual, 1);
  EXPECT_EQ(R()->vuelta, 0);
  EXPECT_FALSE(Fuente()->loop());  // one pass: no loop
  EXPECT_EQ(Fuente()->clip(), Clip(1));
  EXPECT_EQ(Preferences::GetInt(ReproductorMusica::ClaveCancion), 1);
  h.Advance(1.0);
  EXPECT_EQ(R()->actual, 0);  // after the last song, the first again
  EXPECT_EQ((std::vector<int>(R()->historial.begin(), R()->historial.end())), (std::vector<int>{0, 1}));
}

TEST_F(ReproductorMusicaTest, ShuffleNeverRepeatsTheCurrentSongUnlessItIsTheOnlyOne) {
  struct Caso {
    int canciones;
    std::vector<int> esperado;  // songs after each next; empty: any other song
  };
  for (const Caso& caso : {Caso{1, {0, 0, 0}}, Caso{2, {1, 0, 1}}, Caso{4, {}}}) {
    SCOPED_TRACE(caso.canciones);
    h.Restart();
    platform::Resources::Reset();
    std::vector<Pista> pistas;
    pistas.reserve(static_cast<std::size_t>(caso.canciones));
    static const char* nombres[] = {"a", "b", "c", "d"};
    for (int i = 0; i < caso.canciones; ++i) pistas.push_back({nombres[i], 5});
    Paquete(pistas);
    EntrarAMain();
    R()->CambiarAleatorio();
    EXPECT_EQ(Preferences::GetInt(ReproductorMusica::ClaveAleatorio), 1);
    platform::Random::Seed(7);
    for (int i = 0; i < 30; ++i) {
      const int antes = R()->actual;
      R()->Siguiente();
      if (caso.esperado.empty()) {
        EXPECT_NE(R()->actual, antes);
      } else if (i < static_cast<int>(caso.esperado.size())) {
        EXPECT_EQ(R()->actual, caso.esperado[static_cast<std::size_t>(i)]);
      }
    }
    EXPECT_EQ(R()->historial.size(), 30u);
    R()->CambiarAleatorio();  // shuffle off empties the history
    EXPECT_TRUE(R()->historial.empty());
  }
}

TEST_F(ReproductorMusicaTest, HistoryKeepsTheLastFiftySongs) {
  Paquete({{"a", 5}, {"b", 5}, {"c", 5}});
  EntrarAMain();
  for (int i = 0; i < 60; ++i) R()->Siguiente();
  ASSERT_EQ(R()->historial.size(), ReproductorMusica::MaximoHistorial);
  EXPECT_EQ(R()->historial.front(), 10 % 3);  // the ten oldest went
  EXPECT_EQ(R()->historial.back(), 59 % 3);
}

TEST_F(ReproductorMusicaTest, PreviousRestartsASongPastThreeSecondsElseGoesBack) {
  Paquete({{"a", 6}, {"b", 6}, {"c", 6}});
  h.SetStep(0.05);
  EntrarAMain();
  R()->Siguiente();  // b, history {a}
  h.Advance(3.5);
  R()->Anterior();
  EXPECT_EQ(R()->actual, 1);
  EXPECT_LT(Fuente()->time(), 0.01);
  EXPECT_EQ(R()->historial.size(), 1u);  // restarting leaves the history alone
  h.Advance(2.0);
  R()->Anterior();  // in order: one back, and the last history entry goes
  EXPECT_EQ(R()->actual, 0);
  EXPECT_TRUE(R()->historial.empty());
  R()->Anterior();  // from the first song to the last
  EXPECT_EQ(R()->actual, 2);

  // With shuffle on, previous goes back to the last song left by advancing.
  R()->CambiarAleatorio();
  R()->Siguiente();
  const int dejada = R()->historial.back();
  EXPECT_EQ(dejada, 2);
  R()->Siguiente();
  const int segunda = R()->historial.back();
  h.Advance(2.0);
  R()->Anterior();
  EXPECT_EQ(R()->actual, segunda);
  EXPECT_EQ(R()->historial.size(), 1u);
  R()->Anterior();
  EXPECT_EQ(R()->actual, dejada);
  EXPECT_TRUE(R()->historial.empty());
}

TEST_F(ReproductorMusicaTest, MusicOffPausesWithTheTimeFrozenAndOnResumesThere) {
  Paquete({{"a", 3}, {"b", 3}});
  h.SetStep(0.05);
  EntrarAMain();
  h.Advance(1.0);
  R()->PrenderOApagar();  // the play button is the global switch
  EXPECT_TRUE(MusicaGlobal::Apagada());
  EXPECT_FALSE(Fuente()->isPlaying());
  h.Frames(1);  // the pause fades out over a few samples
  const double t = Fuente()->time();
  EXPECT_NEAR(t, 1.05, 0.01);
  h.Advance(10);  // far past the song's end
  EXPECT_EQ(R()->actual, 0);
  EXPECT_DOUBLE_EQ(Fuente()->time(), t);
  EXPECT_TRUE(R()->historial.empty());
  MusicaGlobal::Apagar(false);  // as from the settings window
  EXPECT_TRUE(Fuente()->isPlaying());
  EXPECT_NEAR(Fuente()->time(), t, 1e-6);
  h.Advance(0.5);
  EXPECT_NEAR(Fuente()->time(), t + 0.5, 0.06);
  EXPECT_EQ(R()->actual, 0);
}

TEST_F(ReproductorMusicaTest, SongCarriedIntoAGameResumesBackHome) {
  Paquete({{"a", 2.0, 3}, {"b", 2}});
  h.SetStep(0.05);
  EntrarAMain();
  h.Advance(2.5);  // into the second pass
  ASSERT_EQ(R()->vuelta, 1);
  const double dejado = Fuente()->time();
  h.LoadScene("Juego");
  EXPECT_EQ(ReproductorMusica::cancionGuardada, 0);
  EXPECT_EQ(ReproductorMusica::vueltaGuardada, 1);
  EXPECT_NEAR(Main::MusicaDelMenu::TiempoDelMenu(), dejado, 0.06);
  h.Advance(0.4);  // the game plays the same song on
  h.LoadScene("Main");
  const float seguido = Main::MusicaDelMenu::TiempoDelMenu();
  EXPECT_NEAR(seguido, dejado + 0.4, 0.1);
  h.Frames(1);
  EXPECT_EQ(R()->actual, 0);
  EXPECT_EQ(R()->vuelta, 1);
  EXPECT_TRUE(Fuente()->loop());  // one more pass after this one
  EXPECT_NEAR(Fuente()->time(), seguido, 0.06);
  EXPECT_TRUE(Fuente()->isPlaying());
}

TEST_F(ReproductorMusicaTest, RememberedTimeResumesOnlyWithMoreThanHalfASecondLeft) {
  struct Caso {
    double quedan;
    double esperado;
  };
  for (const Caso& caso : {Caso{1.0, 1.0}, Caso{0.3, 0}, Caso{0.5, 0}}) {
    SCOPED_TRACE(caso.quedan);
    h.Restart();
    platform::Resources::Reset();
    Paquete({{"a", 2}, {"b", 2}});
    ReproductorMusica::cancionGuardada = 0;
    ReproductorMusica::vueltaGuardada = 0;
    Main::MusicaDelMenu::Recordar(platform::Resources::LoadClip("prueba/a"), 0.4f);
    Main::MusicaDelMenu::SiguioEn(static_cast<float>(2 - caso.quedan));
    EntrarAMain();
    EXPECT_EQ(R()->actual, 0);
    EXPECT_NEAR(Fuente()->time(), caso.esperado, 0.02);
  }
}

TEST_F(ReproductorMusicaTest, AnotherRememberedSongStartsTheCurrentOneFromTheStart) {
  Paquete({{"a", 2}, {"b", 2}});
  ReproductorMusica::cancionGuardada = 0;
  Main::MusicaDelMenu::Recordar(platform::Resources::LoadClip("prueba/b"), 0.4f);
  Main::MusicaDelMenu::SiguioEn(1.0f);
  EntrarAMain();
  EXPECT_LT(Fuente()->time(), 0.02);
  EXPECT_EQ(Main::MusicaDelMenu::CancionDelMenu(), Clip(0));
  EXPECT_FLOAT_EQ(Main::MusicaDelMenu::TiempoDelMenu(), 0);
}

TEST_F(ReproductorMusicaTest, TimeTextIsMinutesAndTwoDigitSeconds) {
  struct Caso {
    double segundos;
    const char* texto;
  };
  for (const Caso& c : {Caso{187.9, "3:07"}, Caso{765, "12:45"}, Caso{0, "0:00"}, Caso{59.999, "0:59"},
                        Caso{60, "1:00"}, Caso{-4, "0:00"}, Caso{std::numeric_limits<double>::infinity(), "0:00"},
                        Caso{std::numeric_limits<double>::quiet_NaN(), "0:00"}, Caso{6000, "100:00"}})
    EXPECT_EQ(ReproductorMusica::Reloj(c.segundos), c.texto) << c.segundos;
}

// A player made by hand, without window, with songs that cannot play.
TEST_F(ReproductorMusicaTest, SongThatCannotPlayDoesNotSkipOrSaveEveryFrame) {
  struct Caso {
    const char* nombre;
    platform::SharedClip clip;
  };
  for (const Caso& caso :
       {Caso{"empty clip", platform::Share(platform::AudioClip("vacio", {}))}, Caso{"no clip", nullptr}}) {
    SCOPED_TRACE(caso.nombre);
    h.Restart();
    platform::Object* o = platform::Object::Create("Reproductor");
    o->SetActive(false);
    auto* r = o->AddComponent<ReproductorMusica>();
    for (int i = 0; i < 2; ++i) {
      ReproductorMusica::Cancion c;
      c.clip = caso.clip;
      r->canciones.push_back(c);
    }
    o->SetActive(true);
    const std::string antes = Testing::LeerTexto(Preferences::File());
    h.Frames(120);
    EXPECT_EQ(r->actual, 0);
    EXPECT_TRUE(r->historial.empty());
    EXPECT_EQ(Testing::LeerTexto(Preferences::File()), antes);
    // The buttons still work on it.
    r->Siguiente();
    EXPECT_EQ(r->actual, 1);
    h.Frames(10);
    EXPECT_EQ(r->actual, 1);
    platform::Object::Destroy(o);
    h.Frames(1);
  }
}

TEST_F(ReproductorMusicaTest, EmptyListDoesNothing) {
  platform::Object* o = platform::Object::Create("Reproductor");
  auto* r = o->AddComponent<ReproductorMusica>();
  h.Frames(3);
  r->Siguiente();
  r->Anterior();
  r->Abrir();
  EXPECT_EQ(r->actual, 0);
  EXPECT_FALSE(r->Abierta());
  EXPECT_FALSE(o->GetComponent<platform::AudioSource>()->isPlaying());
}

TEST_F(ReproductorMusicaTest, NextSongIsTheNewMenuSongAndSaved) {
  Paquete({{"a", 2}, {"b", 2}});
  EntrarAMain();
  h.Advance(0.5);
  R()->Siguiente();
  EXPECT_EQ(Main::MusicaDelMenu::CancionDelMenu(), Clip(1));
  EXPECT_FLOAT_EQ(Main::MusicaDelMenu::TiempoDelMenu(), 0);
  EXPECT_FLOAT_EQ(Main::MusicaDelMenu::VolumenDelMenu(), 0.4f);
  Preferences::Reset();
  EXPECT_EQ(Preferences::GetInt(ReproductorMusica::ClaveCancion), 1);
}

}  // namespace
}  // namespace Fenlora::Main
