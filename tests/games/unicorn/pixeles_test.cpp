// The half graphic on real pixels through the headless GL backend: each half shows only its half
// of the picture, and trimmed margins leave the quad short instead of stretching the pixels.
#include <vector>

#include "games/unicorn/unicornio_piezas.h"
#include "platform/testing/gl_fixture.h"
#include "platform/ui/ui.h"

namespace Fenlora::Unicornio {
namespace {

using platform::Color32;
using platform::Testing::Near;

class PixelesTest : public platform::Testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    platform::InstallUi();
    lienzo = platform::Canvas::Create({.name = "C", .scaleMode = platform::ScaleMode::ConstantPixelSize});
  }
  // A half graphic at x (screen pixels), 32 x 64, showing s.
  ImagenMitad* Mitad(bool izquierda, float x, const platform::Sprite& s) {
    ImagenMitad* m = ImagenMitad::Crear(izquierda ? "Izq" : "Der", &lienzo->rectTransform(), izquierda);
    platform::RectTransform& r = m->rectTransform();
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetAnchoredPosition({x, 0});
    r.SetSizeDelta({32, 64});
    m->sprite = s;
    m->SetVerticesDirty();
    return m;
  }
  platform::Canvas* lienzo = nullptr;
};

// An 8 x 4 texture, red on its left half and blue on its right half.
platform::Texture RojoAzul() {
  std::vector<Color32> px;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) px.push_back(x < 4 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
  return platform::Texture::Create(8, 4, px, {.filter = platform::FilterMode::Point});
}

TEST_F(PixelesTest, TheTwoHalvesOfAPictureStandApartEachShowingItsOwnHalf) {
  const platform::Sprite s = platform::Sprite::FromTexture(RojoAzul(), "ojos");
  Mitad(true, 0, s);
  Mitad(false, 32, s);
  h.Frames(1);
  const platform::PixelBuffer px = platform::Testing::DrawCanvases();
  EXPECT_TRUE(Near(px.At(2, 32), Color32{255, 0, 0, 255}));
  EXPECT_TRUE(Near(px.At(29, 10), Color32{255, 0, 0, 255}));
  EXPECT_TRUE(Near(px.At(34, 32), Color32{0, 0, 255, 255}));
  EXPECT_TRUE(Near(px.At(62, 50), Color32{0, 0, 255, 255}));
}

TEST_F(PixelesTest, TrimmedMarginsLeaveTheQuadShortWithoutStretchingThePicture) {
  // The picture was 10 wide; its 2 leftmost columns were transparent and cut when packed.
  const platform::Sprite s = platform::Sprite::Create({.texture = RojoAzul(), .trim = {2, 0, 0, 0}, .name = "ojos"});
  Mitad(true, 0, s);    // columns 0..5: 2..5 visible, red
  Mitad(false, 32, s);  // columns 5..10: one red column, then blue
  h.Frames(1);
  const platform::PixelBuffer px = platform::Testing::DrawCanvases();
  EXPECT_TRUE(Near(px.At(6, 32), Color32{0, 0, 0, 255}));  // 2 / 5 of the half is empty
  EXPECT_TRUE(Near(px.At(20, 32), Color32{255, 0, 0, 255}));
  EXPECT_TRUE(Near(px.At(35, 32), Color32{255, 0, 0, 255}));  // the first fifth of the right half
  EXPECT_TRUE(Near(px.At(50, 32), Color32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace Fenlora::Unicornio
