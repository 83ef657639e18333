// Loading a framed game from a real pack in a temporary folder: the game's atlases and clips, its
// music or the menu song, the shared set, the registration by pack folder, and the frame's rules
// and log lines for a missing atlas, sprite or clip.
#include "games/frame/carga_juego.h"

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "shell/core/musica_del_menu.h"
#include "shell/minijuego/escena_minijuego.h"
#include "tests/games/frame/maqueta_test_support.h"
#include "tests/games/frame/paquete_test_support.h"

namespace Fenlora::Juegos::Testing {
namespace {

using platform::LogLevel;
using platform::Resources;
using platform::Vec2;

int Lineas(const platform::Testing::Harness& h, LogLevel nivel, std::string_view texto) {
  int n = 0;
  for (const auto& l : h.Log())
    if (l.level == nivel && l.text == texto) ++n;
  return n;
}

// Lines of the game itself ("[JuegoDePrueba] ...").
std::vector<std::string> DelJuego(const platform::Testing::Harness& h) {
  std::vector<std::string> v;
  for (const auto& l : h.Log())
    if (l.text.starts_with("[JuegoDePrueba]")) v.push_back(l.text);
  return v;
}

platform::PixelBuffer Pixeles(int w, int h, platform::Color32 c) {
  return {w, h, std::vector<platform::Color32>(static_cast<std::size_t>(w * h), c)};
}

class CargaJuegoTest : public MaquetaTest {
 protected:
  CargaJuegoTest() : paquete(dir / "paquete") {
    definir = [](JuegoDePrueba& g) { g.Vistas["inicio"] = [](const Datos&) {}; };
  }

  // The test game, loaded from the pack folder carpeta instead of art made in code.
  void ArmarEscena() override {
    JuegoDePrueba* j = ConstruirJuego<JuegoDePrueba>("Juego", carpeta);
    j->definir = definir;
    juego = j;
  }

  // The game's own art: an atlas of two sprites (one replacing the shared tray) and one more atlas.
  void ArteDelJuego() {
    paquete.Atlas("juegos/prueba/piezas", Pixeles(32, 16, {255, 200, 0, 255}),
                  {{"juegos/prueba/piezas/Sol", 0, 0, 20, 10}, {"juegos/prueba/piezas/JUEGOS-bandeja", 20, 0, 12, 6}});
    paquete.Atlas("juegos/prueba/fondos/cielo", Pixeles(8, 8, {120, 200, 255, 255}),
                  {{"juegos/prueba/fondos/cielo/Cielo", 0, 0, 8, 8}});
  }

  std::string carpeta = "juegos/prueba";
  Paquete paquete;
};

TEST_F(CargaJuegoTest, FillsArtSoundsNavigationAndMusicFromThePack) {
  paquete.Comun();
  ArteDelJuego();
  paquete.Clip("juegos/prueba/Pop").Clip("juegos/prueba/sonidos/agua").Clip("juegos/prueba/musica");
  paquete.Clip("juegos/pruebas/otro");  // another game's folder
  paquete.Montar();
  JuegoDePrueba& j = Empezar();

  // Every atlas of the folder, the shared atlas and the snowflake; the game's own tray wins.
  EXPECT_EQ(j.TamArte("sol", {0, 0}), (Vec2{20, 10}));
  EXPECT_EQ(j.TamArte("Cielo", {0, 0}), (Vec2{8, 8}));
  EXPECT_EQ(j.TamArte("JUEGOS-bandeja", {0, 0}), (Vec2{12, 6}));
  EXPECT_EQ(j.Arte("MAINSCENE-copo"), Resources::LoadSprite("MAINSCENE-copo"));
  // The navigation sprites and clips from the shared set.
  EXPECT_EQ(j.casita, Resources::LoadSprite(Comun::Casita));
  EXPECT_EQ(j.regresar, Resources::LoadSprite(Comun::Regresar));
  EXPECT_EQ(j.siguiente, Resources::LoadSprite(Comun::Siguiente));
  EXPECT_EQ(j.palomita, Resources::LoadSprite(Comun::Palomita));
  EXPECT_EQ(j.sonidoCasita, Resources::LoadClip(Comun::SonidoCasita));
  EXPECT_EQ(j.sonidoRegresar, Resources::LoadClip(Comun::SonidoRegresar));
  EXPECT_EQ(j.sonidoSiguiente, Resources::LoadClip(Comun::SonidoSiguiente));
  EXPECT_EQ(j.sonidoPaso, Resources::LoadClip(Comun::SonidoPaso));
  EXPECT_EQ(j.sonidoFestejo, Resources::LoadClip(Comun::SonidoFestejo));
  EXPECT_EQ(j.sonidoAparece, Resources::LoadClip(Comun::SonidoAparece));
  // The folder's clips by their own names (subfolders too); the music is not one of them.
  EXPECT_EQ(j.nombresSonidos, (std::vector<std::string>{"Pop", "agua"}));
  EXPECT_EQ(j.Clip("pop"), Resources::LoadClip("juegos/prueba/Pop"));
  EXPECT_EQ(j.Clip("AGUA"), Resources::LoadClip("juegos/prueba/sonidos/agua"));
  EXPECT_EQ(j.Clip("otro"), nullptr);
  EXPECT_EQ(j.Clip("musica"), nullptr);
  ASSERT_NE(j.FuenteMusica(), nullptr);
  EXPECT_EQ(j.FuenteMusica()->clip(), Resources::LoadClip("juegos/prueba/musica"));
  EXPECT_TRUE(j.FuenteMusica()->isPlaying());
  EXPECT_EQ(j.GetComponent<Main::MusicaDelMenu>(), nullptr);

  // The navigation buttons show the shared art at its shape (the next button is twice as wide as tall).
  platform::Button* siguiente = j.Siguiente([] {});
  EXPECT_EQ(siguiente->GetComponent<platform::Image>()->sprite(), j.siguiente);
  EXPECT_EQ(platform::RectOf(&siguiente->object())->sizeDelta(), (Vec2{290, 145}));
  EXPECT_TRUE(DelJuego(h).empty());
}

TEST_F(CargaJuegoTest, WithoutItsOwnMusicTheMenuSongGoesOn) {
  paquete.Comun();
  ArteDelJuego();
  paquete.Montar();
  JuegoDePrueba& j = Empezar();
  EXPECT_EQ(j.musica, nullptr);
  EXPECT_EQ(j.FuenteMusica(), nullptr);
  EXPECT_NE(j.GetComponent<Main::MusicaDelMenu>(), nullptr);
  EXPECT_TRUE(DelJuego(h).empty());
}

TEST_F(CargaJuegoTest, AFolderWithoutAtlasLogsOnceAndItsArtFallsBackAsTheFrameDraws) {
  paquete.Comun();
  paquete.Clip("juegos/prueba/pop");
  paquete.Montar();
  platform::Button* boton = nullptr;
  platform::Image* pieza = nullptr;
  definir = [&](JuegoDePrueba& g) {
    g.Vistas["inicio"] = [&](const Datos&) {
      platform::RectTransform* area = g.Juego();
      pieza = g.Pieza(area, "Sol", 300, 300, 200, 100);
      boton = g.Boton(area, "Sol", 700, 300, 200, 100, [] {});
    };
  };
  JuegoDePrueba& j = Empezar();
  EXPECT_EQ(Lineas(h, LogLevel::Warning, "[JuegoDePrueba] Falta el atlas de juegos/prueba."), 1);
  // The frame's rule: one warning per missing name, an invisible piece that keeps its place and a
  // white rounded button that still clicks.
  EXPECT_EQ(Lineas(h, LogLevel::Warning, "[JuegoDePrueba] Falta el arte Sol."), 1);
  ASSERT_NE(pieza, nullptr);
  EXPECT_EQ(pieza->color().a, 0);
  EXPECT_EQ(pieza->rectTransform().sizeDelta(), (Vec2{200, 100}));
  ASSERT_NE(boton, nullptr);
  EXPECT_EQ(boton->GetComponent<platform::Image>()->color(), platform::Color::White());
  EXPECT_TRUE(boton->GetComponent<platform::Image>()->sprite());
  // The shared art and the game's sounds are still there.
  EXPECT_TRUE(j.casita);
  EXPECT_NE(j.Clip("pop"), nullptr);
  EXPECT_EQ(DelJuego(h).size(), 2u);
}

TEST_F(CargaJuegoTest, WithoutTheSharedSetEachMissingPieceIsNamedOnceAndTheButtonsDrawPlain) {
  ArteDelJuego();
  paquete.Montar();
  JuegoDePrueba& j = Empezar();
  EXPECT_EQ(DelJuego(h), (std::vector<std::string>{
                             "[JuegoDePrueba] Falta el atlas juegos/comun.", "[JuegoDePrueba] Falta el arte casita.",
                             "[JuegoDePrueba] Falta el arte regresar.", "[JuegoDePrueba] Falta el arte siguiente.",
                             "[JuegoDePrueba] Falta el arte palomita."}));
  EXPECT_EQ(j.sonidoPaso, nullptr);
  h.ClearLog();
  // Plain square navigation buttons that still click; silent steps and celebrations.
  bool siguio = false;
  platform::Button* siguiente = j.Siguiente([&] { siguio = true; });
  EXPECT_EQ(platform::RectOf(&siguiente->object())->sizeDelta(), (Vec2{290, 290}));
  platform::Button* casita = j.Casita();
  EXPECT_EQ(platform::RectOf(&casita->object())->sizeDelta(), (Vec2{232, 232}));
  j.Palomita(j.Juego(), 591, 1000, 200, [] {});
  j.SonarPaso();
  j.SonarFestejo();
  j.SonarAparece();
  h.Frames(1);
  ASSERT_TRUE(platform::UiTesting::TapObject(siguiente->object()));
  EXPECT_TRUE(siguio);
  // The snowflake is art asked for by name: the burst warns once and flies plain flakes.
  j.Copitos(platform::RectOf(&casita->object()), 3);
  j.Copitos(platform::RectOf(&casita->object()), 3);
  EXPECT_EQ(DelJuego(h), (std::vector<std::string>{"[JuegoDePrueba] Falta el arte MAINSCENE-copo."}));
}

TEST_F(CargaJuegoTest, AnAtlasWhoseTextureIsMissingLeavesItsSpritesOutAndTheRestLoads) {
  paquete.Comun();
  paquete.AtlasSinArchivo("juegos/prueba/perdido", "textures/perdido.png",
                          {{"juegos/prueba/perdido/Luna", 0, 0, 4, 4}});
  paquete.Atlas("juegos/prueba/piezas", Pixeles(20, 10, {255, 200, 0, 255}),
                {{"juegos/prueba/piezas/Sol", 0, 0, 20, 10}});
  paquete.Montar();
  JuegoDePrueba& j = Empezar();
  // The texture loader names the file; the frame names the art when a view asks for it.
  bool archivo = false;
  for (const auto& l : h.Log())
    if (l.level == LogLevel::Error && l.text.find("perdido.png") != std::string::npos) archivo = true;
  EXPECT_TRUE(archivo);
  EXPECT_TRUE(DelJuego(h).empty());
  EXPECT_FALSE(j.Arte("Luna"));
  EXPECT_EQ(Lineas(h, LogLevel::Warning, "[JuegoDePrueba] Falta el arte Luna."), 1);
  EXPECT_EQ(j.TamArte("Sol", {0, 0}), (Vec2{20, 10}));
}

TEST_F(CargaJuegoTest, MissingClipsAreSilenceWithoutAMessageFromTheFrame) {
  paquete.Comun();
  ArteDelJuego();
  paquete.Clip("juegos/prueba/pop").Clip("juegos/prueba/roto", /*sinArchivo=*/true);
  paquete.Montar();
  JuegoDePrueba& j = Empezar();
  // A clip whose file cannot be read: its loader logs the file, the frame does not index it.
  EXPECT_EQ(j.Clip("roto"), nullptr);
  EXPECT_NE(j.Clip("pop"), nullptr);
  EXPECT_TRUE(DelJuego(h).empty());
  h.ClearLog();
  platform::AudioSource* unaVez = j.object().GetComponents<platform::AudioSource>().front();
  for (const char* nombre : {"roto", "nada", ""}) {
    SCOPED_TRACE(nombre);
    j.Sonar(nombre);
    EXPECT_FALSE(unaVez->isPlaying());
    j.Bucle(nombre, true);
    EXPECT_EQ(j.FuenteDeBucle(nombre), nullptr);
  }
  EXPECT_TRUE(h.Log().empty());
  j.Sonar("POP");
  EXPECT_TRUE(unaVez->isPlaying());
}

TEST_F(CargaJuegoTest, RegistrationNamesOnlyThePackFolder) {
  paquete.Comun();
  ArteDelJuego();
  paquete.Clip("juegos/prueba/pop");
  paquete.Montar();
  RegistrarJuego<JuegoDePrueba>("PaqueteDePrueba", "juegos/prueba/");
  h.LoadScene("PaqueteDePrueba");
  h.Frames(1);
  platform::Object* o = platform::UiTesting::FindByPath("PaqueteDePrueba");
  ASSERT_NE(o, nullptr);
  auto* j = o->GetComponent<JuegoDePrueba>();
  ASSERT_NE(j, nullptr);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(j->TamArte("Sol", {0, 0}), (Vec2{20, 10}));
  EXPECT_NE(j->Clip("pop"), nullptr);
  EXPECT_TRUE(j->casita);
  platform::Object* control = platform::UiTesting::FindByPath("EscenaMinijuego");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(EscenaMinijuego::Actual(), control->GetComponent<EscenaMinijuego>());
}

}  // namespace
}  // namespace Fenlora::Juegos::Testing
