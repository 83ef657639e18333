// The album and the photo on real pixels: cards in their slots, the new-hand card's purple
// circle, the viewer's photo inside the frame. FENLORA_MIRAR=folder keeps the screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "nail_salon/album_fotos.h"
#include "nail_salon/album_unas.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/io/png.h"
#include "platform/testing/gl_fixture.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"

namespace Fenlora::Unas {
namespace {

using platform::Color32;

class AlbumPixelesTest : public platform::Testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    platform::InstallUi();
    backend->SetScreenSize(414, 896);  // a third of the design size
    canvas = platform::Canvas::Create({.name = "UI"});
    auto* fondo = platform::CreateUiObject("Fondo", &canvas->object())->AddComponent<platform::Image>();
    auto& rt = platform::EnsureRectTransform(fondo->object());
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    fondo->SetColor({1, 0.75f, 0.85f, 1});
  }
  platform::PixelBuffer Captura(const std::string& nombre) {
    platform::PixelBuffer px = platform::Testing::DrawCanvases();
    if (const char* d = std::getenv("FENLORA_MIRAR")) (void)px.SavePng(std::string(d) + "/" + nombre + ".png");
    return px;
  }
  // A pixel of the screen at a design point (1242 x 2688, centre at (0, 0)).
  static Color32 En(const platform::PixelBuffer& px, platform::Vec2 p) {
    return px.At(static_cast<int>(207 + p.x / 3), static_cast<int>(448 + p.y / 3));
  }
  platform::Canvas* canvas = nullptr;
};

std::vector<std::uint8_t> Png(int w, int h, Color32 c) {
  platform::PngImage img{w, h, {}};
  for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
  return *platform::EncodePng(img);
}

TEST_F(AlbumPixelesTest, CardsNewHandAndViewer) {
  for (int i = 0; i < 4; ++i) {
    platform::Device::SetClock({2026, 12, 27, 22, i, 0, 0});
    ASSERT_TRUE(AlbumFotos::Guardar(Png(1080, 1540, {40, 160, 90, 255}), Png(240, 222, {30, 90, 220, 255})));
  }
  platform::Device::ClearClock();
  AlbumUnas* album = ConstruirAlbum(&canvas->object(), nullptr, {}, {}, {});
  h.Frames(1);
  album->Abrir();
  h.Advance(1.5);
  platform::PixelBuffer px = Captura("album");
  // The list's top sits at the scroll view's top (its centre 60 below the screen's, 1480 tall).
  const float arriba = -60 + 740;
  auto slot = [&](int i) { return AlbumUnas::Lugar(i) + platform::Vec2{0, arriba}; };
  // A photo card: its thumbnail blue in the middle, its white rim at the edge.
  EXPECT_TRUE(platform::Testing::Near(En(px, slot(0)), {30, 90, 220, 255}, 6));
  EXPECT_TRUE(platform::Testing::Near(En(px, slot(3) + platform::Vec2{-164, 0}), {255, 255, 255, 255}, 6));
  // The new-hand card in slot 4: the purple circle around its white plus.
  const Color32 mas = En(px, slot(4) + platform::Vec2{0, 75});
  EXPECT_TRUE(platform::Testing::Near(mas, {124, 77, 216, 255}, 12)) << int(mas.r) << "," << int(mas.g);
  EXPECT_TRUE(platform::Testing::Near(En(px, slot(4)), {255, 255, 255, 255}, 6));
  // The viewer: the photo's green over the dimmed album.
  album->Ver(0);
  h.Advance(0.5);
  px = Captura("album-visor");
  EXPECT_TRUE(platform::Testing::Near(En(px, {0, 100}), {40, 160, 90, 255}, 6));
}

}  // namespace
}  // namespace Fenlora::Unas
