// The home screen drawn on the real headless GL context at two phone sizes, after the entrance.
// The PNGs stay in the temp folder ("fenlora-main") for a look.
#include <filesystem>

#include "platform/render/render.h"
#include "platform/testing/gl_fixture.h"
#include "tests/shell/home/main_test_support.h"

namespace Fenlora::Main {
namespace {

namespace fs = std::filesystem;
namespace UiTesting = platform::UiTesting;
using platform::Color32;

class CapturasMainTest : public Testing::MainTest {
 protected:
  void SetUp() override {
    backend = platform::Testing::SharedHeadlessBackend();
    if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
  }
  void TearDown() override {
    if (platform::Renderer::InFrame()) platform::Renderer::EndFrame();
  }

  platform::PixelBuffer Capturar(int ancho, int alto, const std::string& nombre) {
    backend->SetScreenSize(ancho, alto);
    platform::Device::SetScreenSize(ancho, alto);
    Entrar();
    (void)platform::Testing::DrawCanvases();
    const fs::path carpeta = fs::temp_directory_path() / "fenlora-main";
    fs::create_directories(carpeta);
    EXPECT_TRUE(platform::Renderer::Screenshot((carpeta / (nombre + ".png")).string()));
    return platform::Renderer::ReadScreen();
  }

  // The pixel under an object's centre, moved by (fx, fy) of its on-screen size.
  static Color32 Pixel(const platform::PixelBuffer& img, const platform::Object& obj, float fx = 0, float fy = 0) {
    const auto r = UiTesting::RectInCanvas(obj);
    const float ancho = r.worldCorners[2].x - r.worldCorners[0].x;
    const float alto = r.worldCorners[2].y - r.worldCorners[0].y;
    const platform::Vec2 c = UiTesting::ScreenCenter(obj);
    return img.At(static_cast<int>(c.x + fx * ancho), static_cast<int>(c.y + fy * alto));
  }

  // Icons are drawn where the layout put them, over the wallpaper, with the dock below.
  static void Comprobar(const platform::PixelBuffer& img) {
    // The chat icon's teal top edge, the music icon's pink and the phone's green.
    const Color32 chat = Pixel(img, *Icono("Chat"), 0, 0.41f);
    EXPECT_GT(chat.g, chat.r + 60) << int(chat.r) << "," << int(chat.g) << "," << int(chat.b);
    const Color32 musica = Pixel(img, *Icono("Musica"), 0, 0.4f);
    EXPECT_GT(musica.r, musica.g + 60) << int(musica.r) << "," << int(musica.g) << "," << int(musica.b);
    const Color32 telefono = Pixel(img, *Icono("Telefono"), -0.36f, 0);
    EXPECT_GT(telefono.g, telefono.b + 40) << int(telefono.r) << "," << int(telefono.g) << "," << int(telefono.b);
  }

  platform::Backend* backend = nullptr;
};

TEST_F(CapturasMainTest, PhoneOf1242By2688) {
  const platform::PixelBuffer img = Capturar(1242, 2688, "main-1242x2688");
  Comprobar(img);
}

TEST_F(CapturasMainTest, PhoneOf1080By1920) {
  const platform::PixelBuffer img = Capturar(1080, 1920, "main-1080x1920");
  Comprobar(img);
}

// A desktop window wider than tall: the phone as a centred column over the wide wallpaper.
TEST_F(CapturasMainTest, LandscapeWindow) {
  const platform::PixelBuffer img = Capturar(1280, 720, "main-1280x720");
  Comprobar(img);
  // Left of the column: wallpaper, no icon.
  const platform::Vec2 chat = UiTesting::ScreenCenter(*Icono("Chat"));
  const Color32 fuera = img.At(static_cast<int>(chat.x) - 250, static_cast<int>(chat.y));
  EXPECT_GT(fuera.b, fuera.g + 40) << int(fuera.r) << "," << int(fuera.g) << "," << int(fuera.b);
}

}  // namespace
}  // namespace Fenlora::Main
