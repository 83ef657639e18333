// Incoming calls: the idle countdown with calls in between, no call while leaving or changing
// scene, callers that alternate, the ring and its shakes, the missed call, answering, the answer
// button's place and pulse, and the rings drawn in code.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "shell/core/pantalla_carga.h"
#include "tests/phone/telefono_test_support.h"

namespace Fenlora::Telefono::Testing {
namespace {

using Fase = TelefonoJuego::Fase;

// The constructor adds two callers with half-second greetings to the contact list, and each test
// then opens the phone and steps simulated time. Calls arrive either by letting the countdown run
// out through HastaEntrante or at once through Recibir. Cortar ends a call and waits out its
// closing screen, so the phone is back at Marcando before the next one. X reads a control's
// horizontal place, which shows how ringing moves the buttons.
class EntrantesTest : public TelefonoTest {
 protected:
  EntrantesTest() {
    contactos.push_back(Contacto("Grandma", true));
    contactos.push_back(Contacto("Tom"));
    contactos[0].saludo = ClipBit("saludo", Saludo, 0.5);
    contactos[1].saludo = ClipBit("saludo", Saludo, 0.5);
  }
  // Seconds of idle frames until an incoming call rings (at most `tope`).
  double HastaEntrante(double tope) {
    // The time returned is what passed, whether a call came or the limit ran out, so a caller that
    // needs a ringing phone has to check the phase too.
    const double inicio = platform::Time::RealTime();
    Hasta([&] { return T().fase == Fase::Entrante; }, tope);
    return platform::Time::RealTime() - inicio;
  }
  void Cortar() {
    // Ending a call leaves the phone in Colgada for 1 s. The extra 0.05 s steps past that, and the
    // countdown to the next call already runs during it.
    T().Terminar(true);
    h.Advance(1.05);
  }
  [[nodiscard]] float X(const platform::Component* c) const {
    return platform::EnsureRectTransform(c->object()).anchoredPosition().x;
  }
};

TEST_F(EntrantesTest, TheFirstCallComesAfter10To15IdleSecondsTheNextAfter20To30) {
  for (int vuelta = 0; vuelta < 4; ++vuelta) {
    // Fixed seeds, 3 to 6, give four different waits that repeat from run to run.
    platform::Random::Seed(static_cast<std::uint64_t>(vuelta) + 3);
    Abrir();
    const double primera = HastaEntrante(16);
    EXPECT_GE(primera, 10 - 0.05);
    EXPECT_LE(primera, 15 + 0.05);
    ASSERT_EQ(T().fase, Fase::Entrante);
    EXPECT_EQ(T().entrantesRecibidas, 1);
    Cortar();
    for (int n = 2; n <= 3; ++n) {
      // Cortar has already used up to 0.05 s of this wait, so a drawn wait of 20 s can measure
      // 19.95; the lower bound allows for that.
      const double otra = HastaEntrante(31);
      EXPECT_GE(otra, 20 - 0.05) << n;
      EXPECT_LE(otra, 30 + 0.05) << n;
      EXPECT_EQ(T().entrantesRecibidas, n);
      Cortar();
    }
  }
}

TEST_F(EntrantesTest, CallsInBetweenPauseTheCountWithoutResettingIt) {
  Abrir();
  const float espera = T().esperaEntrante;
  h.Advance(5);
  EXPECT_NEAR(T().esperaEntrante, espera - 5, 0.02);
  T().LlamarContacto(1);  // an outgoing call of a while
  h.Advance(8);
  // A wait of 12 s would stand at 7 after the five idle seconds and still at 7 after eight seconds
  // of call.
  EXPECT_NEAR(T().esperaEntrante, espera - 5, 0.02);
  Cortar();
  // The closing screen counts as the call (1 s); the count went on for the last 0.05 s.
  EXPECT_NEAR(T().esperaEntrante, espera - 5 - 0.05, 0.02);
  const double resto = HastaEntrante(15);
  EXPECT_NEAR(resto, espera - 5 - 0.05, 0.05);
}

TEST_F(EntrantesTest, NoCallStartsWhileASceneChangeRunsOrAfterTheSceneStartedToBeLeft) {
  Abrir();
  // This wait would run out in about three frames, so a quiet second shows that the call is being
  // held back and not merely still to come.
  T().esperaEntrante = 0.05f;
  T().saliendo = true;  // the scene started to be left
  h.Advance(1);
  EXPECT_EQ(T().fase, Fase::Marcando);
  EXPECT_EQ(T().entrantesRecibidas, 0);
  // Cleared so that the scene change alone has to hold the call back from here on.
  T().saliendo = false;
  // The change of scene can destroy the phone while the loop runs. The reference turns false then,
  // and the loop tests it before touching the phone again.
  platform::Ref<TelefonoJuego> telefono(tel);
  UI::PantallaCarga::Cambiar("Main");
  ASSERT_TRUE(UI::PantallaCarga::Pasando());
  int cuadros = 0;
  while (UI::PantallaCarga::Pasando() && telefono && cuadros < 600) {
    EXPECT_EQ(telefono->fase, Fase::Marcando);
    EXPECT_EQ(telefono->entrantesRecibidas, 0);
    h.Frames(1);
    ++cuadros;
  }
  // Without a lower bound the test would pass even if the change ended at once and the checks in
  // the loop hardly ran.
  EXPECT_GT(cuadros, 10);
}

TEST_F(EntrantesTest, TwoContactsAlternateAndOneContactCallsEveryTime) {
  Abrir();
  int anterior = -1;
  for (int i = 0; i < 12; ++i) {
    T().Recibir();
    EXPECT_NE(T().ultimoEntrante, anterior);
    anterior = T().ultimoEntrante;
    // The addresses are compared, since the current caller is a pointer into the phone's own list
    // and not a copy.
    EXPECT_EQ(T().llamando, &T().contactos[static_cast<std::size_t>(anterior)]);
    Cortar();
  }
  contactos.resize(1);
  Abrir();
  for (int i = 0; i < 4; ++i) {
    T().Recibir();
    EXPECT_EQ(T().ultimoEntrante, 0);
    Cortar();
  }
}

TEST_F(EntrantesTest, AnUnansweredCallRingsShakesEverySecondAndIsMissedAfter20sWithoutTheHangUpTone) {
  Abrir();
  T().Recibir();
  EXPECT_EQ(T().fase, Fase::Entrante);
  EXPECT_EQ(Estado(), "Incoming call.<alpha=#00>..");
  EXPECT_EQ(T().textoNombre->text(), "Grandma");
  h.Frames(1);
  EXPECT_TRUE(Suena(Timbre));
  EXPECT_TRUE(T().fuenteLlamada->loop());
  int sacudidas = 0;
  bool quieto = true;
  const double inicio = platform::Time::RealTime();
  // A call that is never missed would loop forever without the 21 s limit.
  while (T().fase == Fase::Entrante && platform::Time::RealTime() - inicio < 21) {
    h.Frames(1);
    const bool gira = std::abs(T().personaje->transform().localEulerAngles().z) > 0.01f;
    // A shake lasts several frames, so it is counted on the frame where the tilt begins after a
    // level one.
    if (gira && quieto) ++sacudidas;
    quieto = !gira;
    // The phase is read again because the frame just run may have ended the call, and the ring
    // with it.
    if (T().fase == Fase::Entrante) { ASSERT_TRUE(Suena(Timbre)); }
  }
  EXPECT_NEAR(platform::Time::RealTime() - inicio, 20, 0.05);
  EXPECT_EQ(sacudidas, 20);
  EXPECT_EQ(T().fase, Fase::Colgada);
  EXPECT_EQ(Estado(), "Missed call");
  // Both tones are looked for over 0.3 s, so one that started a few frames late would be caught
  // too.
  EXPECT_EQ(Oido(0.3) & (Colgar | Timbre), 0);
  EXPECT_FALSE(T().fuenteLlamada->loop());
  h.Advance(1);
  EXPECT_EQ(T().fase, Fase::Marcando);
}

TEST_F(EntrantesTest, AnsweringPlaysTheAnswerSoundThenTheGreetingAndPutsTheButtonsBack) {
  Abrir();
  ASSERT_NE(T().botonContestar.Get(), nullptr);
  // Read before the call, as ringing moves the button and the offsets below are measured from its
  // resting place.
  const float colgarEnReposo = X(T().botonColgar.Get());
  EXPECT_FALSE(T().botonContestar->object().activeSelf());
  T().Recibir();
  // Ringing: hang-up 250 left of its place, answer 250 right of it, pulsing; mute and keypad hidden.
  EXPECT_FLOAT_EQ(X(T().botonColgar.Get()), colgarEnReposo - 250);
  EXPECT_FLOAT_EQ(X(T().botonContestar.Get()), colgarEnReposo + 250);
  EXPECT_FLOAT_EQ(X(T().etiquetaContestar.Get()), X(T().etiquetaColgar.Get()) + 500);
  EXPECT_TRUE(T().botonContestar->object().activeSelf());
  EXPECT_TRUE(T().etiquetaContestar->object().activeSelf());
  EXPECT_EQ(T().etiquetaContestar->text(), "Answer");
  EXPECT_FALSE(T().botonAudio->object().activeSelf());
  EXPECT_FALSE(T().botonTecladoLlamada->object().activeSelf());
  for (const auto& a : T().anillos) EXPECT_TRUE(a->object().activeSelf());
  h.Advance(0.3);
  EXPECT_GT(T().botonContestar->transform().localScale().x, 1.01f);
  // The pulse scales the ring's parent, so the ring's own transform would not show it.
  EXPECT_GT(T().anillos[0]->object().parent()->transform().localScale().x, 1.001f);
  h.Advance(2);
  // Answering through the button's own touch component checks that it is wired to the phone as
  // well as what answering does.
  T().botonContestar->object().GetComponent<UI::AlTocar>()->Activar();
  EXPECT_EQ(T().fase, Fase::Hablando);
  EXPECT_FLOAT_EQ(X(T().botonColgar.Get()), colgarEnReposo);
  EXPECT_FALSE(T().botonContestar->object().activeSelf());
  EXPECT_TRUE(T().botonAudio->object().activeSelf());
  EXPECT_TRUE(T().botonTecladoLlamada->object().activeSelf());
  // The pulse was cut at an arbitrary point of its cycle, so the scale has to be put back or the
  // button would stay enlarged.
  EXPECT_FLOAT_EQ(T().botonContestar->transform().localScale().x, 1);
  for (const auto& a : T().anillos) EXPECT_FALSE(a->object().activeSelf());
  EXPECT_FLOAT_EQ(T().personaje->transform().localEulerAngles().z, 0);
  h.Frames(1);
  EXPECT_TRUE(Suena(Prender));
  EXPECT_TRUE(Suena(Saludo));
  EXPECT_FALSE(Suena(Timbre));
  EXPECT_EQ(Estado(), "00:00");
  T().Contestar();  // a second answer does nothing
  EXPECT_EQ(T().fase, Fase::Hablando);
}

TEST_F(EntrantesTest, RingsAreDrawnPerPixelWithTheBandsAlphaAndHalvesToEven) {
  const int tam = 512;
  // The thickness is a fraction of the ring's width: 14 / 200 is 0.07, or 35.84 pixels of a 512
  // texture.
  const float grosor = 14.0f / 200;
  const std::vector<platform::Color32> px = TelefonoJuego::PixelesAnillo(tam, grosor);
  ASSERT_EQ(px.size(), static_cast<std::size_t>(tam * tam));
  const float c = 255.5f, radio = 255, grueso = tam * grosor;
  auto formula = [&](int x, int y) {
    // Distance from the centre decides the alpha. Two ramps one pixel wide, one at radius 255 and
    // one at 219.16, are multiplied, so both edges of the band are smooth.
    const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
    const float a =
        255 * std::clamp(radio - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - (radio - grueso) + 0.5f, 0.0f, 1.0f);
    return static_cast<int>(std::nearbyint(a));
  };
  // Every pixel as the plain formula gives it.
  for (int y = 0; y < tam; ++y)
    for (int x = 0; x < tam; ++x)
      ASSERT_EQ(px[static_cast<std::size_t>(y * tam + x)].a, formula(x, y)) << x << "," << y;
  // On row 255, x = 511 lies 255.5 from the centre, just past the outer ramp, and gives 0. At x =
  // 20 the distance is 235.5, inside the band, and at x = 40 it is 215.5, short of the inner edge.
  struct Muestra {
    int x, y, alfa;
  } muestras[] = {{255, 255, 0}, {0, 0, 0}, {511, 255, 0}, {1, 255, 255}, {20, 255, 255}, {40, 255, 0}};
  for (const Muestra& m : muestras) EXPECT_EQ(px[static_cast<std::size_t>(m.y * tam + m.x)].a, m.alfa) << m.x;
  // About 36 texture pixels thick for a ring 200 units wide (14 x 512 / 200).
  int opacos = 0;
  // Half a row crosses the band once; the whole row would count it twice.
  for (int x = 0; x < tam / 2; ++x) opacos += px[std::size_t{255} * tam + static_cast<std::size_t>(x)].a > 127;
  EXPECT_NEAR(opacos, 14.0 * 512 / 200, 1.5);
  EXPECT_EQ(px[100].r, 255);
  // Halves to even: 127.5 -> 128 and 0.5 -> 0 (a value exactly between rounds to the even one).
  EXPECT_EQ(std::nearbyint(127.5f), 128);
  EXPECT_EQ(std::nearbyint(0.5f), 0);
}

TEST_F(EntrantesTest, EachRingGetsASpriteForItsWidthThatTakesNoTouches) {
  Abrir();
  ASSERT_EQ(T().anillos.size(), 2u);
  for (const auto& a : T().anillos) {
    const platform::Sprite& s = a->sprite();
    ASSERT_TRUE(s);
    EXPECT_EQ(s.rect().width, 512);
    EXPECT_FLOAT_EQ(s.pixelsPerUnit(), 100);
    EXPECT_EQ(s.pivot(), (platform::Vec2{0.5f, 0.5f}));
    // Touches pass through a ring to whatever it lies over.
    EXPECT_FALSE(a->raycastTarget());
    EXPECT_FALSE(a->object().activeSelf());
  }
  // One sprite and one texture per ring: the band is a fraction of the ring's width, so rings of
  // different widths need different pixels.
  EXPECT_EQ(T().spritesHechos.size(), 2u);
  EXPECT_EQ(T().texturasHechas.size(), 2u);
}

}  // namespace
}  // namespace Fenlora::Telefono::Testing
