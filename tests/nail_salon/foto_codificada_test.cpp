// The capture's encode path on real GL pixels: the photo and its thumbnail come out upright, the
// thumbnail from the hand's region counted from the bottom, and the target in use stays in use.
#include <gtest/gtest.h>

#include "nail_salon/album_fotos.h"
#include "nail_salon/foto_unas.h"
#include "platform/io/png.h"
#include "platform/testing/gl_fixture.h"

namespace Fenlora::Unas {
namespace {

using platform::Color32;
constexpr Color32 Rojo{255, 0, 0, 255}, Azul{0, 0, 255, 255}, Verde{0, 255, 0, 255}, Amarillo{255, 255, 0, 255};

class FotoCodificadaTest : public platform::Testing::GlTest {
 protected:
  // The photo target filled with a fixture, in texture rows (row 0 at the bottom): the lower half
  // blue, the upper half red, a green band left of the thumbnail's region and a yellow column
  // in the middle.
  platform::RenderTarget Fixture() {
    constexpr int W = AlbumFotos::AnchoFoto, H = AlbumFotos::AltoFoto;
    std::vector<Color32> px(static_cast<std::size_t>(W * H));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        Color32 c = y < H / 2 ? Azul : Rojo;
        if (x < 120) c = Verde;
        if (x >= 500 && x < 580) c = Amarillo;
        px[static_cast<std::size_t>(y) * W + x] = c;
      }
    platform::Texture tex = platform::Texture::Create(W, H, px, {.filter = platform::FilterMode::Point});
    platform::RenderTarget rt = platform::RenderTarget::Create(W, H, {.name = "foto-unas"});
    platform::Renderer::CopyTexture(tex, rt);
    return rt;
  }
  static platform::PngImage Decodificar(const std::vector<std::uint8_t>& png) {
    auto img = platform::DecodePng(png);
    EXPECT_TRUE(img);
    return img.value_or(platform::PngImage{});
  }
  // A pixel of a decoded PNG, row 0 at the top.
  static Color32 En(const platform::PngImage& img, int x, int filaDesdeArriba) {
    const std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(filaDesdeArriba) * img.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

TEST_F(FotoCodificadaTest, PhotoAndThumbnailAreUpright) {
  platform::RenderTarget rt = Fixture();
  const auto foto = CodificarFoto(rt);
  ASSERT_TRUE(foto);
  const platform::PngImage grande = Decodificar(foto->grande);
  ASSERT_EQ(grande.width, 1080);
  ASSERT_EQ(grande.height, 1540);
  EXPECT_TRUE(platform::Testing::Near(En(grande, 800, 10), Rojo));  // the top on top
  EXPECT_TRUE(platform::Testing::Near(En(grande, 800, 1530), Azul));
  EXPECT_TRUE(platform::Testing::Near(En(grande, 20, 700), Verde));

  const platform::PngImage mini = Decodificar(foto->mini);
  ASSERT_EQ(mini.width, 240);
  ASSERT_EQ(mini.height, 222);
  // The region runs 0.253..0.711 up the photo: its split at half height lies 0.539 up the
  // thumbnail, row 222 x (1 - 0.539) = 102 from the top.
  EXPECT_TRUE(platform::Testing::Near(En(mini, 220, 5), Rojo));
  EXPECT_TRUE(platform::Testing::Near(En(mini, 220, 95), Rojo));
  EXPECT_TRUE(platform::Testing::Near(En(mini, 220, 110), Azul));
  EXPECT_TRUE(platform::Testing::Near(En(mini, 220, 216), Azul));
  // Across it starts at 0.149 (pixel 161): the green band left of it is not in it; the yellow
  // column at 500..580 lands near (540 / 1080 - 0.149) / 0.7055 x 240 = 119.
  for (int y : {5, 200}) EXPECT_FALSE(platform::Testing::Near(En(mini, 0, y), Verde, 40));
  EXPECT_TRUE(platform::Testing::Near(En(mini, 119, 50), Amarillo));
  EXPECT_FALSE(platform::Testing::Near(En(mini, 80, 50), Amarillo, 40));
}

TEST_F(FotoCodificadaTest, TheTargetInUseStaysInUse) {
  platform::RenderTarget rt = Fixture();
  platform::RenderTarget otro = platform::RenderTarget::Create(16, 16);
  ASSERT_TRUE(otro);
  platform::Renderer::BeginFrame(platform::Color::Black());
  platform::Renderer::BeginTarget(otro);
  ASSERT_TRUE(CodificarFoto(rt));
  EXPECT_EQ(platform::Renderer::TargetSize(), (platform::Vec2{16, 16}));
  platform::Renderer::DrawQuad({}, {0, 0, 16, 16}, {0, 0, 1, 1}, {0, 255, 0, 255});
  platform::Renderer::EndTarget();
  platform::Renderer::EndFrame();
  EXPECT_TRUE(platform::Testing::Near(otro.ReadPixels().At(8, 8), Verde));
  EXPECT_EQ(platform::RenderTarget::PooledCount(), 1);  // the thumbnail's temporary went back
}

TEST_F(FotoCodificadaTest, AnUnreadableTargetGivesNothing) {
  EXPECT_FALSE(CodificarFoto({}));
  platform::RenderTarget rt = Fixture();
  rt.Release();
  EXPECT_FALSE(CodificarFoto(rt));
}

}  // namespace
}  // namespace Fenlora::Unas
