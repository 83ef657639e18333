// The vertical gradient effect and the shared rounded sprite.
#include <algorithm>
#include <cmath>
#include <set>

#include "shell/ui/formas_una.h"
#include "shell/ui/ui_vertical_gradient.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::UI {
namespace {

using platform::Color;
using platform::Color32;
using Unas::FormasUna;

// Checks a vertical gradient through the vertex colours of built meshes, and a shared white disc
// through its pixels, borders and sliced corners. The gradient tests attach the effect to an image
// and run a frame, because colours and sprites reach the mesh only when it is rebuilt. These two
// colours are what the effect gives when nobody has set any. The disc tests work out alpha from
// the distance to the centre, then check that slicing turns a requested radius into corners of
// that size.
constexpr Color32 Arriba{0, 176, 255, 255}, Abajo{0, 236, 255, 255};

class GradienteTest : public Testing::UiTest {
 protected:
  platform::Image* ConGradiente(platform::Vec2 tamano) {
    platform::Image* img = Imagen("Fondo", {500, 1000}, tamano);
    img->object().AddComponent<UIVerticalGradient>();
    h.Frames(1);
    return img;
  }
};

TEST_F(GradienteTest, TopEdgeGetsTopAndBottomEdgeGetsBottom) {
  platform::Image* img = ConGradiente({300, 200});
  const auto& v = img->mesh().vertices();
  ASSERT_EQ(v.size(), 4u);
  // The mesh is centred on y = 0, so the sign of y tells the top edge from the bottom one.
  for (const auto& vx : v) EXPECT_EQ(vx.color, vx.position.y > 0 ? Arriba : Abajo) << vx.position.y;
}

TEST_F(GradienteTest, InnerVerticesBlendAndTheGraphicColourTints) {
  platform::Image* img = ConGradiente({300, 200});
  img->SetSprite(FormasUna::Redondo());
  img->SetType(platform::Image::Type::Sliced);
  img->SetPixelsPerUnitMultiplier(FormasUna::Multiplicador(50));  // rows at y = -100, -50, 50, 100
  img->SetColor({1, 0.5f, 1, 0.5f});
  h.Frames(1);
  std::set<float> filas;
  for (const auto& vx : img->mesh().vertices()) {
    filas.insert(vx.position.y);
    // t is the height as a share, 0 at the bottom and 1 at the top. At y = 50 it is 0.75, so green
    // is 236 - 45 = 191 before the image's own 0.5 halves it. Red and blue are equal at both ends,
    // and alpha comes from the image.
    float t = (vx.position.y + 100) / 200;
    float g = (236 + (176 - 236) * t) / 255.f * 0.5f;
    EXPECT_EQ(vx.color, platform::ToColor32({0, g, 1, 0.5f})) << vx.position.y;
  }
  // Makes sure that the inner rows were really there; with only the outer edges the loop would
  // prove nothing about blending.
  EXPECT_EQ(filas, (std::set<float>{-100, -50, 50, 100}));
}

TEST_F(GradienteTest, FlatMeshGetsTheBottomColour) {
  platform::Image* img = ConGradiente({300, 0});
  // With no height there is no share to compute, and the bottom colour is the agreed answer. The
  // mesh must have vertices, or the loop below would pass without checking any.
  ASSERT_FALSE(img->mesh().vertices().empty());
  for (const auto& vx : img->mesh().vertices()) EXPECT_EQ(vx.color, Abajo);
}

TEST_F(GradienteTest, WritingAColourRebuildsTheMesh) {
  platform::Image* img = ConGradiente({300, 200});
  auto* gradiente = img->object().GetComponent<UIVerticalGradient>();
  auto builds = img->meshBuildCount();
  h.Frames(2);
  EXPECT_EQ(img->meshBuildCount(), builds);  // nothing changed, nothing rebuilt
  gradiente->SetTop({1, 0, 0, 1});
  gradiente->SetBottom({0, 0, 1, 1});
  EXPECT_EQ(gradiente->Top(), (Color{1, 0, 0, 1}));
  h.Frames(1);
  // Two colour writes before the same frame cost a single rebuild.
  EXPECT_EQ(img->meshBuildCount(), builds + 1);
  for (const auto& vx : img->mesh().vertices())
    EXPECT_EQ(vx.color, vx.position.y > 0 ? (Color32{255, 0, 0, 255}) : (Color32{0, 0, 255, 255}));
}

TEST_F(GradienteTest, DisabledEffectLeavesTheColours) {
  platform::Image* img = ConGradiente({300, 200});
  img->object().GetComponent<UIVerticalGradient>()->SetEnabled(false);
  h.Frames(1);
  for (const auto& vx : img->mesh().vertices()) EXPECT_EQ(vx.color, (Color32{255, 255, 255, 255}));
}

class RedondoTest : public Testing::UiTest {};

TEST_F(RedondoTest, WhiteDiscWithASoftEdge) {
  const platform::Sprite& s = FormasUna::Redondo();
  ASSERT_TRUE(s);
  const platform::Texture& tex = s.texture();
  EXPECT_EQ(tex.width(), 128);
  EXPECT_EQ(tex.height(), 128);
  EXPECT_EQ(tex.name(), "redondo-unas");
  EXPECT_EQ(tex.filter(), platform::FilterMode::Bilinear);
  EXPECT_EQ(tex.wrap(), platform::WrapMode::Clamp);
  platform::PixelBuffer px = tex.ReadPixels();
  ASSERT_EQ(px.width, 128);
  struct Caso {
    int x, y;
    int alfa;
  };
  // alpha = 64 - distance from (x + 0.5, y + 0.5) to (64, 64), clamped, as 8 bits.
  for (const Caso& c : {Caso{63, 63, 255}, Caso{64, 64, 255}, Caso{0, 0, 0}, Caso{127, 127, 0}, Caso{64, 127, 127},
                        Caso{0, 64, 127}, Caso{127, 63, 127}, Caso{63, 0, 127}, Caso{100, 100, 255}, Caso{110, 110, 0}})
    EXPECT_EQ(px.At(c.x, c.y).a, c.alfa) << c.x << "," << c.y;
  // Goes over the whole texture with the same rule, rounded to the nearest byte. At (64, 127) the
  // distance is about 63.502, so alpha is 0.498 * 255, which rounds to 127.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      Color32 p = px.At(x, y);
      ASSERT_EQ(p.r, 255);
      ASSERT_EQ(p.g, 255);
      ASSERT_EQ(p.b, 255);
      float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
      ASSERT_EQ(p.a, static_cast<int>(std::lround(platform::Clamp01(64 - d) * 255))) << x << "," << y;
      // The centre lies between pixels 63 and 64, so column x must match column 127 - x, and rows
      // likewise.
      ASSERT_EQ(p.a, px.At(127 - x, y).a);  // symmetric
      ASSERT_EQ(p.a, px.At(x, 127 - y).a);
    }
}

TEST_F(RedondoTest, SpriteHasBordersOf62AndIsKeptForTheRun) {
  const platform::Sprite& s = FormasUna::Redondo();
  EXPECT_EQ(s.rect(), (platform::Rect{0, 0, 128, 128}));
  EXPECT_EQ(s.pivot(), (platform::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(s.pixelsPerUnit(), 100);
  // Borders of 62 on both sides leave 128 - 124 = 4 pixels in the middle, the only part that
  // slicing stretches.
  EXPECT_EQ(s.border(), (platform::Edges{62, 62, 62, 62}));
  EXPECT_EQ(s.name(), "redondo-unas");
  EXPECT_EQ(FormasUna::Redondo(), s);  // the same sprite, not a new one
  // A copy is needed, because s is a reference and could show the new sprite after the restart,
  // which would compare it with itself.
  platform::Sprite antes = s;
  h.Restart();  // a new run makes it again
  EXPECT_FALSE(FormasUna::Redondo() == antes);
}

TEST_F(RedondoTest, SlicedWithTheMultiplierGivesCornersOfTheWantedRadius) {
  struct Caso {
    float radio, esquina;
  };
  // Radii of 0 and below fall back to the border's own 62. A radius of 20 on a panel 300 wide puts
  // the vertex columns at -150, -130, 130 and 150.
  for (const Caso& c : {Caso{20, 20}, Caso{62, 62}, Caso{0, 62}, Caso{-5, 62}, Caso{31, 31}}) {
    platform::Image* img = Imagen("Panel", {500, 1000}, {300, 200});
    img->SetSprite(FormasUna::Redondo());
    img->SetType(platform::Image::Type::Sliced);
    img->SetPixelsPerUnitMultiplier(FormasUna::Multiplicador(c.radio));
    h.Frames(1);
    // Many vertices share a column, and the set reduces them to the distinct x positions.
    std::set<float> columnas;
    for (const auto& vx : img->mesh().vertices()) columnas.insert(vx.position.x);
    EXPECT_EQ(columnas, (std::set<float>{-150, -150 + c.esquina, 150 - c.esquina, 150})) << c.radio;
    img->object().SetActive(false);  // out of the way of the next case
    h.Frames(1);
  }
}

}  // namespace
}  // namespace Fenlora::UI
