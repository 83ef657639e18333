// Calls: a dialled number answered or busy, a contact with its greeting, phases and sounds, the
// back key and hang-up in every phase, muting across calls, the in-call keypad, the timer and
// the dots, phrases and their languages, voice pitches and the call characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "shell/minijuego/escena_minijuego.h"
#include "tests/phone/telefono_test_support.h"

namespace Fenlora::Telefono::Testing {
namespace {

using Fase = TelefonoJuego::Fase;

// The fixture gives the phone three contacts, of which Grandma alone has a greeting, and pushes
// incoming calls out of reach so that none cuts into a test. A test opens the phone, starts a call
// and steps simulated frames until the phase it waits for arrives, checking the state text, the
// controls and the sounds heard on the way. Sounds are told apart by bits, so several can be
// looked for with one mask. After a call ends, the closing screen has to run for about a second
// before the next call can start from Marcando.
class LlamadasTest : public TelefonoTest {
 protected:
  LlamadasTest() {
    contactos.push_back(Contacto("Grandma", true));
    contactos.push_back(Contacto("Tom"));
    contactos.push_back(Contacto("Sophie"));
    contactos[0].saludo = ClipBit("saludo", Saludo, 1.0);
    antesDeDespertar = [](TelefonoJuego& t) {
      // Both ends of the three ranges are equal, so whichever is drawn from, the wait is a million
      // seconds, over eleven days.
      t.esperaPrimera = t.esperaSegunda = t.esperaSiguientes = {1e6f, 1e6f};  // no incoming calls here
    };
  }
  // Index of a contact in the array by its English name.
  int Indice(std::string_view en) const {
    for (std::size_t i = 0; i < T().contactos.size(); ++i)
      if (T().contactos[i].nombreIngles == en) return static_cast<int>(i);
    // No contact has this index. Callers use the result without checking it, so the name they ask
    // for has to be in the list.
    return -1;
  }
};

TEST_F(LlamadasTest, AnEmptyNumberDialsTenDigitsNeverStartingWithZeroAndShowsThem) {
  Abrir();
  std::set<char> primeros;
  // If zero were as likely as the other digits, forty calls would still miss it in about 1.5 % of
  // runs, since 0.9 to the 40th is 0.015.
  for (int vez = 0; vez < 40; ++vez) {
    ASSERT_EQ(T().fase, Fase::Marcando);
    T().LlamarNumero();
    ASSERT_EQ(T().numero.size(), 10u);
    EXPECT_NE(T().numero[0], '0');
    for (char c : T().numero) EXPECT_TRUE(c >= '0' && c <= '9');
    EXPECT_EQ(T().textoNumero->text(), T().numero);
    EXPECT_EQ(T().textoNombre->text(), T().numero);
    primeros.insert(T().numero[0]);
    T().Terminar(false);
    h.Advance(1.05);
    // The number has to be empty again here, or the next turn would call the old one and draw no
    // new digits.
    EXPECT_TRUE(T().numero.empty());
  }
  EXPECT_GT(primeros.size(), 4u);
}

TEST_F(LlamadasTest, ATypedNumberIsCalledAsTypedAndAnswersWithTheTimerAtZero) {
  Abrir();
  // Takes chance out of the outcome, as a dialled number may otherwise turn out busy.
  T().probabilidadOcupado = 0;
  for (const char* d : {"5", "5", "5", "1", "2"}) T().Teclear(d);
  T().LlamarNumero();
  EXPECT_EQ(T().fase, Fase::Llamando);
  // A typed number belongs to no contact, so the pointer is null and the screen falls back to the
  // number as the name and the stock picture.
  EXPECT_EQ(T().llamando, nullptr);
  EXPECT_EQ(T().textoNombre->text(), "55512");
  EXPECT_TRUE(T().pantallaLlamada->object().activeSelf());
  EXPECT_TRUE(T().foto->object().activeSelf());
  EXPECT_EQ(T().foto->sprite().name(), "desconocido");
  h.Frames(1);
  EXPECT_TRUE(Suena(Marcar));
  EXPECT_EQ(Estado(), "Calling.<alpha=#00>..");
  h.Advance(1.0);
  EXPECT_TRUE(Suena(Marcar));  // the second ring-back
  EXPECT_EQ(T().fase, Fase::Llamando);
  // A little over a second has passed, so the answer has to come within about 2.2 s of dialling,
  // once the second ring-back is done.
  ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Hablando; }, 1.2));
  EXPECT_EQ(Estado(), "00:00");
  EXPECT_TRUE(Hasta([&] { return Suena(Voz); }, 4));  // the general voice talks
}

TEST_F(LlamadasTest, ABusyNumberPlaysThreeBusyTonesAndEndsWithoutTheHangUpTone) {
  Abrir();
  T().probabilidadOcupado = 1;
  T().LlamarNumero();
  ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Ocupado; }, 2.2));
  EXPECT_EQ(Estado(), "Busy");
  int tonos = 0;
  bool antes = false;
  int oido = 0;
  while (T().fase == Fase::Ocupado) {
    h.Frames(1);
    const bool ahora = Suena(Ocupado);
    // A tone spans several frames, so it counts on the frame where it starts after silence.
    if (ahora && !antes) ++tonos;
    antes = ahora;
    // Gathered over the whole phase, so a voice heard for a single frame would still show up
    // afterwards.
    oido |= Bits();
  }
  EXPECT_EQ(tonos, 3);
  EXPECT_EQ(oido & Voz, 0);  // nobody answers a busy number
  EXPECT_EQ(T().fase, Fase::Colgada);
  EXPECT_EQ(Estado(), "Call ended");
  EXPECT_EQ(Oido(0.5) & Colgar, 0);
  // The call screen is still visible while it closes but takes no more touches.
  EXPECT_FALSE(T().pantallaLlamada->interactable());
  ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Marcando; }, 0.6));
  EXPECT_FALSE(T().pantallaLlamada->object().activeSelf());
  EXPECT_TRUE(T().numero.empty());
}

TEST_F(LlamadasTest, AboutOneDialledCallInFiveIsBusyAndAContactNeverIs) {
  Abrir();
  // Coarser steps keep three hundred calls, each with a closing second, to a reasonable number of
  // frames.
  h.SetStep(0.05);
  // With no ring-backs to wait for, one frame is enough to learn whether the call is answered or
  // busy.
  T().vecesMarcar = 0;
  platform::Random::Seed(11);
  int ocupadas = 0;
  const int veces = 300;
  for (int i = 0; i < veces; ++i) {
    T().LlamarNumero();
    h.Frames(1);
    if (T().fase == Fase::Ocupado) ++ocupadas;
    T().Terminar(false);
    h.Advance(1.05);
  }
  // One in five of 300 is 60, and the bounds accept 36 to 84. The spread of such a count is about
  // 7, so 25 either way is wide, while a wrong probability such as one in three would give about
  // 100.
  EXPECT_GT(ocupadas, veces / 5 - 25);
  EXPECT_LT(ocupadas, veces / 5 + 25);
  // Even with every dialled number busy a contact has to answer, so the chance must not be applied
  // to contacts.
  T().probabilidadOcupado = 1;
  for (int i = 0; i < 20; ++i) {
    T().LlamarContacto(1);
    h.Frames(1);
    EXPECT_EQ(T().fase, Fase::Hablando);
    T().Terminar(false);
    h.Advance(1.05);
  }
}

TEST_F(LlamadasTest, AContactsGreetingComesFirstAndTheFortySecondsStartAfterIt) {
  Abrir();
  T().LlamarContacto(Indice("Grandma"));
  EXPECT_EQ(T().textoNombre->text(), "Grandma");
  EXPECT_EQ(T().llamando, &T().contactos[static_cast<std::size_t>(Indice("Grandma"))]);
  ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Hablando; }, 2.2));
  const double respuesta = platform::Time::RealTime();
  h.Frames(1);
  EXPECT_TRUE(Suena(Saludo));
  EXPECT_FALSE(Suena(Voz));
  ASSERT_TRUE(Hasta([&] { return Suena(Voz); }, 5));
  // Greeting (1 s at its pitch) + 0.3 s, then 40 s of turns; the end is checked before a turn.
  ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Colgada; }, 60));
  const double fin = platform::Time::RealTime() - respuesta;
  // The pitch changes how long the 1 s greeting lasts: 0.89 s at 1.12 and 1.09 s at 0.92. The
  // earliest end is therefore about 41.2 s after the answer. The latest is about 48 s, when one
  // more turn of 3.4 + 0.15 + 3.0 s began just before the limit.
  EXPECT_GT(fin, 40 + 1.0 / 1.12 + 0.3);
  EXPECT_LT(fin, 40 + 1.0 / 0.92 + 0.3 + 3.4 + 0.15 + 3.0 + 0.1);
  EXPECT_EQ(Estado(), "Call ended");
  EXPECT_TRUE(Oido(0.1) & Colgar);
}

TEST_F(LlamadasTest, BackAndHangUpEndEveryPhaseWithTheToneAndASecondHangUpDoesNothing) {
  Abrir();
  EscenaMinijuego* escena = EscenaMinijuego::Actual();
  ASSERT_NE(escena, nullptr);
  ASSERT_TRUE(escena->AlAtras);
  // A row starts a call, names the phase it must reach and says whether the back key or the
  // hang-up button ends it. The rows run in order on one phone.
  struct Caso {
    const char* nombre;
    std::function<void()> empezar;
    Fase fase;
    bool atras;
  };
  const Caso casos[] = {
      {"calling, back", [&] { T().LlamarNumero(); }, Fase::Llamando, true},
      {"calling, hang-up", [&] { T().LlamarNumero(); }, Fase::Llamando, false},
      {"busy, back",
       [&] {
         T().probabilidadOcupado = 1;
         T().LlamarNumero();
         Hasta([&] { return T().fase == Fase::Ocupado; }, 2.5);
       },
       Fase::Ocupado, true},
      {"talking, hang-up",
       [&] {
         // The busy row left this at 1, and settings carry over from row to row because the phone
         // is not opened again.
         T().probabilidadOcupado = 0;
         T().LlamarContacto(1);
         Hasta([&] { return T().fase == Fase::Hablando; }, 2.5);
       },
       Fase::Hablando, false},
      {"incoming, back", [&] { T().Recibir(); }, Fase::Entrante, true},
      {"incoming, hang-up", [&] { T().Recibir(); }, Fase::Entrante, false},
  };
  for (const Caso& c : casos) {
    // Adds the row's name to a failure message, as the checks below are shared by all the rows.
    SCOPED_TRACE(c.nombre);
    c.empezar();
    ASSERT_EQ(T().fase, c.fase);
    h.Frames(1);
    // The back handler returns true when it has used the key. False, as at the end of the test,
    // leaves the key to the scene.
    if (c.atras)
      EXPECT_TRUE(escena->AlAtras());
    else
      T().botonColgar->object().GetComponent<UI::AlTocar>()->Activar();
    EXPECT_EQ(T().fase, Fase::Colgada);
    EXPECT_EQ(Estado(), "Call ended");
    // Minus one marks that nobody is talking, so the call timer has no start time left over.
    EXPECT_EQ(T().hablandoDesde, -1);
    EXPECT_TRUE(Oido(0.05) & Colgar);
    // While the screen closes: a second hang-up or back key changes nothing and plays no tone.
    h.Advance(0.4);
    // The key still counts as used while the screen closes; otherwise a quick second press would
    // leave the scene.
    EXPECT_TRUE(escena->AlAtras());
    T().Terminar(true);
    EXPECT_EQ(Oido(0.2) & Colgar, 0);
    EXPECT_EQ(Estado(), "Call ended");
    ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Marcando; }, 0.6));
    EXPECT_FALSE(T().pantallaLlamada->object().activeSelf());
    EXPECT_FALSE(Suena(Voz | Marcar | Timbre));
  }
  // Idle, the back key leaves the scene.
  EXPECT_FALSE(escena->AlAtras());
}

TEST_F(LlamadasTest, MutingSilencesRingsAndVoicesButNotTheButtonsAndEveryCallStartsAudible) {
  Abrir();
  T().probabilidadOcupado = 0;
  T().LlamarNumero();
  h.Frames(1);
  ASSERT_TRUE(Suena(Marcar));
  T().CambiarAudio();
  EXPECT_TRUE(T().silenciado);
  // The mute sits on the call's own source. The switch-off click is heard below while the
  // ring-back is not, so it does not depend on that source.
  EXPECT_TRUE(T().fuenteLlamada->mute());
  EXPECT_EQ(T().botonAudio->object().GetComponent<platform::Image>()->sprite().name(), T().audioCallado.name());
  const int oido = Oido(0.2);
  EXPECT_TRUE(oido & Apagar);
  EXPECT_EQ(oido & Marcar, 0);
  ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Hablando; }, 2.5));
  // Five seconds is long enough to notice a voice, since an audible call is expected to have one
  // within four.
  EXPECT_EQ(Oido(5) & Voz, 0);
  T().Terminar(true);
  EXPECT_TRUE(Oido(0.1) & Colgar);  // the hang-up tone is never muted
  h.Advance(1.1);
  // The next call is audible and its button says so.
  T().LlamarContacto(1);
  // Nothing pressed the button in between: starting a call clears the mute, and the button's
  // picture has to change with it.
  EXPECT_FALSE(T().silenciado);
  EXPECT_FALSE(T().fuenteLlamada->mute());
  EXPECT_EQ(T().botonAudio->object().GetComponent<platform::Image>()->sprite().name(), T().audioNormal.name());
  h.Frames(1);
  EXPECT_TRUE(Suena(Marcar));
  // The first press mutes and the second restores the sound, so the switch-on click is heard and
  // the call ends up audible.
  T().CambiarAudio();
  T().CambiarAudio();
  EXPECT_TRUE(Oido(0.1) & Prender);
  EXPECT_FALSE(T().silenciado);
}

TEST_F(LlamadasTest, TheInCallKeypadKeepsTheLast18KeysAndShowsThemInPlaceOfTheName) {
  Abrir();
  T().LlamarContacto(2);
  T().CambiarTecladoLlamada();
  EXPECT_TRUE(T().tecladoAbierto);
  EXPECT_TRUE(T().tecladoLlamada->object().activeSelf());
  // The keypad takes the character's place on the screen, so the two are never shown together
  // here.
  EXPECT_FALSE(T().personaje->activeSelf());
  EXPECT_EQ(T().textoNombre->text(), "Sophie");  // nothing typed yet
  const std::string teclas = "1234567890*#1234567890";
  for (char c : teclas) TocarTecla(*T().tecladoLlamada.Get(), std::string(1, c));
  // 22 keys are pressed and the oldest four, 1234, drop out, which leaves 567890*#1234567890.
  EXPECT_EQ(T().tonos, teclas.substr(teclas.size() - 18));
  EXPECT_EQ(T().textoNombre->text(), T().tonos);
  EXPECT_TRUE(T().numero.empty());  // the dial keypad's number is untouched
  T().CambiarTecladoLlamada();
  EXPECT_FALSE(T().tecladoLlamada->object().activeSelf());
  EXPECT_TRUE(T().personaje->activeSelf());
  EXPECT_EQ(T().textoNombre->text(), "Sophie");
  T().CambiarTecladoLlamada();
  // Closing the keypad brings the name back but keeps the keys, so opening it again shows them.
  EXPECT_EQ(T().textoNombre->text(), T().tonos);
  // A new call starts with the keypad closed and no keys.
  T().Terminar(true);
  T().TeclearEnLlamada("9");
  EXPECT_EQ(T().tonos.size(), 18u);
  h.Advance(1.1);
  T().LlamarContacto(1);
  EXPECT_FALSE(T().tecladoAbierto);
  EXPECT_TRUE(T().tonos.empty());
}

TEST_F(LlamadasTest, TheTimerCountsWholeSecondsAndLaysOutOnceASecond) {
  Abrir();
  // The usual limit would end the call before the 65 s this test counts.
  T().duracionMaxima = 1000;
  T().LlamarContacto(1);
  ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Hablando; }, 2.5));
  EXPECT_EQ(Estado(), "00:00");
  h.Frames(1);
  // The label should be laid out when its text changes and not on every frame: five seconds give
  // about five layouts instead of 300, with one either way for where the count starts.
  const std::uint64_t antes = T().textoEstado->layoutCount();
  h.Advance(5.0);
  const std::uint64_t despues = T().textoEstado->layoutCount();
  EXPECT_GE(despues - antes, 4u);
  EXPECT_LE(despues - antes, 6u);
  h.Advance(60.0);
  EXPECT_EQ(Estado(), "01:05");
  struct Caso {
    int s;
    // Minutes do not roll over into hours, so 6000 s reads 100:00 and the text grows by one digit.
    const char* texto;
  } casos[] = {{0, "00:00"}, {9, "00:09"}, {65, "01:05"}, {600, "10:00"}, {6000, "100:00"}};
  for (const Caso& c : casos) EXPECT_EQ(TelefonoJuego::TextoTiempo(c.s), c.texto);
}

TEST_F(LlamadasTest, TheDotsStepEveryFourTenthsWithInvisibleDotsKeepingTheWidth) {
  // All three dots are in the text at every step. Those after the tag are drawn transparent, so
  // the line keeps its width and the word does not shift.
  EXPECT_EQ(TelefonoJuego::TextoPuntos("Calling", 0), "Calling<alpha=#00>...");
  EXPECT_EQ(TelefonoJuego::TextoPuntos("Calling", 1), "Calling.<alpha=#00>..");
  EXPECT_EQ(TelefonoJuego::TextoPuntos("Calling", 3), "Calling...<alpha=#00>");
  Abrir();
  // Enough ring-backs to keep the call in Llamando for the two seconds sampled below.
  T().vecesMarcar = 10;
  T().LlamarNumero();
  // The first sample is taken before any frame runs and already has one dot; the cycle then goes
  // 2, 3, 0, 1, 2.
  std::vector<std::string> vistos{Estado()};
  for (int i = 0; i < 5; ++i) {
    h.Advance(0.4);
    vistos.push_back(Estado());
  }
  EXPECT_EQ(vistos,
            (std::vector<std::string>{"Calling.<alpha=#00>..", "Calling..<alpha=#00>.", "Calling...<alpha=#00>",
                                      "Calling<alpha=#00>...", "Calling.<alpha=#00>..", "Calling..<alpha=#00>."}));
  Idioma::Cambiar(Lengua::Espanol);
  T().Terminar(false);
  h.Advance(1.1);
  T().LlamarNumero();
  EXPECT_EQ(Estado(), "Llamando.<alpha=#00>..");
}

TEST_F(LlamadasTest, PitchesComeFromTheNameOverUtf16UnitsAndStayBetween092And112) {
  // The hash over UTF-16 units, wrapping like a 32-bit integer, worked out here on its own.
  auto hash = [](std::u16string_view s) {
    std::int64_t h = 17;
    for (char16_t c : s) {
      h = h * 31 + c;
      // The sum is made in 64 bits because overflowing a signed 32-bit integer is undefined in
      // C++. Keeping the low 32 bits and reading them as signed gives the wrapped value.
      h = static_cast<std::int32_t>(static_cast<std::uint32_t>(h & 0xFFFFFFFF));
    }
    return static_cast<std::int32_t>(h);
  };
  // The UTF-16 units are written out by hand, so the phone's own conversion from UTF-8 is tested
  // as well. An accented letter is two bytes but one unit, and the emoji is two units. Some
  // literals are split because a hex escape would swallow a following letter that is also a hex
  // digit, such as the a of Sofía.
  struct Caso {
    std::string nombre;
    std::u16string unidades;
  } casos[] = {
      {"Tom", u"Tom"},
      {"Abuela", u"Abuela"},  // a negative hash: -137320681
      {"Mam\xC3\xA1 y pap\xC3\xA1 y la abuela", u"Mam\u00E1 y pap\u00E1 y la abuela"},
      {"Mam\xC3\xA1", u"Mam\u00E1"},
      {"Vov\xC3\xB3", u"Vov\u00F3"},
      {"Sof\xC3\xAD"
       "a",
       u"Sof\u00EDa"},
      {"Jo\xC3\xA3o Gon\xC3\xA7"
       "alves",
       u"Jo\u00E3o Gon\u00E7alves"},
      {"\xF0\x9F\x90\xB6 Perrito", u"\xD83D\xDC36 Perrito"},
      {"5551234567", u"5551234567"},
      {"", u""},
  };
  int negativos = 0;
  for (const Caso& c : casos) {
    const std::int32_t hh = hash(c.unidades);
    if (hh < 0) ++negativos;
    // In C++ the remainder takes the sign of the dividend, so 65536 is added and the remainder
    // taken again. For Abuela the first remainder is -22761, which becomes 42775.
    const std::int64_t resto = ((static_cast<std::int64_t>(hh) % 65536) + 65536) % 65536;
    // Tom goes 17, 611, 19052, 590721. The remainder by 65536 is 897, and 897 / 65535 of the 0.2
    // range gives a pitch of about 0.9227.
    const float esperado = 0.92f + 0.2f * std::min(1.0f, static_cast<float>(resto) / 65535.0f);
    const float tono = TelefonoJuego::TonoDeVoz(c.nombre);
    EXPECT_FLOAT_EQ(tono, esperado) << c.nombre;
    EXPECT_GE(tono, 0.92f) << c.nombre;
    EXPECT_LE(tono, 1.12f) << c.nombre;
    EXPECT_EQ(tono, TelefonoJuego::TonoDeVoz(c.nombre));
  }
  EXPECT_GT(negativos, 0) << "the table should hold names whose hash is negative";
  // The remainder of a negative hash is taken non-negative: 42775 / 65535, not a pitch below 0.92.
  EXPECT_NEAR(TelefonoJuego::TonoDeVoz("Abuela"), 0.92f + 0.2f * 42775 / 65535, 1e-6f);
  // Many names: every pitch in range, also those of negative hashes.
  for (int i = 0; i < 2000; ++i) {
    const float t = TelefonoJuego::TonoDeVoz("Contacto " + std::to_string(i * 7919));
    ASSERT_GE(t, 0.92f);
    ASSERT_LE(t, 1.12f);
  }
}

TEST_F(LlamadasTest, CallsWithoutPhrasesTalkAtTheNamesPitchAndWithPhrasesAtOne) {
  // Set before the phone is opened. Tom now has English phrases while Sophie still has none, so
  // one phone shows both ways of talking.
  contactos[1].frasesIngles = {ClipBit("frase-1", Frase, 0.5), ClipBit("frase-2", Frase, 0.5)};
  Abrir();
  T().LlamarContacto(2);  // Sophie: no phrases
  ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Hablando; }, 2.5));
  EXPECT_FLOAT_EQ(T().fuenteLlamada->pitch(), TelefonoJuego::TonoDeVoz("Sophie"));
  T().Terminar(true);
  h.Advance(1.1);
  T().LlamarContacto(1);  // Tom: English phrases
  ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Hablando; }, 2.5));
  EXPECT_FLOAT_EQ(T().fuenteLlamada->pitch(), 1);
  EXPECT_TRUE(Hasta([&] { return Suena(Frase); }, 2));
  // A contact with phrases uses them in place of the general voice, so the two must not mix in the
  // same call.
  EXPECT_EQ(Oido(6) & Voz, 0);
}

TEST_F(LlamadasTest, ATalkingTurnPlaysASnippetOfTheVoiceFromARandomPlaceAndFadesOutFrameByFrame) {
  Abrir();
  // Equal ends make every turn two seconds of voice and one of pause, so the lengths can be
  // measured.
  T().turnoVoz = {2, 2};
  T().turnoNino = {1, 1};
  std::set<int> desdes;
  for (int vez = 0; vez < 6; ++vez) {
    T().LlamarContacto(2);
    // The phase changes before the first snippet starts, so the source has to be playing as well.
    ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Hablando && T().fuenteLlamada->isPlaying(); }, 4));
    const double desde = T().fuenteLlamada->time();
    EXPECT_LE(desde, 6 - 2 + 0.05);  // a 2 s snippet fits inside the 6 s voice
    // Places are compared in tenths of a second; six calls must give at least three different
    // ones.
    desdes.insert(static_cast<int>(desde * 10));
    EXPECT_EQ(T().fuenteLlamada->clip(), T().voz);
    const float tono = T().fuenteLlamada->pitch();
    const double inicio = platform::Time::RealTime();
    ASSERT_TRUE(Hasta([&] { return T().fuenteLlamada->volume() < 1; }, 3));
    // Two seconds of clip take 2 / pitch seconds to play: 2.17 s at 0.92 and 1.79 s at 1.12. The
    // first drop in volume marks the end of the snippet.
    EXPECT_NEAR(platform::Time::RealTime() - inicio, 2 / tono, 0.05);
    std::vector<float> volumenes;
    while (T().fuenteLlamada->isPlaying() && volumenes.size() < 30) {
      volumenes.push_back(T().fuenteLlamada->volume());
      h.Frames(1);
    }
    EXPECT_GE(volumenes.size(), 8u);  // 0.15 s at 60 frames a second
    EXPECT_LE(volumenes.size(), 10u);
    for (std::size_t i = 1; i < volumenes.size(); ++i) EXPECT_LT(volumenes[i], volumenes[i - 1]);
    // The fade has to give the volume back once the source stops, or the next sound on it would
    // start silent.
    EXPECT_FLOAT_EQ(T().fuenteLlamada->volume(), 1);
    T().Terminar(false);
    h.Advance(1.05);
  }
  EXPECT_GT(desdes.size(), 2u);
}

TEST_F(LlamadasTest, PhrasesFollowTheLanguagePortugueseFallsBackToEnglishAndSpanishNever) {
  TelefonoJuego::Contacto c = Contacto("X");
  const platform::SharedClip es = ClipBit("es", Frase, 0.2), en = ClipBit("en", Frase, 0.2),
                             pt = ClipBit("pt", Frase, 0.2);
  struct Caso {
    Lengua lengua;
    std::vector<platform::SharedClip> es, en, pt;
    // Picks the list expected for the row out of the contact itself, because Frases returns a
    // pointer to one of its lists and the test compares addresses.
    const std::vector<platform::SharedClip>* (*cual)(const TelefonoJuego::Contacto&);
  };
  auto deEs = [](const TelefonoJuego::Contacto& k) { return &k.frasesEspanol; };
  auto deEn = [](const TelefonoJuego::Contacto& k) { return &k.frasesIngles; };
  auto dePt = [](const TelefonoJuego::Contacto& k) { return &k.frasesPortugues; };
  auto ninguna = [](const TelefonoJuego::Contacto&) {
    // The cast gives the lambda the same return type as the others. A bare nullptr would have a
    // type of its own, and the lambda would not convert to the function pointer.
    return static_cast<const std::vector<platform::SharedClip>*>(nullptr);
  };
  const Caso casos[] = {
      {Lengua::Espanol, {es}, {en}, {pt}, deEs},
      {Lengua::Ingles, {es}, {en}, {pt}, deEn},
      {Lengua::Portugues, {es}, {en}, {pt}, dePt},
      {Lengua::Portugues, {es}, {en}, {}, deEn},
      {Lengua::Portugues, {es}, {en}, {nullptr, nullptr}, deEn},  // only empty entries: none
      {Lengua::Espanol, {}, {en}, {pt}, ninguna},                 // Spanish never falls back
      {Lengua::Espanol, {nullptr}, {en}, {pt}, ninguna},
      {Lengua::Ingles, {es}, {}, {pt}, ninguna},
      {Lengua::Portugues, {es}, {}, {}, ninguna},
  };
  MontarLenguas(true, true, true);
  for (const Caso& k : casos) {
    Idioma::Cambiar(k.lengua);
    c.frasesEspanol = k.es;
    c.frasesIngles = k.en;
    c.frasesPortugues = k.pt;
    EXPECT_EQ(TelefonoJuego::Frases(&c), k.cual(c)) << "case " << (&k - casos);
  }
  EXPECT_EQ(TelefonoJuego::Frases(nullptr), nullptr);
  EXPECT_FALSE(TelefonoJuego::Hay({}));
  EXPECT_FALSE(TelefonoJuego::Hay({nullptr}));
  // One usable clip is enough; empty entries beside it do not matter.
  EXPECT_TRUE(TelefonoJuego::Hay({nullptr, en}));
}

TEST_F(LlamadasTest, ThePhraseBagNeverRepeatsAPhraseTwiceInARowAlsoAcrossRefills) {
  Abrir();
  // The empty entry in the middle has to be skipped, so the usable phrases sit at 0, 2 and 3.
  std::vector<platform::SharedClip> frases{ClipBit("a", Frase, 0.1), nullptr, ClipBit("b", Frase, 0.1),
                                           ClipBit("c", Frase, 0.1)};
  T().frasesLlamada = &frases;
  platform::SharedClip anterior;
  std::map<const platform::AudioClip*, int> veces;
  for (int i = 0; i < 300; ++i) {
    platform::SharedClip f = T().SiguienteFrase();
    ASSERT_NE(f, nullptr);
    // The delicate draw is the first of a new bag, which must differ from the last of the one
    // before.
    EXPECT_NE(f, anterior) << "draw " << i;
    ++veces[f.get()];
    anterior = f;
    if (i % 3 == 2) {
      EXPECT_TRUE(T().bolsaFrases.empty());  // each bag holds the three phrases once
    }
  }
  EXPECT_EQ(veces.size(), 3u);
  // 300 draws are a hundred full bags of three, so the counts must match exactly.
  for (const auto& [clip, n] : veces) EXPECT_EQ(n, 100);
  // A single phrase is said every turn.
  std::vector<platform::SharedClip> una{nullptr, ClipBit("sola", Frase, 0.1)};
  T().frasesLlamada = &una;
  // With one usable phrase the rule against repeats has to give way, or nothing would be left to
  // say.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(T().SiguienteFrase(), una[1]);
  // The index counts the empty entries too, so the lone phrase is number 1.
  EXPECT_EQ(T().ultimaFrase, 1);
  // Another array empties the bag; none gives none.
  T().frasesLlamada = &frases;
  // Stands in for a bag left from the previous list. Indices belong to the list they were drawn
  // for and could point past the end of a shorter one, so a new list needs a new bag.
  T().bolsaFrases = {3};
  (void)T().SiguienteFrase();
  EXPECT_EQ(T().frasesRevueltas, &frases);
  T().frasesLlamada = nullptr;
  EXPECT_EQ(T().SiguienteFrase(), nullptr);
  std::vector<platform::SharedClip> vacias{nullptr, nullptr};
  T().frasesLlamada = &vacias;
  // A list without a usable clip has to give null like a missing one, and the draw must not keep
  // searching.
  EXPECT_EQ(T().SiguienteFrase(), nullptr);
}

TEST_F(LlamadasTest, TwoContactsWithDifferentCharactersEachShowTheirOwnAndAPhotoShowsWithoutOne) {
  contactos[0].spine = Personaje("abuela");
  contactos[1].spine = Personaje("nino", "[-100, 50, 300, 600]");
  Abrir();
  T().LlamarContacto(0);
  platform::SkeletonGraphic* s = T().spineLlamada.Get();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->skeletonData(), T().contactos[0].spine);
  EXPECT_FALSE(T().foto->object().activeSelf());
  EXPECT_EQ(s->animationState()->currentName(), "idle");
  ASSERT_TRUE(Hasta([&] { return T().fase == Fase::Hablando; }, 2.5));
  // The greeting animation plays first with one more queued behind it. Its name has to match the
  // character data letter for letter, so it is spelled as it is there.
  EXPECT_EQ(T().spineLlamada->animationState()->currentName(), "waing");  // the greeting once
  EXPECT_EQ(T().spineLlamada->animationState()->queued(), 1);
  T().Terminar(true);
  h.Advance(1.1);

  T().LlamarContacto(1);
  h.Frames(1);
  // Fetched again, as the graphic for another character may be a different object.
  s = T().spineLlamada.Get();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->skeletonData(), T().contactos[1].spine);
  // Scaled to 95 % of the character's place by the box: its centre, 50 + 300, goes to the middle.
  const float alto = platform::EnsureRectTransform(*T().personaje.Get()).rect().height * 0.95f;
  // A place with no height would make the scale checks below pass on zeros.
  ASSERT_GT(alto, 300);
  // In a place 400 high alto is 380, which gives a scale of 0.633 and moves the character down by
  // 221.7 to bring the centre of its box to the middle.
  EXPECT_NEAR(s->transform().localScale().x, alto / 600, 1e-4f);
  EXPECT_NEAR(s->rectTransform().anchoredPosition().y, -350 * alto / 600, 1e-3f);
  EXPECT_EQ(s->rectTransform().sizeDelta(), (platform::Vec2{300, 600}));
  T().Terminar(true);
  h.Advance(1.1);

  T().LlamarContacto(2);
  EXPECT_TRUE(T().foto->object().activeSelf());
  EXPECT_EQ(T().foto->sprite(), T().contactos[2].foto);
  ASSERT_NE(T().spineLlamada.Get(), nullptr);
  // The last character's graphic still exists but is hidden, so it does not show behind the photo.
  EXPECT_FALSE(T().spineLlamada->object().activeSelf());
}

TEST_F(LlamadasTest, ACharacterWithoutABoxUses400By754CentredAt328) {
  Abrir();
  platform::SkeletonDataRef sinCaja = platform::SkeletonData::Parse(
      R"({"name": "sin", "bones": [{"name": "root"}], "slots": [], "attachments": {}, "animations": {}})", "sin");
  ASSERT_TRUE(sinCaja);
  // Fitting the default height of 754 into 377 gives a scale of 0.5, and the centre at 328 then
  // moves the character down by 164.
  platform::SkeletonGraphic* g = T().CrearSpine(sinCaja, T().personaje.Get(), 377);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->rectTransform().sizeDelta(), (platform::Vec2{400, 754}));
  EXPECT_NEAR(g->transform().localScale().y, 0.5f, 1e-6f);
  EXPECT_NEAR(g->rectTransform().anchoredPosition().y, -164, 1e-4f);
  EXPECT_FALSE(g->raycastTarget());
  // Without character data no graphic is made, so callers have to be ready for null.
  EXPECT_EQ(T().CrearSpine(nullptr, T().personaje.Get(), 100), nullptr);
}

TEST_F(LlamadasTest, LeavingTheSceneStopsTheCallSoundAndTheBackHandlerGoesWithThePhone) {
  Abrir();
  T().LlamarNumero();
  h.Frames(1);
  ASSERT_TRUE(Suena(Marcar));
  EscenaMinijuego* escena = EscenaMinijuego::Actual();
  // Raises the scene's leaving event by hand, so the phone's reaction can be seen while the scene
  // is still there.
  escena->alSalir.Raise();
  EXPECT_TRUE(T().saliendo);
  h.Frames(1);
  EXPECT_FALSE(Suena(Marcar));
  platform::Object::Destroy(&T().object());
  h.Frames(1);
  // The scene outlives the phone here. A handler left behind would call into a destroyed object at
  // the next back key.
  EXPECT_FALSE(escena->AlAtras);
}

}  // namespace
}  // namespace Fenlora::Telefono::Testing
