// The transition on real pixels through the headless GL backend, with the app's asset pack:
// the disc half grown from a corner, then the cover with the drawing, its stars and caption.
// Set FENLORA_CAPTURAS to a folder to keep the screenshots.
#include <cstdlib>
#include <filesystem>

#include "platform/render/render.h"
#include "platform/testing/gl_fixture.h"
#include "shell/core/pantalla_carga.h"
#include "tests/shell/core/carga_test_support.h"

namespace Fenlora {
namespace {

namespace UiTesting = platform::UiTesting;
using platform::Color32;

constexpr int W = 414, H = 896;  // a third of the reference size: 3 canvas units per pixel

class PantallaCargaPixelesTest : public Testing::CargaTest {
 protected:
  void SetUp() override {
    backend = platform::Testing::SharedHeadlessBackend();
    if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
    backend->SetScreenSize(W, H);
    platform::Device::SetScreenSize(W, H);
    ASSERT_TRUE(platform::Resources::Mount(Testing::PaqueteDelRepo().string()));
    platform::Device::SetLanguage("es");
    h.LoadScene("Main");
    h.Frames(1);
  }
  void TearDown() override {
    if (platform::Renderer::InFrame()) platform::Renderer::EndFrame();
  }

  platform::PixelBuffer Dibujar(const char* nombre) {
    platform::PixelBuffer px = platform::Testing::DrawCanvases();
    const char* carpeta = std::getenv("FENLORA_CAPTURAS");
    std::filesystem::path destino = carpeta && *carpeta ? std::filesystem::path(carpeta) : dir;
    std::filesystem::create_directories(destino);
    EXPECT_TRUE(px.SavePng((destino / (std::string(nombre) + ".png")).string()));
    return px;
  }

  // Pixels of a band of rows (bottom-based, inclusive) near a colour.
  static int Cuantos(const platform::PixelBuffer& px, int y0, int y1, Color32 c, int tol) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < px.width; ++x)
        if (platform::Testing::Near(px.At(x, y), c, tol)) ++n;
    return n;
  }

  platform::Backend* backend = nullptr;
};

constexpr Color32 Blanco{255, 255, 255, 255};
constexpr Color32 Azul{51, 102, 230, 255};
constexpr Color32 Tinta{84, 10, 70, 255};

TEST_F(PantallaCargaPixelesTest, DiscHalfGrownFromTheCornerThenTheDrawingOnWhite) {
  UI::PantallaCarga::Cambiar("Juego", {}, platform::RectOf(UiTesting::FindByPath("Viejo/Esquina")));
  h.Frames(1 + 13);  // 13 of the 27 frames of growth: the diameter is (13/27)^2 of the whole
  platform::PixelBuffer px = Dibujar("carga-creciendo");
  // The origin is the corner element's centre (50, 50) px; the disc's radius is about 215 px.
  const float radio =
      UI::PantallaCarga::Cubrir({150 - 621.f, 150 - 1344.f}, {1242, 2688}) * (13.f / 27) * (13.f / 27) / 2 / 3;
  EXPECT_NEAR(radio, 215, 2);
  EXPECT_TRUE(platform::Testing::Near(px.At(50, 50), Blanco));
  EXPECT_TRUE(platform::Testing::Near(px.At(50 + 200, 50), Blanco));
  EXPECT_TRUE(platform::Testing::Near(px.At(50, 50 + 200), Blanco));
  EXPECT_TRUE(platform::Testing::Near(px.At(50 + 230, 50), Azul));
  EXPECT_TRUE(platform::Testing::Near(px.At(50 + 160, 50 + 160), Azul));  // 226 px away, diagonally
  EXPECT_TRUE(platform::Testing::Near(px.At(W - 5, H - 5), Azul));
  EXPECT_TRUE(platform::Testing::Near(px.At(W / 2, H / 2 + 150), Azul));  // above the old button

  h.Frames(13 + 20);  // covered 20 frames ago: the content has faded in
  ASSERT_TRUE(UI::PantallaCarga::Cubriendo());
  px = Dibujar("carga-dibujo");
  for (auto [x, y] : {std::pair{2, 2}, std::pair{W - 3, H - 3}, std::pair{2, H - 3}, std::pair{W - 3, 2}})
    EXPECT_TRUE(platform::Testing::Near(px.At(x, y), Blanco)) << x << "," << y;
  // The drawing stands on y = -90 units below the centre (30 px), up to 320 units (107 px) tall.
  const int y0 = H / 2 - 30;
  int coloreados = 0;
  for (int y = y0; y < y0 + 107; ++y)
    for (int x = W / 2 - 63; x <= W / 2 + 63; ++x)
      if (!platform::Testing::Near(px.At(x, y), Blanco, 12)) ++coloreados;
  EXPECT_GT(coloreados, 1000);
  // The caption, 110 units high around y = -190 (63 px below the centre), in the ink colour.
  EXPECT_GT(Cuantos(px, H / 2 - 63 - 18, H / 2 - 63 + 18, Tinta, 40), 150);
  EXPECT_EQ(Cuantos(px, H / 2 - 63 - 18, H / 2 - 63 + 18, Azul, 40), 0);
  // Stars in their tint, above and beside the drawing.
  EXPECT_GT(Cuantos(px, H / 2 - 30, H / 2 + 70, Color32{255, 200, 69, 255}, 40), 30);
}

TEST_F(PantallaCargaPixelesTest, WavingDollOnAShortLandscapeScreen) {
  backend->SetScreenSize(H, W);
  platform::Device::SetScreenSize(H, W);  // 2688 x 1242 units: the short doll layout
  InstalarCarga({.muneco = true});
  h.LoadScene("Main");
  UI::PantallaCarga::Cambiar("Juego");
  ASSERT_EQ(FramesHasta(Cubierto), 28);
  h.Frames(20);
  platform::PixelBuffer px = Dibujar("carga-muneco");
  // The doll, 0.85 of 575 x 789 units, centred on 57 % of the height: about 163 x 224 px.
  const int cx = H / 2, cy = static_cast<int>(W * 0.57f);
  int coloreados = 0;
  for (int y = cy - 100; y <= cy + 100; ++y)
    for (int x = cx - 70; x <= cx + 70; ++x)
      if (!platform::Testing::Near(px.At(x, y), Blanco, 12)) ++coloreados;
  EXPECT_GT(coloreados, 5000);
  EXPECT_TRUE(platform::Testing::Near(px.At(cx + 150, cy), Blanco));
  // The caption stands on 11 % of the height, 96 units (32 px) high.
  const int base = static_cast<int>(W * 0.11f);
  EXPECT_GT(Cuantos(px, base, base + 40, Tinta, 40), 150);
  EXPECT_TRUE(platform::Testing::Near(px.At(5, W - 5), Blanco));
}

}  // namespace
}  // namespace Fenlora
