// The picker: names per language, the menu song paused on an instrument and resumed on the
// picker, the back button and key with the ad chance, buttons without a screen.
#include "shell/core/idioma.h"
#include "shell/core/musica_del_menu.h"
#include "shell/ui/sonido_boton.h"
#include "tests/instruments/escena_prueba.h"

namespace Fenlora::Instrumentos {
namespace {

using platform::Object;
using Testing::EscenaTest;

class MenuTest : public EscenaTest {
 protected:
  std::string Nombre(std::string_view clave, bool sombra = false) {
    Object* o = Buscar(std::string("Canvas/ZonaSegura/Menu/") + (sombra ? "Sombra-" : "Nombre-") + std::string(clave));
    return o ? std::string(o->GetComponent<platform::Text>()->text()) : "?";
  }
  bool TapSonando() {
    platform::AudioSource& b = UI::SonidoBoton::Bocina();
    return b.isPlaying();
  }
};

TEST_F(MenuTest, NamesAndShadowsInTheThreeLanguagesAndRenamedOnAChange) {
  struct Caso {
    Lengua lengua;
    const char* xilofono;
    const char* guitarra;
    const char* soplo;
  };
  Empezar();
  EXPECT_EQ(Nombre("xilofono"), "Xylophone");
  for (const Caso& c : {Caso{Lengua::Espanol, "Xilófono", "Guitarra", "Flauta"},
                        Caso{Lengua::Portugues, "Xilofone", "Violão", "Flauta"},
                        Caso{Lengua::Ingles, "Xylophone", "Guitar", "Recorder"}}) {
    Idioma::Cambiar(c.lengua);
    EXPECT_EQ(Nombre("xilofono"), c.xilofono);
    EXPECT_EQ(Nombre("xilofono", true), c.xilofono);
    EXPECT_EQ(Nombre("guitarra"), c.guitarra);
    EXPECT_EQ(Nombre("guitarra", true), c.guitarra);
    EXPECT_EQ(Nombre("soplo"), c.soplo);
    EXPECT_EQ(Nombre("piano"), "Piano");
  }
}

TEST_F(MenuTest, TheMenuSongPausesOnAnInstrumentAndGoesOnWhereItStoppedOnThePicker) {
  Main::MusicaDelMenu::Recordar(Testing::Clip("cancion", 30), 0.5f);
  Main::MusicaDelMenu::SiguioEn(4);
  Empezar();
  h.Advance(1);
  ASSERT_NE(menu->musica.Get(), nullptr);
  EXPECT_EQ(&menu->musica->object(), raiz);  // on the object that is never switched off
  platform::AudioSource* f = menu->musica->fuente.Get();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isPlaying());
  EXPECT_NEAR(f->time(), 6, 0.1);
  Abrir(0);
  EXPECT_FALSE(f->isPlaying());
  const double parada = f->time();
  h.Advance(2);
  EXPECT_FALSE(f->isPlaying());
  EXPECT_NEAR(f->time(), parada, 1e-6);
  ASSERT_TRUE(Tocar("Regresar"));
  EXPECT_TRUE(f->isPlaying());
  h.Advance(1);
  EXPECT_NEAR(f->time(), parada + 1, 0.05);
}

TEST_F(MenuTest, OpeningShowsTheScreenAndBackButtonAndBackReturnsWithTheTapAndAnAdChance) {
  Empezar(true);
  Object* casa = Buscar("Canvas/ZonaSegura/Casa");
  Object* regresar = Buscar("Canvas/ZonaSegura/Regresar");
  Object* elegir = Buscar("Canvas/ZonaSegura/Menu");
  EXPECT_TRUE(casa->activeSelf());
  EXPECT_FALSE(regresar->activeSelf());
  for (const char* n : {"Piano", "Xilofono", "Soplo", "Guitarra"}) EXPECT_FALSE(Pantalla(n)->activeSelf()) << n;

  std::vector<int> elegidos;
  auto sub = menu->alElegir.Subscribe([&](int i) { elegidos.push_back(i); });
  for (int i = 0; i < 4; ++i) {
    Abrir(i);
    Object* p = menu->abierta.Get();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->activeSelf());
    EXPECT_FALSE(elegir->activeSelf());
    EXPECT_FALSE(casa->activeSelf());
    EXPECT_TRUE(regresar->activeSelf());
    h.Advance(0.5);
    // The device's back key steps back to the picker, with the tap and an ad chance.
    h.PressBack();
    EXPECT_TRUE(TapSonando());
    EXPECT_EQ(menu->abierta.Get(), nullptr);
    EXPECT_FALSE(p->activeSelf());
    EXPECT_TRUE(elegir->activeSelf());
    EXPECT_TRUE(casa->activeSelf());
    EXPECT_FALSE(regresar->activeSelf());
    EXPECT_EQ(Oportunidades(), i + 1);
    EXPECT_EQ(platform::Scenes::Current(), NombreEscena);
    h.Advance(0.5);
  }
  EXPECT_EQ(elegidos, (std::vector<int>{0, 1, 2, 3}));

  // The on-screen back button does the same; Regresar with nothing open offers no chance.
  Abrir(2);
  ASSERT_TRUE(Tocar("Regresar"));
  EXPECT_EQ(Oportunidades(), 5);
  menu->Regresar();
  EXPECT_EQ(Oportunidades(), 5);
  EXPECT_FALSE(menu->Atras());

  // The back key on the picker leaves the scene.
  h.PressBack();
  h.Advance(3);
  EXPECT_EQ(platform::Scenes::Current(), "Main");
}

TEST_F(MenuTest, AButtonWithoutAScreenOnlyWobblesWithTheTapAndRestartsFromRest) {
  Empezar();
  menu->instrumentos[1].pantalla.Reset();
  Object* boton = &menu->instrumentos[1].boton->object();
  ASSERT_TRUE(Tocar("Menu/Boton-xilofono"));
  EXPECT_TRUE(TapSonando());
  EXPECT_EQ(menu->abierta.Get(), nullptr);
  EXPECT_TRUE(Buscar("Canvas/ZonaSegura/Menu")->activeSelf());
  h.Advance(0.05);
  EXPECT_NE(boton->transform().localEulerAngles().z, 0);
  h.Advance(0.5);
  EXPECT_FLOAT_EQ(boton->transform().localEulerAngles().z, 0);
  // A second tap while it wobbles: the old wobble ends at rest, a new one starts.
  ASSERT_TRUE(Tocar("Menu/Boton-xilofono"));
  h.Advance(0.03);
  menu->Elegir(1);
  EXPECT_FLOAT_EQ(boton->transform().localEulerAngles().z, 0);
  h.Advance(0.05);
  EXPECT_NE(boton->transform().localEulerAngles().z, 0);
}

TEST_F(MenuTest, TheBackHandlerIsClearedOnlyWhileItIsStillThePickers) {
  Empezar();
  EscenaMinijuego* escena = EscenaMinijuego::Actual();
  ASSERT_NE(escena, nullptr);
  EXPECT_TRUE(static_cast<bool>(escena->AlAtras));
  Object::Destroy(raiz);
  h.Frames(1);
  EXPECT_FALSE(static_cast<bool>(escena->AlAtras));

  // Another game's handler stays.
  Empezar();
  escena = EscenaMinijuego::Actual();
  escena->AlAtras = [] { return true; };
  Object::Destroy(raiz);
  h.Frames(1);
  EXPECT_TRUE(static_cast<bool>(escena->AlAtras));
}

}  // namespace
}  // namespace Fenlora::Instrumentos
