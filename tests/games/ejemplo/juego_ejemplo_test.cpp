// The example game played headless from its scene to the home screen: the check mark opens the
// celebration, the back button returns, the home button leaves; and its first view on real pixels.
#include "tests/games/ejemplo/juego_ejemplo.h"

#include <string>

#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/testing/gl_fixture.h"
#include "platform/ui/ui_testing.h"
#include "shell/core/escenas.h"
#include "shell/core/pantalla_carga.h"
#include "tests/games/ejemplo/registrar.h"
#include "tests/games/frame/paquete_test_support.h"

namespace Fenlora::Ejemplo {
namespace {

namespace ui = platform::UiTesting;

class EjemploTest : public testing::ShellTest {
 protected:
  static constexpr platform::Color32 Amarillo{255, 210, 0, 255};

  EjemploTest() {
    platform::Device::SetScreenSize(1242, 2688);
    EXPECT_TRUE(platform::Resources::MountDefault());
    // The game's own folder, over the shipped pack: one atlas with the star.
    Juegos::testing::Paquete(dir / "paquete")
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
  static bool Tocar(JuegoEjemplo& j, std::string_view ruta) {
    platform::Object* o = j.Escena() ? j.Escena()->object().Find(ruta) : nullptr;
    return o && ui::TapObject(*o);
  }
};

TEST_F(EjemploTest, PlaysFromItsSceneThroughBothViewsAndHome) {
  JuegoEjemplo* j = Empezar();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->VistaActual(), "inicio");
  h.Advance(1);  // the check mark has grown in
  ASSERT_TRUE(Tocar(*j, "Area/Juego/Palomita"));
  h.Frames(2);
  EXPECT_EQ(j->VistaActual(), "fin");
  ASSERT_TRUE(Tocar(*j, "Regresar"));
  h.Frames(2);
  EXPECT_EQ(j->VistaActual(), "inicio");
  ASSERT_TRUE(Tocar(*j, "Casita"));
  for (int i = 0; i < 600 && (UI::PantallaCarga::Pasando() || platform::Scenes::Current() != Escenas::Main); ++i)
    h.Frames(1);
  EXPECT_EQ(platform::Scenes::Current(), Escenas::Main);
  // The shipped shared set is complete: no missing art was reported.
  for (const platform::testing::LogLine& l : h.Log()) EXPECT_EQ(l.text.find("Falta"), std::string::npos) << l.text;
}

TEST_F(EjemploTest, FirstViewDrawsTheCheckMarkOverTheGradient) {
  platform::Backend* backend = platform::testing::SharedHeadlessBackend();
  if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::testing::HeadlessCreationLog();
  backend->SetScreenSize(621, 1344);
  platform::Device::SetScreenSize(621, 1344);
  JuegoEjemplo* j = Empezar();
  ASSERT_NE(j, nullptr);
  h.Advance(1);  // the view's entrance is over
  const platform::PixelBuffer px = platform::testing::DrawCanvases();
  const platform::Color32 fondo = px.At(20, 1344 / 2);
  const platform::Color32 palomita = px.At(621 / 2, 1344 / 2 - 34);
  EXPECT_GT(fondo.b, 200);  // the light gradient
  EXPECT_FALSE(platform::testing::Near(fondo, palomita, 40));
  platform::Object* estrella = j->Escena()->object().Find("Area/Juego/Estrella");
  ASSERT_NE(estrella, nullptr);
  const platform::Vec2 c = ui::ScreenCenter(*estrella);
  EXPECT_TRUE(platform::testing::Near(px.At(static_cast<int>(c.x), static_cast<int>(c.y)), Amarillo, 3));
}

}  // namespace
}  // namespace Fenlora::Ejemplo
