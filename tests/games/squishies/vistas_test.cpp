// The game's four views: the collection at first start and after finishes, the stored text byte
// for byte, unreadable texts, the new card's pop and its ad pause, the next button, tabs, rings,
// the snowman's parts and the faces of a squeeze.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/tween/tween.h"
#include "tests/games/squishies/squishies_test_support.h"

namespace Fenlora::BolasDeNieve::Testing {
namespace {

using platform::Object;

const platform::Color Gris{0.8f, 0.8f, 0.84f, 0.9f};

TEST_F(SquishiesTest, FirstStartShowsTwelveGreyFacelessCardsAndNoAd) {
  platform::Preferences::DeleteAll();
  Abrir();
  ShowInterstitialOnInit::TIMES = BaseOportunidades;
  EXPECT_EQ(juego->VistaActual(), "coleccion");
  ASSERT_EQ(Todos("Tarjeta").size(), 12u);
  ASSERT_EQ(juego->Tarjetas().size(), 12u);
  for (const Armado& a : juego->Tarjetas()) {
    EXPECT_EQ(a.cara, nullptr);
    for (const auto& [n, m] : a.partes) {
      EXPECT_EQ(m->color(), Gris) << n;
      EXPECT_FALSE(m->Propio());
    }
  }
  EXPECT_EQ(juego->Tarjetas()[1].partes.size(), 4u);  // the snowman's parts
  EXPECT_EQ(Textos(), std::vector<std::string>{"My collection"});
  h.Advance(5);
  EXPECT_EQ(Oportunidades(), 0);
  EXPECT_EQ(Almacenado(), "<none>");
}

TEST_F(SquishiesTest, UnreadableTextsStartAnEmptyCollection) {
  for (const char* texto : {"not json", "", "[1,2]", "{\"hechos\":3}", "{\"hechos\":{\"id\":\"bola\"}}"}) {
    SCOPED_TRACE(texto);
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    platform::Preferences::SetString(Clave, texto);
    Abrir();
    EXPECT_TRUE(juego->Coleccion().hechos.empty());
    for (const Armado& a : juego->Tarjetas()) EXPECT_EQ(a.cara, nullptr);
  }
}

TEST_F(SquishiesTest, RecordsOfTheWrongShapeAreSkippedAlone) {
  const Guardado g = LeerGuardado(
      R"({"hechos":[{"id":"dragon","partes":["#FF0000"],"fondo":2,"extra":1},{"id":5},{"id":"copo","partes":"x"},)"
      R"({"id":"osito","partes":[1]},{"id":"foca","fondo":1.5},{"id":"foca","fondo":99999999999},7,null,)"
      R"({"partes":["#00FF00"]},{"id":"bola","fondo":9}]})");
  ASSERT_EQ(g.hechos.size(), 3u);
  EXPECT_EQ(g.hechos[0].id, "dragon");
  EXPECT_EQ(g.hechos[0].partes, std::vector<std::string>{"#FF0000"});
  EXPECT_EQ(g.hechos[1].id, "");  // missing keys keep their defaults
  EXPECT_EQ(g.hechos[1].partes, std::vector<std::string>{"#00FF00"});
  EXPECT_EQ(g.hechos[2].id, "bola");
  EXPECT_TRUE(g.hechos[2].partes.empty());
  EXPECT_EQ(g.hechos[2].fondo, 9);
  EXPECT_EQ(EscribirGuardado(g),
            R"({"hechos":[{"id":"dragon","partes":["#FF0000"],"fondo":2},{"id":"","partes":["#00FF00"],"fondo":0},)"
            R"({"id":"bola","partes":[],"fondo":9}]})");
}

TEST_F(SquishiesTest, TheSnowmanWithOnlyTheScarfPaintedIsStoredInPartOrder) {
  platform::Preferences::DeleteAll();
  Abrir();
  (void)Sonados();
  Tarjeta(1);
  ASSERT_EQ(juego->VistaActual(), "colorear");
  EXPECT_EQ(Sonados(), std::vector<std::string>{"elegir-squishy"});
  EXPECT_EQ(juego->ParteActual(), "cuerpo");
  Tocar(&juego->Toy().Parte("bufanda")->object());
  EXPECT_EQ(juego->ParteActual(), "bufanda");
  EXPECT_EQ(Sonados(), std::vector<std::string>{"elegir-squishy"});  // a part is chosen with the card's sound
  EXPECT_EQ(Textos().back(), "Scarf");
  Muestra(0);
  EXPECT_EQ(Sonados(), (std::vector<std::string>{"pintar-squishy", "paso"}));  // the next button shows
  Siguiente();
  ASSERT_EQ(juego->VistaActual(), "fondo");
  Siguiente();
  ASSERT_EQ(juego->VistaActual(), "jugar");
  Siguiente();
  EXPECT_EQ(juego->VistaActual(), "coleccion");
  EXPECT_EQ(Almacenado(), R"({"hechos":[{"id":"muneco","partes":["","","#FF4F4F",""],"fondo":0}]})");
}

TEST_F(SquishiesTest, FinishingAToyTwiceKeepsOneNewerRecordAtTheEnd) {
  platform::Preferences::DeleteAll();
  Abrir();
  Terminar(0, {0}, 2);     // bola red on Aurora
  Terminar(2, {2});        // copo blue
  Terminar(0, {1, 3}, 4);  // bola again: its red, then yellow and purple, on Night
  EXPECT_EQ(Almacenado(), R"({"hechos":[{"id":"copo","partes":["#38C6F4"],"fondo":0},)"
                          R"({"id":"bola","partes":["#FF4F4F,#FFC83D,#9B4DE0"],"fondo":4}]})");
}

TEST_F(SquishiesTest, UnknownRecordsAreWrittenBackAndAnOutOfRangeBackgroundIsClamped) {
  platform::Preferences::SetString(
      Clave,
      R"({"hechos":[{"id":"dragon","partes":["#FF0000"],"fondo":2,"extra":1},)"
      R"({"id":"bola","partes":["#00FF00"],"fondo":9},{"id":5},7,{"id":"osito","partes":["#FFFFFF"],"fondo":-3}]})");
  Abrir();
  // bola's card shows its stored paint and a face
  const Armado& bola = juego->Tarjetas()[0];
  ASSERT_NE(bola.cara, nullptr);
  EXPECT_EQ(bola.Parte("cuerpo")->pintura->Guardar(), "#00FF00");
  Tarjeta(0);
  EXPECT_EQ(juego->FondoElegido(), 5);
  EXPECT_TRUE(BotonSiguiente()->activeSelf());  // already painted: next shows at once
  Siguiente();
  EXPECT_EQ(Textos().back(), "Mint");
  Tocar(platform::UiTesting::FindByPath("UI/ZonaSegura/Vista/Regresar"));
  Tocar(platform::UiTesting::FindByPath("UI/ZonaSegura/Vista/Regresar"));
  ASSERT_EQ(juego->VistaActual(), "coleccion");
  Terminar(5, {0});  // zorro
  EXPECT_EQ(Almacenado(),
            R"({"hechos":[{"id":"dragon","partes":["#FF0000"],"fondo":2},{"id":"bola","partes":["#00FF00"],"fondo":9},)"
            R"({"id":"osito","partes":["#FFFFFF"],"fondo":-3},{"id":"zorro","partes":["#FF4F4F"],"fondo":0}]})");
  // osito opens on the first background; finishing it writes the clamped one
  Terminar(3, {});
  EXPECT_NE(Almacenado().find(R"({"id":"osito","partes":["#FFFFFF"],"fondo":0}]})"), std::string::npos);
}

TEST_F(SquishiesTest, TheNewCardPopsWithItsFacesConfettiAndTheAdPause) {
  platform::Preferences::DeleteAll();
  Abrir();
  h.SetStep(1.0);
  h.Frames(31);  // past the first 30 s, so a pause offers an ad chance
  h.SetStep(platform::Testing::Harness::DefaultStep);
  Tarjeta(6);  // foca
  Muestra(4);
  Siguiente();
  Siguiente();
  ShowInterstitialOnInit::TIMES = BaseOportunidades;
  Siguiente();  // finishes; 0.1 s have passed since
  ASSERT_EQ(juego->VistaActual(), "coleccion");
  const Armado& foca = juego->Toy();
  ASSERT_NE(foca.caja, nullptr);
  Object* carta = foca.caja->object().parent();
  EXPECT_EQ(carta, Todos("Tarjeta").back());  // moved after the other cards: drawn over them
  EXPECT_EQ(foca.cara->sprite.name(), "SQUISHYGAME-cara-risa");
  EXPECT_NEAR(carta->transform().localScale().x, 0, 1e-6f);
  EXPECT_EQ(Textos().back(), "¡New squishy!");
  h.Advance(0.25);  // 0.35 s: confetti fell, the pop has started
  int confeti = 0;
  for (const Object* o : platform::UiTesting::FindByPath("UI/Efectos")->children()) confeti += o->name() == "Confeti";
  EXPECT_EQ(confeti, 90);
  h.Advance(0.4);  // 0.75 s: at the top of the pop
  EXPECT_NEAR(carta->transform().localScale().x, 1.35f, 0.02f);
  EXPECT_FALSE(foca.deformar->Quieto());  // kicked
  h.Advance(0.33);                        // 1.08 s
  EXPECT_EQ(foca.cara->sprite.name(), "SQUISHYGAME-cara-risa");
  h.Advance(0.17);  // 1.25 s
  EXPECT_NEAR(carta->transform().localScale().x, 1, 1e-3f);
  EXPECT_EQ(foca.cara->sprite.name(), "SQUISHYGAME-cara-feliz");
  EXPECT_EQ(Oportunidades(), 0);
  h.Advance(0.9);  // 2.15 s
  EXPECT_EQ(Oportunidades(), 0);
  h.Advance(0.1);
  EXPECT_EQ(Oportunidades(), 1);
  // The other cards grew in one after another.
  for (int i : {0, 5, 11}) EXPECT_NEAR(CartaDe(i)->transform().localScale().x, 1, 1e-3f);
}

TEST_F(SquishiesTest, TappingACardBeforeTheAdPauseCancelsIt) {
  platform::Preferences::DeleteAll();
  Abrir();
  h.SetStep(1.0);
  h.Frames(31);
  h.SetStep(platform::Testing::Harness::DefaultStep);
  Tarjeta(4);
  Muestra(0);
  Siguiente();
  Siguiente();
  ShowInterstitialOnInit::TIMES = BaseOportunidades;
  Siguiente();
  ASSERT_EQ(juego->VistaActual(), "coleccion");
  h.Advance(1);
  Tarjeta(3);  // 1.6 s after arriving
  ASSERT_EQ(juego->VistaActual(), "colorear");
  h.Advance(3);
  EXPECT_EQ(Oportunidades(), 0);
}

TEST_F(SquishiesTest, NextShowsWithTheFirstColourAndTabsKeepColoursAndMoveTheSelection) {
  platform::Preferences::DeleteAll();
  Abrir();
  Tarjeta(0);
  ASSERT_NE(BotonSiguiente(), nullptr);
  EXPECT_FALSE(BotonSiguiente()->activeSelf());
  for (Object* a : Todos("Anillo")) EXPECT_FALSE(a->activeSelf());
  Muestra(3);
  EXPECT_TRUE(BotonSiguiente()->activeSelf());
  const auto anillos = Todos("Anillo");
  for (std::size_t k = 0; k < anillos.size(); ++k) EXPECT_EQ(anillos[k]->activeSelf(), k == 3) << k;
  // The same colour again adds nothing but still bounces the toy.
  h.Advance(2);
  const Armado& toy = juego->Toy();
  ASSERT_TRUE(toy.deformar->Quieto());
  Muestra(3);
  EXPECT_FALSE(toy.deformar->Quieto());
  EXPECT_EQ(juego->PinturasActuales().at("cuerpo")->Guardar(), "#9B4DE0");

  Pestana(2);
  EXPECT_EQ(juego->Grupo(), 2);
  EXPECT_EQ(juego->PinturasActuales().at("cuerpo")->Guardar(), "#9B4DE0");
  EXPECT_TRUE(BotonSiguiente()->activeSelf());
  for (Object* a : Todos("Anillo")) EXPECT_FALSE(a->activeSelf());
  Muestra(9);
  EXPECT_TRUE(Todos("Anillo")[9]->activeSelf());
  EXPECT_EQ(juego->PinturasActuales().at("cuerpo")->Guardar(), "#9B4DE0,#00BCD4");
  // the selection circle sits behind the chosen tab
  const Object* pestana = Uno("Pestana", 2);
  const auto& hijos = pestana->parent()->children();
  const auto it = std::find(hijos.begin(), hijos.end(), pestana);
  ASSERT_NE(it, hijos.begin());
  EXPECT_EQ((*(it - 1))->name(), "Panel");
  // the palette tab is kept for the next toy
  Tocar(platform::UiTesting::FindByPath("UI/ZonaSegura/Vista/Regresar"));
  Tarjeta(2);
  EXPECT_EQ(juego->Grupo(), 2);
  EXPECT_FALSE(BotonSiguiente()->activeSelf());  // the unfinished colours were dropped
}

TEST_F(SquishiesTest, SqueezingShowsTheSqueezedFaceThenOneOfTheFour) {
  platform::Preferences::DeleteAll();
  Abrir();
  Tarjeta(7);
  Muestra(0);
  Siguiente();
  Siguiente();
  ASSERT_EQ(juego->VistaActual(), "jugar");
  Object* dedo = Uno("Dedo");
  ASSERT_NE(dedo, nullptr);
  const platform::Vec3 c = dedo->transform().position();
  for (int vez = 0; vez < 6; ++vez) {
    (void)Sonados();
    platform::UiTesting::Press({c.x, c.y});
    h.Frames(2);
    EXPECT_TRUE(juego->Toy().deformar->Apretado());
    EXPECT_EQ(juego->Toy().cara->sprite.name(), "SQUISHYGAME-cara-apretado");
    EXPECT_EQ(Sonados(), std::vector<std::string>{"apretar"});
    platform::UiTesting::Release({c.x, c.y});
    h.Frames(1);
    EXPECT_FALSE(juego->Toy().deformar->Apretado());
    EXPECT_EQ(Sonados(), std::vector<std::string>{"soltar"});
    const std::string cara = juego->Toy().cara->sprite.name();
    EXPECT_NE(std::find_if(Caras.begin(), Caras.end(),
                           [&](std::string_view f) { return cara == "SQUISHYGAME-cara-" + std::string(f); }),
              Caras.end())
        << cara;
  }
}

}  // namespace
}  // namespace Fenlora::BolasDeNieve::Testing
