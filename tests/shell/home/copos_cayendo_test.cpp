// The falling snow layer: its seeded pattern, fall, wrap and rebuilds.
#include "shell/home/copos_cayendo.h"

#include <vector>

#include "platform/core/time.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::Main {
namespace {

using platform::Object;
using platform::Vec2;

// A flake's place and size, copied out of the layer so that it can still be compared after the
// layer has been replaced.
struct Copo {
  Vec2 pos, tam;
  bool operator==(const Copo&) const = default;
};

class CoposTest : public Testing::UiTest {
 protected:
  CoposTest() {
    obj = platform::CreateUiObject("Nieve", &lienzo->object());
    platform::EnsureRectTransform(*obj).SetSizeDelta({1242, 2688});
    nieve = obj->AddComponent<CoposCayendo>();
    nieve->copo = platform::Sprite::FromTexture(platform::Texture::White(), "copo");
    // The component is added before it has a sprite, and without one there is no layer, so the
    // build is asked for again once the sprite is set.
    nieve->Armar();
  }

  // Looks the layer up by name among the children, apart from the component's own reference in
  // nieve->capa, so the tests can tell when the two disagree.
  [[nodiscard]] Object* Capa() const { return obj->FindChild(CoposCayendo::NombreCapa); }
  // Flakes in child order, which is row by row with eight to a row at the fixture's size. The list
  // is empty when there is no layer.
  [[nodiscard]] std::vector<Copo> Copos() const {
    std::vector<Copo> out;
    if (Object* capa = nieve->capa.Get())
      for (Object* c : capa->children()) {
        auto& rt = platform::EnsureRectTransform(*c);
        out.push_back({rt.anchoredPosition(), rt.sizeDelta()});
      }
    return out;
  }
  // The layer moves down, so its y is negative and the sign is turned to compare it with bajado.
  // It needs an existing layer.
  [[nodiscard]] float Caida() const { return -platform::EnsureRectTransform(*nieve->capa).anchoredPosition().y; }

  Object* obj = nullptr;
  CoposCayendo* nieve = nullptr;
};

TEST_F(CoposTest, BuildsEighteenRowsOfEightFlakesFor1242By2688) {
  Object* capa = Capa();
  ASSERT_NE(capa, nullptr);
  EXPECT_EQ(nieve->capa.Get(), capa);
  auto& rt = platform::EnsureRectTransform(*capa);
  EXPECT_EQ(rt.anchorMin(), Vec2(0, 0));
  EXPECT_EQ(rt.pivot(), Vec2(0, 0));
  EXPECT_EQ(rt.sizeDelta(), Vec2(0, 0));
  // With cells of 230, 2688 units need 12 rows and 6 more are added, while 1242 units need 6
  // columns and 2 more are added: 18 * 8 = 144.
  ASSERT_EQ(capa->childCount(), 144);
  for (Object* c : capa->children()) {
    EXPECT_EQ(c->name(), "Copo");
    auto* img = c->GetComponent<platform::Image>();
    EXPECT_FALSE(img->raycastTarget());
    EXPECT_TRUE(img->preserveAspect());
    EXPECT_FLOAT_EQ(img->color().a, 0.59f);
    const Vec2 tam = platform::EnsureRectTransform(*c).sizeDelta();
    EXPECT_EQ(tam.x, tam.y);
    EXPECT_GE(tam.x, 44);
    EXPECT_LE(tam.x, 72);
  }
  // Row 1 (odd) is shifted by half a cell; every flake strays at most 20 from its place.
  const std::vector<Copo> copos = Copos();
  for (int i = 0; i < 18; ++i)
    for (int k = 0; k < 8; ++k) {
      const Copo& c = copos[static_cast<std::size_t>(i) * 8 + k];
      // Rows and columns start one cell before the origin. For row 1, flake 0, the place is x =
      // 115 - 230 + 60 = -55 and y = 0.
      EXPECT_NEAR(c.pos.x, (i % 2 ? 115.f : 0.f) + 230.f * static_cast<float>(k - 1) + 60, 20.001f);
      EXPECT_NEAR(c.pos.y, 230.f * static_cast<float>(i - 1), 20.001f);
    }
}

TEST_F(CoposTest, PatternIsDeterministicAndRepeatsEveryFourRows) {
  const std::vector<Copo> antes = Copos();
  nieve->Armar();
  h.Frames(1);
  EXPECT_EQ(Copos(), antes);
  // Four rows of 230 make the 920 units after which the fall wraps. If the rows did not repeat at
  // that distance, the snow would jump at each wrap.
  for (int i = 0; i + 4 < 18; ++i)
    for (int k = 0; k < 8; ++k) {
      const Copo& a = antes[static_cast<std::size_t>(i) * 8 + k];
      const Copo& b = antes[(static_cast<std::size_t>(i) + 4) * 8 + k];
      EXPECT_FLOAT_EQ(b.pos.x, a.pos.x);
      EXPECT_FLOAT_EQ(b.tam.x, a.tam.x);
      EXPECT_NEAR(b.pos.y - a.pos.y, 920, 1e-3);
    }
  // Neighbours in a row differ (the pattern looks scattered).
  EXPECT_NE(antes[0].tam, antes[1].tam);
}

TEST_F(CoposTest, FallsAtItsSpeedAndWrapsAfterFourRows) {
  h.Advance(1.0);
  EXPECT_NEAR(nieve->bajado, 30, 0.01);
  EXPECT_NEAR(Caida(), nieve->bajado, 1e-4);
  // Exactly four rows (920 units) bring the layer back to where it started.
  nieve->bajado = 0;
  nieve->velocidad = 460;
  h.SetStep(0.5);
  // Each frame falls 460 * 0.5 = 230 units, so three frames reach 690, the fourth reaches 920 and
  // wraps to 0, and the fifth shows that the fall goes on.
  h.Frames(3);
  EXPECT_FLOAT_EQ(nieve->bajado, 690);
  h.Frames(1);
  EXPECT_FLOAT_EQ(nieve->bajado, 0);
  EXPECT_FLOAT_EQ(Caida(), 0);
  h.Frames(1);
  EXPECT_FLOAT_EQ(nieve->bajado, 230);
}

TEST_F(CoposTest, RebuildsWhenTheRectChangesSizeKeepingTheFall) {
  h.Advance(1.0);
  const float caida = nieve->bajado;
  Object* vieja = Capa();
  platform::EnsureRectTransform(*obj).SetSizeDelta({460, 460});
  h.Frames(1);  // the size change is announced at the layout step
  // The new size only marks the layer as stale in this frame; the rebuild comes with the next one.
  EXPECT_TRUE(nieve->sucio);
  h.Frames(1);
  EXPECT_FALSE(nieve->sucio);
  ASSERT_NE(nieve->capa.Get(), nullptr);
  EXPECT_NE(nieve->capa.Get(), vieja);
  // 460 / 230 gives 2 cells each way, plus the same extra 6 rows and 2 columns: 8 * 4 = 32 flakes.
  EXPECT_EQ(nieve->capa->childCount(), (2 + 6) * (2 + 2));
  EXPECT_NEAR(nieve->bajado, caida + 2 * 30.0f / 60, 1e-3);  // two frames of fall, none lost
  // Only one layer exists once the frame is over.
  int capas = 0;
  // Counted by name because nieve->capa can only show the new layer, not an old one left beside
  // it.
  for (Object* c : obj->children()) capas += c->name() == CoposCayendo::NombreCapa ? 1 : 0;
  EXPECT_EQ(capas, 1);
}

TEST_F(CoposTest, NoLayerWithoutSpriteOrWithAZeroSpacing) {
  struct Caso {
    bool sprite;
    Vec2 separacion;
  };
  // One cause at a time: no sprite with a good spacing, then a zero on each axis with the sprite
  // present.
  for (const Caso& c : {Caso{false, {230, 230}}, Caso{true, {0, 230}}, Caso{true, {230, 0}}}) {
    if (!c.sprite) nieve->copo = {};
    nieve->separacion = c.separacion;
    nieve->bajado = 0;
    nieve->Armar();
    h.Advance(0.5);
    EXPECT_EQ(nieve->capa.Get(), nullptr);
    EXPECT_EQ(Capa(), nullptr);
    EXPECT_FLOAT_EQ(nieve->bajado, 0);  // nothing falls
    // The sprite is put back so that the next case fails to build because of its spacing alone.
    nieve->copo = platform::Sprite::FromTexture(platform::Texture::White(), "copo");
  }
}

TEST_F(CoposTest, DisablingRemovesTheLayerAndEnablingBuildsIt) {
  nieve->SetEnabled(false);
  // The component lets go of the layer at once, but the child object is only expected to be gone
  // after a frame. Enabling, in contrast, must build without waiting for one.
  EXPECT_EQ(nieve->capa.Get(), nullptr);
  h.Frames(1);
  EXPECT_EQ(Capa(), nullptr);
  nieve->SetEnabled(true);
  ASSERT_NE(Capa(), nullptr);
  EXPECT_EQ(Capa()->childCount(), 144);
}

}  // namespace
}  // namespace Fenlora::Main
