// A visit to the toy phone played through the headless runner on the real app and pack: the dock
// icon, typing and deleting, a dialled number with mute and in-call keys, hang-up, a contact with
// a character, an incoming call answered, one missed, the contacts tab and home.
#include "app/boot.h"
#include "app/runner.h"
#include "phone/telefono_juego.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"

namespace Fenlora::App {
namespace {

using VisitaTelefonoTest = platform::Testing::EngineTest;
using Fase = Fenlora::Telefono::TelefonoJuego::Fase;
using platform::Object;

constexpr const char* Icono = "Lienzo/Telefono/ZonaSegura/Inicio/Dock/IconoTelefono";
constexpr const char* Zona = "Telefono/Canvas/ZonaSegura/Pantallas/";

TEST_F(VisitaTelefonoTest, FromTheDockIconThroughCallsOutAndInAndBackHome) {
  platform::Resources::Reset();
  ASSERT_TRUE(platform::Resources::MountDefault());
  Boot({.headless = true});
  h.Restart();
  h.LoadScene(std::string(FirstScene));
  Runner r;
  std::string error;
  auto play = [&](const std::string& script) { ASSERT_TRUE(r.RunText(script, "visita", error)) << error; };
  auto tap = [&](const std::string& ruta) { play("tap-object " + std::string(Zona) + ruta + "\nwait 0.2\n"); };

  play("screen 414 896\nseed 7\nwait 4\ntap-object " + std::string(Icono) + "\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "Telefono");
  Object* pantallas = Object::FindAnywhere("Telefono")->Find("Canvas/ZonaSegura/Pantallas");
  ASSERT_NE(pantallas, nullptr);
  auto* tel = pantallas->GetComponent<Fenlora::Telefono::TelefonoJuego>();
  ASSERT_NE(tel, nullptr);
  tel->esperaEntrante = 1e6f;  // the incoming calls come when this visit asks for them
  ASSERT_EQ(tel->contactos.size(), 7u);
  for (const auto& c : tel->contactos) {
    EXPECT_TRUE(c.boton) << c.nombreIngles;
    EXPECT_TRUE(c.foto) << c.nombreIngles;
    EXPECT_TRUE(c.saludo) << c.nombreIngles;
  }

  // Typing and deleting.
  for (const char* k : {"5", "5", "1", "2", "asterisco"}) tap(std::string("Teclado/Marco/Teclas/tecla-") + k);
  EXPECT_EQ(tel->numero, "5512*");
  tap("Teclado/Marco/Borrar");
  EXPECT_EQ(tel->numero, "5512");

  // A dialled number: mute, the in-call keypad, hang-up.
  tel->probabilidadOcupado = 0;
  tap("Teclado/Marco/Llamar");
  EXPECT_EQ(tel->fase, Fase::Llamando);
  play("wait 4.5\n");
  EXPECT_EQ(tel->fase, Fase::Hablando);
  tap("Llamada/Area/Contenido/Audio");
  EXPECT_TRUE(tel->silenciado);
  tap("Llamada/Area/Contenido/TecladoBoton");
  tap("Llamada/Area/Contenido/TecladoLlamada/tecla-7");
  tap("Llamada/Area/Contenido/TecladoLlamada/tecla-numeral");
  EXPECT_EQ(tel->tonos, "7#");
  tap("Llamada/Area/Contenido/Colgar");
  EXPECT_EQ(tel->fase, Fase::Colgada);
  play("wait 1.2\n");
  EXPECT_EQ(tel->fase, Fase::Marcando);
  EXPECT_TRUE(tel->numero.empty());

  // A contact with a character, from the contacts tab; it talks in turns with phrases.
  tap("Pestanas/PestanaContactos");
  EXPECT_TRUE(tel->pantallaContactos->activeSelf());
  tap("Contactos/Ventana/Lista/contacto-grandma");
  EXPECT_EQ(tel->fase, Fase::Llamando);
  EXPECT_FALSE(tel->silenciado);  // a new call is audible
  play("wait 6\n");
  EXPECT_EQ(tel->fase, Fase::Hablando);
  ASSERT_NE(tel->spineLlamada.Get(), nullptr);
  EXPECT_TRUE(tel->spineLlamada->object().activeSelf());
  EXPECT_NE(tel->frasesLlamada, nullptr);
  play("key back\nwait 1.2\n");
  EXPECT_EQ(tel->fase, Fase::Marcando);
  EXPECT_EQ(platform::Scenes::Current(), "Telefono");

  // An incoming call answered, then one missed.
  tel->esperaEntrante = 0.5f;
  play("wait 1\n");
  EXPECT_EQ(tel->fase, Fase::Entrante);
  EXPECT_GE(tel->esperaEntrante, 20);
  tap("Llamada/Area/Contenido/boton-contestar");
  EXPECT_EQ(tel->fase, Fase::Hablando);
  play("wait 3\n");
  tap("Llamada/Area/Contenido/Colgar");
  play("wait 1.2\n");
  tel->esperaEntrante = 0.5f;
  play("wait 1\n");
  EXPECT_EQ(tel->fase, Fase::Entrante);
  play("wait 19\n");
  EXPECT_EQ(tel->fase, Fase::Entrante);  // about 19.5 s of ringing
  play("wait 0.7\n");
  EXPECT_EQ(tel->fase, Fase::Colgada);
  EXPECT_EQ(tel->textoEstado->text(), "Missed call");
  play("wait 1.2\n");

  // Home.
  tap("Casa");
  play("wait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
}

}  // namespace
}  // namespace Fenlora::App
