// The open window drawn on the real headless GL context over the home wallpaper, in both
// orientations and two languages. The PNGs stay in the temp folder for a look.
#include <filesystem>
#include <memory>

#include "platform/testing/gl_fixture.h"
#include "shell/core/idioma.h"
#include "tests/shell/settings/settings_test_support.h"

namespace Fenlora::Config {
namespace {

namespace fs = std::filesystem;
using platform::Color32;

platform::Backend* Headless() { return platform::Testing::SharedHeadlessBackend(); }

class CapturasTest : public Testing::VentanaTest {
 protected:
  void SetUp() override {
    if (!Headless()) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
  }

  // The home background with the wallpaper, then the window, opened and settled.
  platform::PixelBuffer Capturar(int ancho, int alto, Lengua lengua, const std::string& nombre) {
    Headless()->SetScreenSize(ancho, alto);
    platform::Device::SetScreenSize(ancho, alto);
    Idioma::Cambiar(lengua);
    platform::Canvas* casa = platform::Canvas::Create({.name = "Casa", .landscapeReferenceResolution = {{2688, 1242}}});
    platform::Object* fondo = platform::CreateUiObject("Fondo", &casa->object());
    platform::RectTransform& rt = platform::EnsureRectTransform(*fondo);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    fondo->AddComponent<Main::FondoPantalla>()->ajuste->SetAspectMode(
        platform::AspectRatioFitter::AspectMode::EnvelopeParent);
    VentanaConfiguracion::Abrir();
    h.Advance(0.5);
    (void)platform::Testing::DrawCanvases();
    const fs::path carpeta = fs::temp_directory_path() / "fenlora-configuracion";
    fs::create_directories(carpeta);
    EXPECT_TRUE(platform::Renderer::Screenshot((carpeta / (nombre + ".png")).string()));
    return platform::Renderer::ReadScreen();
  }

  // The pixel at canvas units (dx, dy) from the panel's top-left corner (dy downward).
  static Color32 EnPanel(const platform::PixelBuffer& img, float dx, float dy) {
    auto r = platform::UiTesting::RectInCanvas(*Del(""));
    const float escala = r.size.x > 0 ? (r.worldCorners[2].x - r.worldCorners[1].x) / r.size.x : 1;
    return img.At(static_cast<int>(r.worldCorners[1].x + dx * escala),
                  static_cast<int>(r.worldCorners[1].y - dy * escala));
  }

  static bool Lila(Color32 c) { return c.r > 120 && c.r < 180 && c.g > 110 && c.g < 180 && c.b > 200; }
};

TEST_F(CapturasTest, PortraitInSpanishAndPortuguese) {
  const platform::PixelBuffer es = Capturar(621, 1344, Lengua::Espanol, "ventana-vertical-es");
  EXPECT_TRUE(Lila(EnPanel(es, 40, 300))) << int(EnPanel(es, 40, 300).r);
  EXPECT_TRUE(Lila(EnPanel(es, 40, 2000)));
  // The current wallpaper's frame is green.
  auto r = platform::UiTesting::RectInCanvas(*Del("Fondo6"));
  const Color32 marco = es.At(static_cast<int>(r.worldCorners[0].x + 3), static_cast<int>(r.center.y * 0.5f));
  EXPECT_GT(marco.g, marco.r + 40) << int(marco.r) << "," << int(marco.g);
  platform::Object::Destroy(&VentanaConfiguracion::Abierta()->object());
  h.Frames(1);
  const platform::PixelBuffer pt = Capturar(621, 1344, Lengua::Portugues, "ventana-vertical-pt");
  EXPECT_NE(es.pixels, pt.pixels);  // the texts changed
}

TEST_F(CapturasTest, LandscapeInSpanishAndPortuguese) {
  const platform::PixelBuffer es = Capturar(1080, 540, Lengua::Espanol, "ventana-horizontal-es");
  EXPECT_TRUE(Lila(EnPanel(es, 40, 300)));
  EXPECT_TRUE(Lila(EnPanel(es, 1460, 700)));
  platform::Object::Destroy(&VentanaConfiguracion::Abierta()->object());
  h.Frames(1);
  const platform::PixelBuffer pt = Capturar(1080, 540, Lengua::Portugues, "ventana-horizontal-pt");
  EXPECT_NE(es.pixels, pt.pixels);
}

}  // namespace
}  // namespace Fenlora::Config
