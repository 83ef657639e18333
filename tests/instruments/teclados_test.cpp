// The keyboard instruments on their screens: a song from its text on the piano with its keys'
// looks, slides, the low mode, the xylophone's and the wind instrument's guards, and what closing
// and reopening resets.
#include "instruments/cancionero.h"
#include "instruments/instrumento_de_soplo.h"
#include "instruments/piano_juguete.h"
#include "instruments/xilofono_juguete.h"
#include "tests/instruments/escena_prueba.h"

namespace Fenlora::Instrumentos {
namespace {

using platform::Object;
using platform::Vec2;
namespace UiTesting = platform::UiTesting;

class TecladosTest : public Testing::EscenaTest {
 protected:
  PianoJuguete* Piano() { return Pantalla("Piano")->GetComponent<PianoJuguete>(); }
  XilofonoJuguete* Xilofono() { return Pantalla("Xilofono")->GetComponent<XilofonoJuguete>(); }
  InstrumentoDeSoplo* Soplo() { return Pantalla("Soplo")->GetComponent<InstrumentoDeSoplo>(); }
  // How many notes a pool has started: its turn moves once per note.
  static int Turno(const Bocinas& b) { return b.turno; }
};

TEST_F(TecladosTest, AShortSongPlaysItsKeyAtItsTimesPressingTheKeyAndStartsAgain) {
  arte.canciones["piano"] = {{"corta", "3- 0 3/"}, {"otra", "1 2"}};
  Empezar();
  Abrir(0);
  PianoJuguete* piano = Piano();
  Cancionero* libro = Pantalla("Piano")->GetComponent<Cancionero>();
  ASSERT_NE(piano, nullptr);
  ASSERT_NE(libro, nullptr);
  ASSERT_EQ(libro->canciones.size(), 2u);
  platform::Image* tecla = piano->teclas[2].tecla.Get();

  const Vec2 boton = UiTesting::ScreenCenter(*libro->canciones[0].boton);
  UiTesting::Press(boton);
  h.Frames(1);
  const double t0 = platform::Time::RealTime();
  EXPECT_EQ(libro->activa, 0);
  UiTesting::Release(boton);
  std::vector<double> notas;
  int turno = Turno(piano->voces[2]);
  double oscura = -1, blanca = -1;
  while (platform::Time::RealTime() < t0 + 4) {
    h.Frames(1);
    const double t = platform::Time::RealTime() - t0;
    if (Turno(piano->voces[2]) != turno) {
      notas.push_back(t);
      turno = Turno(piano->voces[2]);
    }
    if (notas.size() == 1) {
      const platform::Color c = tecla->color();
      if (oscura < 0 && c.r < 0.73f) oscura = t;
      if (oscura >= 0 && blanca < 0 && c.r > 0.999f) blanca = t;
    }
    for (int k : {0, 1, 3, 4, 5, 6, 7}) EXPECT_EQ(Turno(piano->voces[static_cast<std::size_t>(k)]), 0) << k;
  }
  // 0.2 s lead-in, 2 beats of 0.42 s, a rest of one, half a beat, two beats between passes.
  const double esperadas[] = {0.2, 0.2 + 0.84 + 0.42, 0.2 + 0.84 + 0.42 + 0.21 + 0.84, 0.2 + 2 * 2.31 - 0.84 - 0.21};
  ASSERT_EQ(notas.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(notas[i], esperadas[i], 1.5 / 60) << i;
  // The key pressed at once for 0.7 x 0.84 s, then white again within 0.2 s.
  EXPECT_NEAR(oscura, notas[0], 1.0 / 60);
  EXPECT_NEAR(blanca, notas[0] + 0.588 + 0.2, 2.0 / 60);

  // Tapping the playing song stops it with a punch; another song switches at once.
  libro->Elegir(0);
  EXPECT_EQ(libro->activa, -1);
  libro->Elegir(1);
  EXPECT_EQ(libro->activa, 1);
  libro->Elegir(0);
  EXPECT_EQ(libro->activa, 0);
}

TEST_F(TecladosTest, AnEmptySongKeepsItsButtonPulsingAndASongBeyondTheKeysPlaysNothing) {
  arte.canciones["piano"] = {{"vacia", "x y"}, {"lejos", "9 40 0"}};
  Empezar();
  Abrir(0);
  PianoJuguete* piano = Piano();
  Cancionero* libro = Pantalla("Piano")->GetComponent<Cancionero>();
  libro->Elegir(1);
  h.Advance(3);
  for (const Bocinas& b : piano->voces) EXPECT_EQ(b.turno, 0);
  libro->Elegir(0);
  h.Advance(1);
  EXPECT_EQ(libro->activa, 0);
  EXPECT_TRUE(platform::Tweens::IsTweening(&libro->canciones[0].boton->transform()));
  for (const Bocinas& b : piano->voces) EXPECT_EQ(b.turno, 0);
}

TEST_F(TecladosTest, SlidingAlongThePianoPlaysEveryKeyOnceOnItsOwnVoices) {
  Empezar();
  Abrir(0);
  PianoJuguete* piano = Piano();
  std::vector<Vec2> camino;
  const Vec2 a = UiTesting::ScreenCenter(*piano->teclas.front().tecla->object().parent());
  for (float x = 2; x < 412; x += 12) camino.push_back({x, a.y - 20});
  UiTesting::DragAlong(camino);
  for (std::size_t k = 0; k < piano->voces.size(); ++k) {
    EXPECT_EQ(piano->voces[k].turno, 1) << k;                   // one note each
    EXPECT_TRUE(piano->voces[k].fuentes[0]->isPlaying()) << k;  // neighbours ring together
  }
}

TEST_F(TecladosTest, LowModePlaysNewNotesAnOctaveDownAndClosingSwitchesItOff) {
  Empezar();
  Abrir(0);
  PianoJuguete* piano = Piano();
  Object* halo = &piano->estelaGrave->object();
  EXPECT_FALSE(halo->activeSelf());
  piano->TocarTecla(3);
  ASSERT_TRUE(Tocar("Pantallas/Piano/Grave"));
  EXPECT_TRUE(piano->grave);
  EXPECT_FLOAT_EQ(piano->voces[3].fuentes[0]->pitch(), 1);  // the ringing note keeps its pitch
  piano->TocarTecla(3);
  EXPECT_FLOAT_EQ(piano->voces[3].fuentes[1]->pitch(), 0.5f);
  EXPECT_TRUE(halo->activeSelf());
  h.Advance(1);
  const float angulo = halo->transform().localEulerAngles().z;
  h.Advance(1.5);
  EXPECT_NEAR(halo->transform().localEulerAngles().z - angulo, -90, 2);  // clockwise, 360 per 6 s

  ASSERT_TRUE(Tocar("Pantallas/Piano/Grave"));  // off: the halo shrinks and hides
  EXPECT_FALSE(piano->grave);
  h.Advance(0.3);
  EXPECT_FALSE(halo->activeSelf());

  ASSERT_TRUE(Tocar("Pantallas/Piano/Grave"));
  h.PressBack();
  EXPECT_FALSE(piano->grave);
  EXPECT_FALSE(halo->activeSelf());
  for (const Bocinas& b : piano->voces)
    for (const auto& f : b.fuentes) EXPECT_FALSE(f->isPlaying());
  Abrir(0);
  EXPECT_FALSE(piano->grave);
  EXPECT_FALSE(halo->activeSelf());
}

TEST_F(TecladosTest, TheXylophoneGuardsTouchesAndSongNotesAlikeAndPunchesItsBar) {
  Empezar();
  Abrir(1);
  XilofonoJuguete* x = Xilofono();
  x->Golpear(4);
  h.Frames(2);  // 0.033 s later
  x->Golpear(4);
  Cancionero* libro = Pantalla("Xilofono")->GetComponent<Cancionero>();
  libro->alTocarNota(4, 0.42f);
  EXPECT_EQ(x->voces[4].turno, 1);
  h.Frames(1);  // 0.05 s after the first
  libro->alTocarNota(4, 0.42f);
  EXPECT_EQ(x->voces[4].turno, 0);  // the second voice took it
  Object* barra = x->barras[4].barra.Get();
  h.Advance(0.08);
  EXPECT_NE(barra->transform().localScale().x, 1);
  EXPECT_NE(barra->transform().localEulerAngles().z, 0);
  h.Advance(0.4);
  EXPECT_FLOAT_EQ(barra->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(barra->transform().localEulerAngles().z, 0);
  libro->alTocarNota(8, 0.42f);  // beyond the bars: nothing
  libro->alTocarNota(-1, 0.42f);
}

TEST_F(TecladosTest, TheWindInstrumentGuardsTouchesOnlyAndSharesTwoVoices) {
  Empezar();
  Abrir(2);
  InstrumentoDeSoplo* s = Soplo();
  ASSERT_EQ(s->voces.fuentes.size(), 2u);
  platform::Image* llave = s->llaves[1].llave.Get();
  s->Tocar(1, 0.12f, false);
  EXPECT_FLOAT_EQ(llave->transform().localScale().x, 0.88f);
  EXPECT_NEAR(llave->color().r, 0.72f, 1e-5f);
  h.Frames(2);
  s->Tocar(1, 0.12f, false);  // 0.033 s: blocked, nothing changes
  EXPECT_EQ(s->voces.turno, 1);
  s->Tocar(1, 0.12f, true);  // a song note always sounds
  EXPECT_EQ(s->voces.turno, 0);
  s->Tocar(2, 0.12f, false);  // the third note takes the first voice; the second starts fading
  EXPECT_EQ(s->voces.turno, 1);
  h.Advance(0.05);
  EXPECT_LT(s->voces.fuentes[1]->volume(), 1);
  h.Advance(0.6);
  EXPECT_FLOAT_EQ(llave->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(llave->color().r, 1);
}

TEST_F(TecladosTest, ReopeningFinishesThePopThenPopsAgainAndRefitsToTheScreen) {
  Empezar();
  Abrir(0);
  PianoJuguete* piano = Piano();
  Object* dibujo = piano->piano.Get();
  const float alto = piano->escalaPiano.x;
  EXPECT_NEAR(dibujo->transform().localScale().x, alto, 1e-5f);
  h.PressBack();
  ASSERT_TRUE(Tocar("Menu/Boton-piano"));
  h.Frames(1);
  h.PressBack();  // closed while popping
  menu->Abrir(0);
  EXPECT_NEAR(dibujo->transform().localScale().x, 0.85f * alto, 1e-5f);
  h.Advance(0.5);
  EXPECT_NEAR(dibujo->transform().localScale().x, alto, 1e-5f);

  // A landscape tablet: the canvas is as tall and much wider, so the piano is refitted larger.
  h.PressBack();
  platform::Device::SetScreenSize(1200, 900);
  h.Frames(2);
  menu->Abrir(0);
  EXPECT_GT(piano->escalaPiano.x, alto * 1.5f);
  EXPECT_NEAR(dibujo->transform().localScale().x, 0.85f * piano->escalaPiano.x, 1e-5f);
}

TEST_F(TecladosTest, ClosingStopsTheSongAndReopeningShowsNoneAndPlainKeys) {
  arte.canciones["piano"] = {{"corta", "1 2 3 4 5 6 7 8"}};
  Empezar();
  Abrir(0);
  PianoJuguete* piano = Piano();
  Cancionero* libro = Pantalla("Piano")->GetComponent<Cancionero>();
  libro->Elegir(0);
  h.Advance(1);
  Object* halo = &libro->estela->object();
  EXPECT_TRUE(halo->activeSelf());
  h.PressBack();
  EXPECT_EQ(libro->activa, -1);
  EXPECT_FALSE(halo->activeSelf());
  for (const auto& t : piano->teclas) {
    EXPECT_FLOAT_EQ(t.tecla->color().r, 1);
    EXPECT_FLOAT_EQ(t.tecla->transform().localScale().y, 1);
  }
  Abrir(0);
  EXPECT_EQ(libro->activa, -1);
  EXPECT_FALSE(halo->activeSelf());
  const int turnos = piano->voces[0].turno;
  h.Advance(1);
  EXPECT_EQ(piano->voces[0].turno, turnos);
}

}  // namespace
}  // namespace Fenlora::Instrumentos
