// The example game played headless from its scene to the home screen: a star picked on the tray
// shows the next button, the check mark celebrates, back returns, home leaves; and both views on
// real pixels (FENLORA_CAPTURAS names a folder to keep the pictures).
#include "tests/games/ejemplo/juego_ejemplo.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/testing/gl_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_testing.h"
#include "shell/core/escenas.h"
#include "shell/core/pantalla_carga.h"
#include "tests/games/ejemplo/registrar.h"
#include "tests/games/frame/paquete_test_support.h"

namespace Fenlora::Ejemplo {
namespace {

namespace UiTesting = platform::UiTesting;

class EjemploTest : public Testing::ShellTest {
 protected:
  static constexpr platform::Color32 Amarillo{255, 210, 0, 255};

  EjemploTest() {
    platform::Device::SetScreenSize(1242, 2688);
    EXPECT_TRUE(platform::Resources::MountDefault());
    // The game's own folder, over the shipped pack: one atlas with the star.
    Juegos::Testing::Paquete(dir / "paquete")
        .Atlas("juegos/ejemplo/piezas", {4, 4, std::vector<platform::Color32>(16, Amarillo)},
               {{"juegos/ejemplo/piezas/Estrella", 0, 0, 4, 4}})
        .Montar();
    Registrar();
  }

  // Loads the example and runs its first frame (the first view is built then).
  JuegoEjemplo* Empezar() {
    h.LoadScene(std::string(NombreEscena));
    h.Frames(1);
    platform::Object* o = platform::Object::FindAnywhere("Ejemplo");
    return o ? o->GetComponent<JuegoEjemplo>() : nullptr;
  }
  static platform::Object* En(JuegoEjemplo& j, std::string_view ruta) {
    return j.Escena() ? j.Escena()->object().Find(ruta) : nullptr;
  }
  static bool Tocar(JuegoEjemplo& j, std::string_view ruta) {
    platform::Object* o = En(j, ruta);
    return o && UiTesting::TapObject(*o);
  }
  // The tray's star buttons, in tray order.
  static std::vector<platform::Object*> Estrellas(JuegoEjemplo& j) {
    std::vector<platform::Object*> r;
    if (platform::Object* juego = En(j, "Area/Juego"))
      for (platform::Object* o : juego->children())
        if (o->name() == "Estrella" && o->GetComponent<platform::Button>()) r.push_back(o);
    return r;
  }
  platform::PixelBuffer Dibujar(const char* nombre) {
    platform::PixelBuffer px = platform::Testing::DrawCanvases();
    const char* carpeta = std::getenv("FENLORA_CAPTURAS");
    std::filesystem::path destino = carpeta && *carpeta ? std::filesystem::path(carpeta) : dir;
    std::filesystem::create_directories(destino);
    EXPECT_TRUE(px.SavePng((destino / (std::string("ejemplo-") + nombre + ".png")).string()));
    return px;
  }
};

TEST_F(EjemploTest, PlaysFromItsSceneThroughBothViewsAndHome) {
  JuegoEjemplo* j = Empezar();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->VistaActual(), "inicio");
  h.Advance(1);  // the tray has come in
  ASSERT_NE(En(*j, "Siguiente"), nullptr);
  EXPECT_FALSE(En(*j, "Siguiente")->activeSelf());  // nothing picked yet
  std::vector<platform::Object*> estrellas = Estrellas(*j);
  ASSERT_EQ(estrellas.size(), 3u);
  ASSERT_TRUE(UiTesting::TapObject(*estrellas[1]));
  h.Frames(2);
  EXPECT_TRUE(En(*j, "Siguiente")->activeSelf());
  ASSERT_TRUE(Tocar(*j, "Siguiente"));
  h.Frames(2);
  EXPECT_EQ(j->VistaActual(), "fin");
  h.Advance(1);  // the check mark has grown in
  ASSERT_TRUE(Tocar(*j, "Area/Juego/Palomita"));
  h.Frames(2);
  EXPECT_NE(En(*j, "Area/Juego/Texto"), nullptr);  // "Muy bien"
  ASSERT_TRUE(Tocar(*j, "Regresar"));
  h.Frames(2);
  EXPECT_EQ(j->VistaActual(), "inicio");
  EXPECT_TRUE(En(*j, "Siguiente")->activeSelf());  // the pick lives with the scene
  ASSERT_TRUE(Tocar(*j, "Casita"));
  for (int i = 0; i < 600 && (UI::PantallaCarga::Pasando() || platform::Scenes::Current() != Escenas::Main); ++i)
    h.Frames(1);
  EXPECT_EQ(platform::Scenes::Current(), Escenas::Main);
  // The shipped shared set is complete: no missing art was reported.
  for (const platform::Testing::LogLine& l : h.Log()) EXPECT_EQ(l.text.find("Falta"), std::string::npos) << l.text;
}

TEST_F(EjemploTest, BothViewsDrawTheFramePiecesOverTheGradient) {
  platform::Backend* backend = platform::Testing::SharedHeadlessBackend();
  if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
  backend->SetScreenSize(621, 1344);
  platform::Device::SetScreenSize(621, 1344);
  JuegoEjemplo* j = Empezar();
  ASSERT_NE(j, nullptr);
  h.Advance(1);  // the view's entrance is over
  std::vector<platform::Object*> estrellas = Estrellas(*j);
  ASSERT_EQ(estrellas.size(), 3u);
  ASSERT_TRUE(UiTesting::TapObject(*estrellas[0]));
  h.Advance(1);  // the next button has popped in
  // The pixel under an object's centre, shifted in screen pixels (off the buttons' white symbols).
  const auto pixel = [](const platform::PixelBuffer& px, platform::Object* o, platform::Vec2 mover = {}) {
    EXPECT_NE(o, nullptr);
    const platform::Vec2 c = (o ? UiTesting::ScreenCenter(*o) : platform::Vec2{}) + mover;
    return px.At(static_cast<int>(c.x), static_cast<int>(c.y));
  };
  const platform::PixelBuffer inicio = Dibujar("inicio");
  const platform::Color32 fondo = inicio.At(20, 1344 / 2);
  EXPECT_GT(fondo.b, 200);  // the light gradient
  // Home, next and the tray's picked star differ from the gradient; the star is the game's own art.
  EXPECT_FALSE(platform::Testing::Near(fondo, pixel(inicio, En(*j, "Casita")), 40));
  EXPECT_FALSE(platform::Testing::Near(fondo, pixel(inicio, En(*j, "Siguiente")), 40));
  EXPECT_TRUE(platform::Testing::Near(pixel(inicio, estrellas[0]), Amarillo, 3));

  ASSERT_TRUE(Tocar(*j, "Siguiente"));
  h.Advance(1);
  ASSERT_EQ(j->VistaActual(), "fin");
  const platform::PixelBuffer fin = Dibujar("fin");
  EXPECT_FALSE(platform::Testing::Near(fondo, pixel(fin, En(*j, "Regresar")), 40));
  EXPECT_FALSE(platform::Testing::Near(fondo, pixel(fin, En(*j, "Area/Juego/Palomita"), {-60, 0}), 40));
  EXPECT_TRUE(platform::Testing::Near(pixel(fin, En(*j, "Area/Juego/Estrella")), Amarillo, 3));
  EXPECT_EQ(En(*j, "Casita"), nullptr);  // back takes the home button's place, never both
}

}  // namespace
}  // namespace Fenlora::Ejemplo
