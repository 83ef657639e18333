// The squishy mesh and its springs: the drawing rectangle, the grid with trimmed margins, the
// press, drag and bounce springs, sleeping, and rebuilding only while something moves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/boot.h"
#include "games/squishies/deformar_squishy.h"
#include "games/squishies/malla_squishy.h"
#include "games/squishies/pintura_squishy.h"
#include "platform/core/device.h"
#include "platform/render/texture.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui.h"

namespace Fenlora::BolasDeNieve {
namespace {

using platform::Rect;
using platform::Vec2;

// w and h are the packed pixels; trim is the border cut away, in the order left, bottom, right,
// top, and it adds to the original size. So 100 x 40 with {10, 5, 10, 15} has an original size of
// 120 x 60.
platform::Sprite Arte(int w, int h, platform::Edges trim = {}) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(w * h), platform::Color32{255, 255, 255, 255});
  platform::Texture t = platform::Texture::Create(w, h, px, {.name = "arte"});
  return platform::Sprite::Create({.texture = t, .trim = trim, .name = "arte"});
}

// A 900 x 900 box carries the deformer, and the mesh is its child. Press points and offsets are in
// the box's own space, with the origin at its centre, so its edges lie at -450 and 450.
class MallaTest : public platform::Testing::EngineTest {
 protected:
  MallaTest() {
    Fenlora::App::BootForTests();
    h.Restart();
    platform::Device::SetScreenSize(1242, 2688);
    lienzo = platform::Canvas::Create({});
    platform::Object* o = platform::CreateUiObject("Squishy", &lienzo->object());
    caja = &platform::EnsureRectTransform(*o);
    caja->SetSizeDelta({900, 900});
    def = o->AddComponent<DeformarSquishy>();
    // The mesh is not registered here. Tests that need it to follow the springs call Registrar
    // themselves.
    malla = Nueva(Arte(100, 100), {900, 900});
  }
  MallaSquishy* Nueva(platform::Sprite s, Vec2 tam) {
    platform::Object* o = platform::CreateUiObject("Malla", &caja->object());
    auto* m = o->AddComponent<MallaSquishy>();
    m->sprite = std::move(s);
    m->rectTransform().SetSizeDelta(tam);
    return m;
  }
  // The offset of a box point under the current springs, by the formulas of the squeeze.
  Vec2 Esperado(Vec2 p) const {
    const float tam = def->Tam();
    const Vec2 d = p - def->Punto();
    const float r2 = d.SqrLength();
    // Points are drawn towards the press by up to 38% of their distance, fading as a Gaussian
    // whose width is 0.2 of the box, 180 units here. A force below zero counts as none, so a
    // spring that overshoots does not push points outwards.
    const Vec2 pellizco = d * (-0.38f * std::max(def->Fuerza(), 0.f) * std::exp(-r2 / (2 * 0.04f * tam * tam)));
    // A settled press with no bounce gives 0.07. The clamp limits how far force and bounce
    // together can squash or stretch.
    const float s = std::clamp(0.07f * def->Fuerza() + 0.12f * def->Golpe(), -0.15f, 0.2f);
    // The bottom edge stays put: at y = -450 the drop is 0, while at y = 450 it is 900 * 0.07 = 63
    // for a settled press. The sides widen as the height shrinks, by 0.7 * 450 * 0.07 = 22.05 at x
    // = 450.
    const Vec2 aplaste{0.7f * p.x * s, -(p.y + tam / 2) * s};
    return pellizco + aplaste + def->Jalon() * std::exp(-r2 / (2 * 0.1024f * tam * tam));
  }
  // Frames until the deformer sleeps; -1 when it never does within a minute.
  int HastaDormir(double paso) {
    // The step stays changed after the call. The count starts at 1, so a deformer already asleep
    // still costs one frame, and the result times paso is the time in seconds.
    h.SetStep(paso);
    for (int i = 1; i < static_cast<int>(60 / paso); ++i) {
      h.Frames(1);
      if (def->Quieto()) return i;
    }
    return -1;
  }

  platform::Canvas* lienzo = nullptr;
  platform::RectTransform* caja = nullptr;
  DeformarSquishy* def = nullptr;
  MallaSquishy* malla = nullptr;
};

TEST_F(MallaTest, DibujoKeepsTheArtsAspectCentred) {
  struct Caso {
    int w, h;
    Vec2 rect;
    Rect esperado;
  };
  // The smaller of the two scales wins. For 200 x 100 in 900 x 900 it is 4.5, not 9, giving 900 x
  // 450 with its corner at (-450, -225). The last two numbers of each Rect are width and height.
  for (const Caso& c :
       {Caso{200, 100, {900, 900}, {-450, -225, 900, 450}}, Caso{100, 200, {900, 900}, {-225, -450, 450, 900}},
        Caso{100, 100, {900, 450}, {-225, -225, 450, 450}}, Caso{100, 100, {900, 900}, {-450, -450, 900, 900}}}) {
    SCOPED_TRACE(c.w * 1000 + c.h);
    malla->sprite = Arte(c.w, c.h);
    malla->rectTransform().SetSizeDelta(c.rect);
    EXPECT_EQ(malla->Dibujo(), c.esperado);
  }
  // Without a sprite there is no aspect to keep, so the whole rectangle comes back.
  malla->sprite = {};
  EXPECT_EQ(malla->Dibujo(), (Rect{-450, -450, 900, 900}));
}

TEST_F(MallaTest, TheGridCoversTheUntrimmedPictureInRowOrder) {
  // A 120 x 60 picture packed as 100 x 40: 10 cut at the left, 10 at the right, 5 at the bottom, 15 at the top.
  malla->sprite = Arte(100, 40, {10, 5, 10, 15});
  ASSERT_EQ(malla->sprite.originalSize(), (Vec2{120, 60}));
  // Ten units per picture pixel: the whole picture spans -600..600 by -300..300. Taking off 100 at
  // each side, 50 below and 150 above leaves the packed part.
  malla->rectTransform().SetSizeDelta({1200, 600});
  malla->SetColor({1, 0, 0, 1});
  h.Frames(1);
  const auto& v = malla->mesh().vertices();
  const auto& idx = malla->mesh().indices();
  // 19 x 19 points make 18 x 18 = 324 cells, each of two triangles, hence 648 triangles of three
  // indices.
  ASSERT_EQ(v.size(), 361u);
  ASSERT_EQ(idx.size(), 648u * 3);
  // 10 picture pixels are 100 canvas units: the grid spans x -500..500, y -250..150.
  struct Caso {
    int i, j;
    float x, y, u, vv;
  };
  // i is the row, counted upwards, and j the column. Row 3, column 6 lies at x = -500 + 1000 * 6 /
  // 18 and y = -250 + 400 * 3 / 18, with the same fractions as its texture coordinates.
  for (const Caso& c : {Caso{0, 0, -500, -250, 0, 0}, Caso{0, 18, 500, -250, 1, 0}, Caso{18, 0, -500, 150, 0, 1},
                        Caso{18, 18, 500, 150, 1, 1}, Caso{9, 9, 0, -50, 0.5f, 0.5f},
                        Caso{3, 6, -500 + 1000.f / 3, -250 + 400.f / 6, 1.f / 3, 1.f / 6}}) {
    SCOPED_TRACE(c.i * 100 + c.j);
    const platform::Vertex& p = v[static_cast<std::size_t>(c.i) * 19 + c.j];
    EXPECT_NEAR(p.position.x, c.x, 1e-3f);
    EXPECT_NEAR(p.position.y, c.y, 1e-3f);
    EXPECT_NEAR(p.uv.x, c.u, 1e-5f);
    EXPECT_NEAR(p.uv.y, c.vv, 1e-5f);
    EXPECT_EQ(p.color, (platform::Color32{255, 0, 0, 255}));
  }
  // Each cell is split along the diagonal from its lower left to its upper right corner: point 19
  // is straight above 0, and 20 is beside it.
  EXPECT_EQ((std::vector<std::uint32_t>(idx.begin(), idx.begin() + 6)),
            (std::vector<std::uint32_t>{0, 19, 20, 0, 20, 1}));
  // The last cell starts at row 17, column 17, point 340, and ends at point 360, so the indices
  // never run past the grid.
  EXPECT_EQ(
      (std::vector<std::uint32_t>(idx.end() - 6, idx.end())),
      (std::vector<std::uint32_t>{17 * 19 + 17, 18 * 19 + 17, 18 * 19 + 18, 17 * 19 + 17, 18 * 19 + 18, 17 * 19 + 18}));
}

TEST_F(MallaTest, UVCompletoAddsTheTrimmedBorders) {
  platform::Sprite sin = Arte(100, 40);
  const auto u = MallaSquishy::UVCompleto(sin);
  EXPECT_EQ(u, (std::array<float, 4>{0, 0, 1, 1}));
  // Borders are measured against the packed size: 10 / 100 = 0.1 at the sides, 5 / 40 = 0.125
  // below and 15 / 40 = 0.375 above. Values outside 0..1 are therefore expected.
  const auto t = MallaSquishy::UVCompleto(Arte(100, 40, {10, 5, 10, 15}));
  EXPECT_NEAR(t[0], -0.1f, 1e-6f);
  EXPECT_NEAR(t[1], -0.125f, 1e-6f);
  EXPECT_NEAR(t[2], 1.1f, 1e-6f);
  EXPECT_NEAR(t[3], 1.375f, 1e-6f);
}

TEST_F(MallaTest, WithoutArtOrTemplateNothingIsDrawnOrPainted) {
  malla->sprite = {};
  // Asks for a rebuild, so that the empty mesh is the answer to the missing sprite and not just a
  // mesh not built yet.
  malla->SetVerticesDirty();
  h.Frames(1);
  EXPECT_EQ(malla->mesh().vertexCount(), 0);
  auto p = std::make_shared<PinturaSquishy>();
  // The paint object is real but the first argument is empty, and that alone must leave the mesh
  // without paint and without a material of its own.
  malla->Pintable({}, p);
  EXPECT_EQ(malla->pintura, nullptr);
  EXPECT_FALSE(malla->Propio());
  EXPECT_FALSE(malla->material());
}

TEST_F(MallaTest, AHeldPressPinchesAndSquashesAroundThePressPoint) {
  def->Registrar(malla);
  def->Apretar({100, 50});
  EXPECT_TRUE(def->Apretado());
  EXPECT_EQ(def->Tam(), 900);
  h.SetStep(1.0 / 60);
  // Two seconds let the force spring settle at 1. The extra frame further down has the mesh drawn
  // with the settled values before its vertices are compared.
  h.Frames(120);
  EXPECT_FALSE(def->Quieto());  // never sleeps while pressed
  EXPECT_NEAR(def->Fuerza(), 1, 1e-3f);
  h.Frames(1);
  const auto& v = malla->mesh().vertices();
  ASSERT_EQ(v.size(), 361u);
  // The grid step is 900 / 18 = 50, so index 9 * 19 + 11 is row 9, column 11, at (100, 0). The
  // picks cover three corners, the centre and points near the press.
  for (int k : {0, 18, 9 * 19 + 9, 9 * 19 + 11, 10 * 19 + 10, 360}) {
    SCOPED_TRACE(k);
    const int fila = k / 19;
    const Vec2 base{-450 + 50.f * static_cast<float>(k % 19), -450 + 50.f * static_cast<float>(fila)};
    const Vec2 e = Esperado(base);
    EXPECT_NEAR(v[static_cast<std::size_t>(k)].position.x, base.x + e.x, 0.02f);
    EXPECT_NEAR(v[static_cast<std::size_t>(k)].position.y, base.y + e.y, 0.02f);
  }
  // A vertex beside the press point is drawn towards it, past where the squash alone puts it.
  EXPECT_LT(v[10 * 19 + 12].position.x, 150 + 0.7f * 150 * 0.07f - 5);
}

TEST_F(MallaTest, TheDragFollowsTheFingerUpToItsClamp) {
  def->Mover({500, 0});
  EXPECT_EQ(def->MetaJalon(), (Vec2{0, 0}));  // not pressed: nothing
  def->Apretar({0, 0});
  struct Caso {
    Vec2 a;
    Vec2 meta;
  };
  // The press is at the origin, so the point is the drag itself. Its length is capped at 198, 22%
  // of the 900 box, and its direction kept: (600, 800) is 1000 long and shrinks to (118.8, 158.4).
  for (const Caso& c : {Caso{{100, 0}, {100, 0}}, Caso{{1000, 0}, {198, 0}}, Caso{{0, -1000}, {0, -198}},
                        Caso{{600, 800}, {118.8f, 158.4f}}}) {
    def->Mover(c.a);
    EXPECT_NEAR(def->MetaJalon().x, c.meta.x, 1e-3f);
    EXPECT_NEAR(def->MetaJalon().y, c.meta.y, 1e-3f);
  }
  h.SetStep(1.0 / 60);
  h.Frames(180);
  EXPECT_NEAR(def->Jalon().x, 118.8f, 0.1f);
  EXPECT_NEAR(def->Jalon().y, 158.4f, 0.1f);
  // Letting go clears the target at once, although the drag itself still has to spring back.
  def->Soltar();
  EXPECT_EQ(def->MetaJalon(), (Vec2{0, 0}));
}

TEST_F(MallaTest, ReleaseAndBounceSettleAndSleepAtEitherFrameRate) {
  def->Registrar(malla);
  h.Frames(1);
  for (double paso : {1.0 / 60, 1.0 / 20}) {
    SCOPED_TRACE(paso);
    def->Apretar({0, 0});
    def->Mover({300, 0});
    h.SetStep(paso);
    // About one second of holding at either rate, so both releases start from a comparable
    // squeeze.
    h.Frames(static_cast<int>(1 / paso));
    def->Soltar();
    const int soltar = HastaDormir(paso);
    EXPECT_GT(soltar, 0);
    EXPECT_LT(soltar * paso, 5);
    // Exact zeros, not near ones: falling asleep must leave no remainder, or the resting shape
    // would stay slightly bent.
    EXPECT_EQ(def->Fuerza(), 0);
    EXPECT_EQ(def->Jalon(), (Vec2{0, 0}));
    EXPECT_EQ(def->Desplazamiento(malla->rectTransform(), {100, 100}), (Vec2{0, 0}));

    def->Rebotar(1);
    EXPECT_FALSE(def->Quieto());
    // One step lets the bounce spring move before its value is read.
    h.Frames(1);
    EXPECT_NE(def->Golpe(), 0);
    const int rebote = HastaDormir(paso);
    EXPECT_GT(rebote, 0);
    EXPECT_EQ(def->Golpe(), 0);
    EXPECT_EQ(def->Desplazamiento(malla->rectTransform(), {-300, 200}), (Vec2{0, 0}));
  }
}

TEST_F(MallaTest, AMeshIsRebuiltOnlyWhileItsDeformerMoves) {
  def->Registrar(malla);
  EXPECT_EQ(malla->deformar.Get(), def);
  h.Frames(2);
  def->Rebotar(1);
  const int dormir = HastaDormir(1.0 / 60);
  ASSERT_GT(dormir, 0);
  h.Frames(1);  // the rest shape drawn on the settling step
  // Counted after the settling shape has been drawn, so any later rise would be a rebuild while
  // asleep. A press must then bring one for each frame again.
  const auto quieta = malla->meshBuildCount();
  h.Frames(30);
  EXPECT_EQ(malla->meshBuildCount(), quieta);
  // the rest shape is the plain grid
  EXPECT_NEAR(malla->mesh().vertices()[360].position.y, 450, 1e-3f);
  def->Apretar({0, 0});
  h.Frames(3);
  EXPECT_GE(malla->meshBuildCount(), quieta + 3);
}

TEST_F(MallaTest, DisplacementPassesThroughWorldSpace) {
  // A mesh scaled by half and moved: its local offsets are twice the box's.
  malla->rectTransform().SetLocalScale({0.5f, 0.5f, 1});
  malla->rectTransform().SetAnchoredPosition({100, 0});
  def->Apretar({0, 0});
  h.SetStep(1.0 / 60);
  h.Frames(120);
  // Scaled by 0.5 and moved by 100, (200, -100) becomes (100 + 100, -50) in the box. The move
  // shifts where the offset is taken, but only the scale changes its size, so going back to the
  // mesh's space doubles it.
  const Vec2 local{200, -100};  // box point (200, -50)
  const Vec2 e = Esperado({200, -50});
  const Vec2 d = def->Desplazamiento(malla->rectTransform(), local);
  EXPECT_NEAR(d.x, e.x * 2, 1e-2f);
  EXPECT_NEAR(d.y, e.y * 2, 1e-2f);
}

}  // namespace
}  // namespace Fenlora::BolasDeNieve
