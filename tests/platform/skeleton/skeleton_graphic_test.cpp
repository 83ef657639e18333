// The skeleton as a UI graphic: its mesh, clocks, set-up, loading through the resource store, and
// real pixels through the headless GL backend (masks and canvas groups applying).
#include "platform/skeleton/skeleton_graphic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/time.h"
#include "platform/resources/resources.h"
#include "platform/testing/gl_fixture.h"
#include "platform/ui/ui.h"
#include "tests/platform/skeleton/skeleton_test_support.h"

namespace platform::SkeletonTesting {
namespace {

const char* const Giro =
    R"({"giro": {"duration": 1, "bones": {"cuerpo": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "parpadeo": {"duration": 1, "slots": {"cara": {"attachment": [{"time": 0, "name": "cara-b"}]}}}})";

// The test character on a canvas of scale 1.
struct TestScene {
  void Build() {
    InstallUi();
    atlas = TestAtlas();
    data = SkeletonData::Parse(TestRecord(Giro), "prueba", &atlas);
    canvas = Canvas::Create({.name = "C", .scaleMode = ScaleMode::ConstantPixelSize});
  }
  Atlas atlas;
  SkeletonDataRef data;
  Canvas* canvas = nullptr;
};

class SkeletonGraphicTest : public Testing::EngineTest, public TestScene {
 protected:
  SkeletonGraphicTest() { Build(); }
};

TEST_F(SkeletonGraphicTest, OneMeshAtThePivotInSkeletonUnitsWithMultipliedColours) {
  auto* g = SkeletonGraphic::Create(&canvas->object(), data);
  EXPECT_EQ(g->object().name(), "prueba");
  RectTransform& rt = g->rectTransform();
  rt.SetSizeDelta({400, 50});  // the size never stretches the character
  rt.SetPivot({0, 0});
  g->SetColor({1, 1, 1, 0.5f});
  Canvas::ForceUpdateCanvases();
  const VertexHelper& m = g->mesh();
  ASSERT_EQ(m.vertexCount(), 12);
  EXPECT_EQ(m.indexCount(), 18);
  EXPECT_FALSE(m.hasSections());  // one texture: one batch
  EXPECT_EQ(g->mainTexture(), atlas.sprites[0].texture());
  EXPECT_EQ(m.vertices()[0].position.x, -10);
  EXPECT_EQ(m.vertices()[0].position.y, 0);
  EXPECT_EQ(m.vertices()[2].position.x, 10);
  EXPECT_EQ(m.vertices()[2].position.y, 20);
  // graphic alpha 0.5 x the arm slot's 0.5; the face's attachment colour is not in play yet.
  EXPECT_EQ(m.vertices()[0].color.a, 128);
  EXPECT_EQ(m.vertices()[4].color.a, 64);
  ASSERT_TRUE(g->animationState()->SetAnimation("parpadeo", true));
  g->SetVerticesDirty();
  Canvas::ForceUpdateCanvases();
  // "cara-b" is white with a red attachment colour.
  EXPECT_EQ(m.vertices()[8].color.r, 255);
  EXPECT_EQ(m.vertices()[8].color.g, 0);
  EXPECT_EQ(canvas->drawList().commands.size(), 1u);
}

TEST_F(SkeletonGraphicTest, ImagesOnAnotherTextureStartANewBatch) {
  // The face's image on a texture of its own: body and arm, then the face.
  Atlas dos = atlas;
  std::vector<Color32> px(16, Color32{0, 0, 255, 255});
  SpriteDef d;
  d.texture = Texture::Create(4, 4, px);
  d.name = "azul";
  dos.sprites[2] = Sprite::Create(d);
  auto* g = SkeletonGraphic::Create(&canvas->object(), SkeletonData::Parse(TestRecord(Giro), "dos", &dos));
  Canvas::ForceUpdateCanvases();
  const VertexHelper& m = g->mesh();
  ASSERT_TRUE(m.hasSections());
  auto sections = m.Sections();
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].indexCount, 12u);
  EXPECT_EQ(sections[1].texture, d.texture);
  EXPECT_EQ(sections[1].firstIndex, 12u);
  EXPECT_EQ(sections[1].indexCount, 6u);
  EXPECT_EQ(canvas->drawList().commands.size(), 2u);
}

TEST_F(SkeletonGraphicTest, AdvancesOnRealTimeOnlyWhileActive) {
  auto* g = SkeletonGraphic::Create(&canvas->object(), data);
  g->animationState()->SetAnimation("giro", true);
  Time::SetTimeScale(0.5f);
  h.Frames(15);  // 0.25 s of real time, 0.125 of game time
  EXPECT_NEAR(g->animationState()->current().time, 15 / 60.f, 1e-4);
  Time::SetTimeScale(1);
  g->object().SetActive(false);
  h.Frames(30);
  EXPECT_NEAR(g->animationState()->current().time, 15 / 60.f, 1e-4);
  g->object().SetActive(true);
  h.Frames(1);
  EXPECT_NEAR(g->animationState()->current().time, 16 / 60.f, 1e-4);
  EXPECT_NEAR(g->skeleton()->bones()[1].rotation, 90 * 16 / 60.f, 1e-2);
}

TEST_F(SkeletonGraphicTest, RebuildsItsMeshOnlyWhenThePoseMoves) {
  auto* g = SkeletonGraphic::Create(&canvas->object(), data);
  h.Frames(2);
  std::uint64_t built = g->meshBuildCount();
  h.Frames(5);  // the setup pose stands still
  EXPECT_EQ(g->meshBuildCount(), built);
  g->animationState()->SetAnimation("giro", false);
  h.Frames(5);
  EXPECT_EQ(g->meshBuildCount(), built + 5);
  h.Advance(1.5);  // a finished one-shot holds
  built = g->meshBuildCount();
  h.Frames(5);
  EXPECT_EQ(g->meshBuildCount(), built);
  g->animationState()->Clear();  // back to the setup pose: drawn once more
  h.Frames(3);
  EXPECT_EQ(g->meshBuildCount(), built + 1);
  EXPECT_NEAR(g->mesh().vertices()[0].position.x, -10, 1e-4);
}

TEST_F(SkeletonGraphicTest, TakesNoTouchesAndGivesItsBounds) {
  auto* g = SkeletonGraphic::Create(&canvas->object(), data);
  EXPECT_FALSE(g->raycastTarget());
  g->SetRaycastTarget(true);
  EXPECT_FALSE(g->IsRaycastLocationValid({0, 0}));
  ASSERT_TRUE(g->DataBounds());
  EXPECT_EQ(g->DataBounds()->width, 30);
  Rect b = g->PoseBounds();
  EXPECT_NEAR(b.width, 25, 1e-4);
  g->animationState()->SetAnimation("giro", false);
  g->animationState()->Update(1);
  b = g->PoseBounds();  // turned a quarter: the arm now points up
  EXPECT_NEAR(b.width, 20, 1e-3);
  EXPECT_NEAR(b.yMax(), 25, 1e-3);
}

TEST_F(SkeletonGraphicTest, SetUpLazilyAndAgainForOtherData) {
  auto* g = SkeletonGraphic::Create(&canvas->object(), data);
  EXPECT_FALSE(g->initialized());
  AnimationState* first = g->animationState();
  ASSERT_TRUE(first);
  EXPECT_TRUE(g->initialized());
  first->SetAnimation("giro", true);
  auto other = SkeletonData::Parse(TestRecord(), "otro", &atlas);
  g->SetSkeletonData(other);
  EXPECT_FALSE(g->initialized());
  EXPECT_EQ(g->animationState()->currentName(), "");
  EXPECT_EQ(&g->skeleton()->data(), other.get());
  g->SetSkeletonData(nullptr);
  EXPECT_FALSE(g->animationState());
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(g->mesh().vertexCount(), 0);
  // A graphic made without data draws nothing and asks nothing.
  auto* none = SkeletonGraphic::Create(&canvas->object(), nullptr);
  EXPECT_EQ(none->object().name(), "SkeletonGraphic");
  h.Frames(2);
  EXPECT_EQ(none->mesh().vertexCount(), 0);
}

TEST_F(SkeletonGraphicTest, LoadsByPathThroughTheResourceStoreCached) {
  namespace fs = std::filesystem;
  fs::path pack = fs::path(h.TempFolder()) / "pack";
  fs::create_directories(pack / "textures");
  fs::create_directories(pack / "data");
  PixelBuffer img{8, 8, std::vector<Color32>(64, Color32{255, 0, 0, 255})};
  ASSERT_TRUE(img.SavePng((pack / "textures" / "t.png").string()));
  std::ofstream(pack / "data" / "p.json") << TestRecord(Giro);
  std::ofstream(pack / "data" / "mala.json") << R"({"bones": []})";
  std::ofstream(pack / "index.json") << R"({"version": 1, "textures": {"t": {"file": "textures/t.png"}},
      "sprites": {"p/rojo": {"texture": "t", "rect": [0, 0, 4, 4]}, "p/verde": {"texture": "t", "rect": [4, 0, 4, 4]},
                  "p/azul": {"texture": "t", "rect": [0, 4, 4, 4]}},
      "atlases": {"p/atlas": {"texture": "t", "sprites": ["p/rojo", "p/verde", "p/azul"]}},
      "data": {"p/prueba": {"file": "data/p.json"}, "p/mala": {"file": "data/mala.json"}}})";
  Resources::Reset();
  ASSERT_TRUE(Resources::Mount(pack.string()));
  // The record names no atlas here: add one and load again.
  std::ofstream(pack / "data" / "p.json") << TestRecord(Giro).insert(1, R"("atlas": "p/atlas", )");
  auto a = SkeletonData::Load("p/prueba");
  ASSERT_TRUE(a);
  EXPECT_EQ(SkeletonData::Load("p/prueba"), a);  // cached
  EXPECT_TRUE(a->slots()[0].attachments[0].sprite);
  EXPECT_FALSE(a->slots()[2].attachments[1].sprite);  // "blanco" is not in the atlas
  EXPECT_TRUE(LoggedPart(h, LogLevel::Warning, "no image \"blanco\""));
  EXPECT_FALSE(SkeletonData::Load("p/mala"));
  EXPECT_TRUE(LoggedPart(h, LogLevel::Error, "[Esqueleto] Bad skeleton \"p/mala\""));
  EXPECT_FALSE(SkeletonData::Load("p/nada"));
  EXPECT_TRUE(LoggedPart(h, LogLevel::Error, "[Esqueleto] No skeleton \"p/nada\""));
  SkeletonData::UnloadAll();
  EXPECT_NE(SkeletonData::Load("p/prueba"), a);
  Resources::Reset();
}

class SkeletonPixelsTest : public Testing::GlTest, public TestScene {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    Build();
  }
};

TEST_F(SkeletonPixelsTest, DrawsItsPoseUnderMasksAndCanvasGroups) {
  auto* g = SkeletonGraphic::Create(&canvas->object(), data);
  g->rectTransform().SetAnchoredPosition({0, -10});  // the body's centre at the screen's centre
  PixelBuffer px = Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(px.At(26, 26), Testing::Red));
  EXPECT_TRUE(Testing::Near(px.At(32, 34), Testing::Blue));        // the face
  EXPECT_TRUE(Testing::Near(px.At(45, 32), {0, 128, 0, 255}, 3));  // the arm at half alpha over black
  EXPECT_TRUE(Testing::Near(px.At(50, 32), Testing::Black));
  // A quarter turn puts the arm above the head.
  g->animationState()->SetAnimation("giro", false);
  g->animationState()->Update(1);
  g->SetVerticesDirty();
  px = Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(px.At(45, 32), Testing::Black));
  EXPECT_TRUE(Testing::Near(px.At(32, 45), {0, 128, 0, 255}, 3));
  // Under a mask of 8 x 8 and a canvas group at half alpha.
  Object* m = CreateUiObject("mascara", &canvas->object());
  EnsureRectTransform(*m).SetSizeDelta({8, 8});
  m->AddComponent<Image>();
  m->AddComponent<Mask>()->SetShowMaskGraphic(false);
  m->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  g->object().SetParent(m);
  px = Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(px.At(30, 30), {128, 0, 0, 255}, 3));
  EXPECT_TRUE(Testing::Near(px.At(26, 26), Testing::Black));  // outside the mask
}

TEST_F(SkeletonPixelsTest, ACharacterReachingBeyondItsRectangleIsNotCulledByAClip) {
  // A clip over the top half of the screen; the graphic's rectangle lies below it, its body in it.
  Object* clip = CreateUiObject("clip", &canvas->object());
  RectTransform& rc = EnsureRectTransform(*clip);
  rc.SetAnchors({0, 0.5f}, {1, 1});
  rc.SetSizeDelta({0, 0});
  clip->AddComponent<RectMask2D>();
  auto* g = SkeletonGraphic::Create(clip, data);
  RectTransform& rt = g->rectTransform();
  rt.SetAnchors({0.5f, 0}, {0.5f, 0});
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({2, 2});
  rt.SetAnchoredPosition({0, -10});  // the origin at screen y 22
  PixelBuffer px = Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(px.At(26, 36), Testing::Red));
  EXPECT_TRUE(Testing::Near(px.At(26, 28), Testing::Black));  // below the clip
}

}  // namespace
}  // namespace platform::SkeletonTesting
