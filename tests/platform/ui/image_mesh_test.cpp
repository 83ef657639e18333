/*
 * Checks the geometry that Image and RawImage produce, first vertex by vertex and then as the
 * canvas's draw list. The mesh tests set properties, call RebuildMesh by hand and read mesh(),
 * whose positions are local to the pivot: a 200 x 100 image with a centred pivot runs from {-100,
 * -50} to {100, 50}. A quad's four vertices go bottom-left, top-left, top-right, bottom-right, and
 * the tests index by that order. The tests on rebuild counts, group alpha and masks run whole
 * frames instead, since they look at the batched result.
 */
#include "platform/ui/image.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::UiTesting {
namespace {

// Makes an all-white sprite. At the default 100 pixels per unit one sprite pixel is one canvas
// unit, which the expected positions rely on.
Sprite MakeSprite(int w, int h, Edges border = {}, WrapMode wrap = WrapMode::Clamp, float ppu = 100) {
  std::vector<Color32> px(static_cast<std::size_t>(w * h), Color32{255, 255, 255, 255});
  Texture t = Texture::Create(w, h, px, {.wrap = wrap});
  return Sprite::Create({.texture = t, .pixelsPerUnit = ppu, .border = border});
}

struct V {
  float x, y, u, v;
};

// Order counts as well as values. The size check ends this helper before a short mesh could be
// read past its end, but the calling test carries on.
void ExpectVertices(const VertexHelper& vh, std::initializer_list<V> expected, const char* what) {
  ASSERT_EQ(vh.vertexCount(), static_cast<int>(expected.size())) << what;
  int i = 0;
  for (const V& e : expected) {
    const Vertex& got = vh.vertices()[static_cast<std::size_t>(i)];
    EXPECT_NEAR(got.position.x, e.x, 1e-3f) << what << " vertex " << i;
    EXPECT_NEAR(got.position.y, e.y, 1e-3f) << what << " vertex " << i;
    EXPECT_NEAR(got.uv.x, e.u, 1e-4f) << what << " vertex " << i;
    EXPECT_NEAR(got.uv.y, e.v, 1e-4f) << what << " vertex " << i;
    ++i;
  }
}

class ImageMeshTest : public UiTest {
 protected:
  Image* NewImage(Vec2 size, Sprite s) {
    Canvas* c = PixelCanvas();
    Object* o = CreateUiObject("img", &c->object());
    Place(o, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, size);
    auto* img = o->AddComponent<Image>();
    img->SetSprite(std::move(s));
    return img;
  }
};

TEST_F(ImageMeshTest, NoSpriteDrawsAWhiteRectInItsColour) {
  Image* img = NewImage({200, 100}, {});
  img->SetColor({1, 0, 0, 0.5f});
  img->RebuildMesh();
  ExpectVertices(img->mesh(), {{-100, -50, 0, 0}, {-100, 50, 0, 1}, {100, 50, 1, 1}, {100, -50, 1, 0}}, "plain");
  // Alpha 0.5 x 255 = 127.5, rounded up to 128.
  EXPECT_EQ(img->mesh().vertices()[0].color, (Color32{255, 0, 0, 128}));
  EXPECT_FALSE(img->mainTexture());
}

TEST_F(ImageMeshTest, SlicedUsesBordersInCanvasUnitsAndShrinksThem) {
  Image* img = NewImage({200, 100}, MakeSprite(100, 100, {20, 20, 20, 20}));
  img->SetType(Image::Type::Sliced);
  img->RebuildMesh();
  ASSERT_EQ(img->mesh().vertexCount(), 36);
  // Bottom-left corner quad, then the centre quad (x = 1, y = 1 is the fifth quad).
  const auto& v = img->mesh().vertices();
  // The 20-pixel border puts the corner quad's inner corner at -100 + 20 = -80 and -50 + 20 = -30,
  // with u = 20 / 100.
  EXPECT_NEAR(v[0].position.x, -100, 1e-3f);
  EXPECT_NEAR(v[2].position.x, -80, 1e-3f);
  EXPECT_NEAR(v[2].position.y, -30, 1e-3f);
  EXPECT_NEAR(v[2].uv.x, 0.2f, 1e-4f);
  EXPECT_NEAR(v[16].position.x, -80, 1e-3f);
  EXPECT_NEAR(v[18].position.x, 80, 1e-3f);
  EXPECT_NEAR(v[18].position.y, 30, 1e-3f);
  EXPECT_NEAR(v[18].uv.x, 0.8f, 1e-4f);

  img->SetPixelsPerUnitMultiplier(2);  // border units = 20 px / (100 / 100 x 2) = 10
  img->RebuildMesh();
  EXPECT_NEAR(img->mesh().vertices()[2].position.x, -90, 1e-3f);

  img->SetPixelsPerUnitMultiplier(1);
  img->rectTransform().SetSizeDelta({30, 100});  // two borders (40) shrink to 30: 15 each
  img->RebuildMesh();
  EXPECT_NEAR(img->mesh().vertices()[2].position.x, 0, 1e-3f);
  EXPECT_NEAR(img->mesh().vertices()[0].position.x, -15, 1e-3f);

  img->SetFillCenter(false);
  img->RebuildMesh();
  // Just the centre quad goes: 36 - 4 = 32. At 30 units wide the middle column has no width, yet
  // its other two quads are still emitted.
  EXPECT_EQ(img->mesh().vertexCount(), 32);
}

TEST_F(ImageMeshTest, FilledHorizontalVerticalAndRadial) {
  Image* img = NewImage({200, 100}, MakeSprite(64, 64));
  img->SetType(Image::Type::Filled);
  img->SetFillMethod(Image::FillMethod::Horizontal);
  img->SetFillAmount(0.25f);
  img->RebuildMesh();
  // A quarter of 200 is 50 units, and u is cut in the same ratio, so the sprite is cropped, not
  // squeezed.
  ExpectVertices(img->mesh(), {{-100, -50, 0, 0}, {-100, 50, 0, 1}, {-50, 50, .25f, 1}, {-50, -50, .25f, 0}}, "left");
  img->SetFillOrigin(1);
  img->RebuildMesh();
  ExpectVertices(img->mesh(), {{50, -50, .75f, 0}, {50, 50, .75f, 1}, {100, 50, 1, 1}, {100, -50, 1, 0}}, "right");

  // The origin was last set to 1, yet the fill expected here starts at the bottom: changing the
  // method puts the origin back to the first edge.
  img->SetFillMethod(Image::FillMethod::Vertical);
  img->SetFillAmount(0.5f);
  img->RebuildMesh();
  ExpectVertices(img->mesh(), {{-100, -50, 0, 0}, {-100, 0, 0, .5f}, {100, 0, 1, .5f}, {100, -50, 1, 0}},
                 "bottom half");

  img->SetFillMethod(Image::FillMethod::Radial360);  // origin bottom, clockwise
  img->SetFillAmount(0.5f);
  img->RebuildMesh();
  // The rectangle is split into quadrants, each standing for a quarter of the amount: 0.5 fills
  // two, bottom-left then top-left, with one quad apiece.
  ExpectVertices(img->mesh(),
                 {{-100, -50, 0, 0},
                  {-100, 0, 0, .5f},
                  {0, 0, .5f, .5f},
                  {0, -50, .5f, 0},
                  {-100, 0, 0, .5f},
                  {-100, 50, 0, 1},
                  {0, 50, .5f, 1},
                  {0, 0, .5f, .5f}},
                 "left half");
  img->SetFillAmount(0.125f);
  img->RebuildMesh();
  // 0.125 is half of the first quadrant. Its top-left vertex slides down to the bottom-left
  // corner, leaving a triangle stored as a quad with two equal vertices. The cut follows the
  // diagonal of the 100 x 50 quadrant, not a true 45-degree line.
  ExpectVertices(img->mesh(), {{-100, -50, 0, 0}, {-100, -50, 0, 0}, {0, 0, .5f, .5f}, {0, -50, .5f, 0}},
                 "an eighth: bottom-centre to bottom-left");
  img->SetFillAmount(0);
  img->RebuildMesh();
  EXPECT_EQ(img->mesh().vertexCount(), 0);

  img->SetFillMethod(Image::FillMethod::Radial90);  // origin bottom-left
  img->SetFillAmount(0.5f);
  img->RebuildMesh();
  // Halfway through the quarter turn the cut lies on the diagonal: the bottom-right vertex moves
  // to the top-right corner, leaving the upper-left triangle.
  ExpectVertices(img->mesh(), {{-100, -50, 0, 0}, {-100, 50, 0, 1}, {100, 50, 1, 1}, {100, 50, 1, 1}}, "radial 90");
}

TEST_F(ImageMeshTest, TiledRepeatsWholeTilesAndCutsTheLast) {
  Image* img = NewImage({120, 50}, MakeSprite(50, 50));
  img->SetType(Image::Type::Tiled);
  img->RebuildMesh();
  // 120 / 50 = 2.4: two whole tiles and one 20 units wide, cropped at u = 20 / 50 = 0.4.
  ExpectVertices(img->mesh(),
                 {{-60, -25, 0, 0},
                  {-60, 25, 0, 1},
                  {-10, 25, 1, 1},
                  {-10, -25, 1, 0},
                  {-10, -25, 0, 0},
                  {-10, 25, 0, 1},
                  {40, 25, 1, 1},
                  {40, -25, 1, 0},
                  {40, -25, 0, 0},
                  {40, 25, 0, 1},
                  {60, 25, .4f, 1},
                  {60, -25, .4f, 0}},
                 "three tiles");
  img->SetPixelsPerUnitMultiplier(2);  // 25-unit tiles: 5 across, 2 up
  img->RebuildMesh();
  EXPECT_EQ(img->mesh().vertexCount(), 5 * 2 * 4);
  // Tiles go row by row, so vertex 18 is the top-right of the fifth tile in the bottom row, which
  // is cut to 20 of its 25 units.
  EXPECT_NEAR(img->mesh().vertices()[18].uv.x, 0.8f, 1e-4f);

  Image* rep = NewImage({120, 50}, MakeSprite(50, 50, {}, WrapMode::Repeat));
  rep->SetType(Image::Type::Tiled);
  rep->RebuildMesh();
  // A repeating texture without borders leaves the tiling to the sampler: u runs to 120 / 50 =
  // 2.4.
  ExpectVertices(rep->mesh(), {{-60, -25, 0, 0}, {-60, 25, 0, 1}, {60, 25, 2.4f, 1}, {60, -25, 2.4f, 0}},
                 "repeat texture: one quad");
}

// Past the tile cap the tiles grow, keeping the rectangle's own proportion of columns to rows:
// a wide strip gets many columns and few rows, so its square tiles stay near square (the
// columns and rows were once swapped, drawing 20 tiles across and 806 up).
TEST_F(ImageMeshTest, TiledOverTheCapKeepsItsColumnsAndRows) {
  // Tiles of 1 x 1 would need 400,000 quads, but 65,000 vertices hold just 16,250. Square tiles
  // must then grow to about 5 units a side, the root of 400,000 / 16,250.
  for (Vec2 size : {Vec2{4000, 100}, Vec2{100, 4000}}) {
    SCOPED_TRACE(size.x);
    Image* img = NewImage(size, MakeSprite(1, 1));
    img->SetType(Image::Type::Tiled);
    img->RebuildMesh();
    const VertexHelper& vh = img->mesh();
    ASSERT_GT(vh.vertexCount(), 4);
    EXPECT_LE(vh.vertexCount(), 65000);
    const Vertex* q = vh.vertices().data();
    const float width = q[2].position.x - q[0].position.x, height = q[1].position.y - q[0].position.y;
    EXPECT_NEAR(width / height, 1.0f, 0.1f) << width << " x " << height;
    const int quads = vh.vertexCount() / 4;
    // The first tile's area times the quad count must match the rectangle, so missing or surplus
    // rows show up; the 2% leaves room for tiles cut at the edges.
    EXPECT_NEAR(width * height * static_cast<float>(quads), size.x * size.y, size.x * size.y * 0.02f);
  }
}

TEST_F(ImageMeshTest, PreserveAspectCentresBySpriteRatio) {
  Image* img = NewImage({200, 100}, MakeSprite(50, 50));
  img->SetPreserveAspect(true);
  img->RebuildMesh();
  // Height limits the fit: 100 x 100, centred. The preferred width stays the sprite's own 50,
  // whatever size is drawn.
  ExpectVertices(img->mesh(), {{-50, -50, 0, 0}, {-50, 50, 0, 1}, {50, 50, 1, 1}, {50, -50, 1, 0}}, "square in wide");
  EXPECT_FLOAT_EQ(img->preferredWidth(), 50);
}

TEST_F(ImageMeshTest, RawImageShowsItsUvRect) {
  Canvas* c = PixelCanvas();
  Object* o = CreateUiObject("raw", &c->object());
  Place(o, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {100, 100});
  auto* raw = o->AddComponent<RawImage>();
  raw->SetUvRect({0.5f, 0, 2, 3});
  raw->RebuildMesh();
  // The last two numbers are a size, not a corner: u runs from 0.5 to 0.5 + 2 and v from 0 to 3.
  ExpectVertices(raw->mesh(), {{-50, -50, .5f, 0}, {-50, 50, .5f, 3}, {50, 50, 2.5f, 3}, {50, -50, 2.5f, 0}},
                 "uv rect");
}

// Recolours vertices by height: bottom red, top blue.
class TwoColours : public MeshEffect {
 public:
  // Positions are local here, so zero is the pivot's height; with a centred pivot the lower two
  // vertices turn red and the upper two blue.
  void ModifyMesh(VertexHelper& vh) override {
    for (Vertex& v : vh.vertices()) v.color = v.position.y > 0 ? Color32{0, 0, 255, 255} : Color32{255, 0, 0, 255};
  }
};

TEST_F(ImageMeshTest, MeshEffectsRecolourAndRebuildsHappenOnlyWhenDirty) {
  Image* img = NewImage({200, 100}, {});
  img->object().AddComponent<TwoColours>();
  h.Frames(1);
  EXPECT_EQ(img->mesh().vertices()[0].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(img->mesh().vertices()[1].color, (Color32{0, 0, 255, 255}));
  auto builds = img->meshBuildCount();
  Canvas* canvas = img->canvas();
  auto batches = canvas->batchBuilds();
  h.Frames(5);
  EXPECT_EQ(img->meshBuildCount(), builds);
  EXPECT_EQ(canvas->batchBuilds(), batches);
  img->rectTransform().SetAnchoredPosition({5, 0});  // moves: re-batch, no mesh rebuild
  h.Frames(1);
  EXPECT_EQ(img->meshBuildCount(), builds);
  EXPECT_EQ(canvas->batchBuilds(), batches + 1);
  // Canvas centre 500 + offset 5 - half width 100: the draw list holds canvas positions, unlike
  // the mesh, which is why a move needs no mesh rebuild.
  EXPECT_NEAR(canvas->drawList().vertices[0].position.x, 405, 1e-3f);
  img->SetColor({0, 1, 0, 1});
  h.Frames(1);
  EXPECT_EQ(img->meshBuildCount(), builds + 1);
}

TEST_F(ImageMeshTest, CanvasGroupAlphaMultipliesTheSubtreeAtDrawTime) {
  Canvas* c = PixelCanvas();
  Object* g = CreateUiObject("group", &c->object());
  auto* group = g->AddComponent<CanvasGroup>();
  Object* o = CreateUiObject("img", g);
  auto* img = o->AddComponent<Image>();
  img->SetColor({1, 1, 1, 0.5f});
  group->SetAlpha(0.5f);
  h.Frames(1);
  ASSERT_FALSE(c->drawList().vertices.empty());
  // 0.5 x 0.5 x 255 = 63.75, rounded to 64.
  EXPECT_EQ(c->drawList().vertices[0].color.a, 64);
  group->SetAlpha(0);
  h.Frames(1);
  // At zero the subtree is left out of the draw list rather than drawn transparent.
  EXPECT_TRUE(c->drawList().vertices.empty());
}

TEST_F(ImageMeshTest, MasksEmitStencilAndScissorState) {
  Canvas* c = PixelCanvas();
  Object* m = CreateUiObject("mask", &c->object());
  Place(m, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {100, 100});
  m->AddComponent<Image>();
  m->AddComponent<Mask>()->SetShowMaskGraphic(false);
  Object* child = CreateUiObject("child", m);
  child->AddComponent<Image>();
  Object* clip = CreateUiObject("clip", &c->object());
  Place(clip, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
  clip->AddComponent<RectMask2D>();
  Object* clipped = CreateUiObject("clipped", clip);
  clipped->AddComponent<Image>();
  h.Frames(1);
  const auto& cmds = c->drawList().commands;
  // The mask adds its shape to the stencil, the child draws where the stencil is 1, the shape is
  // taken out again, then the clipped image draws under a scissor. The RectMask2D adds no command
  // of its own. The count is asserted first because the checks below index up to 3.
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].state.clip.stencilOp, StencilOp::Increment);
  // A hidden mask graphic still has to mark the stencil, just without writing colour.
  EXPECT_FALSE(cmds[0].state.clip.colorWrite);
  EXPECT_EQ(cmds[1].state.clip.stencilRef, 1);
  EXPECT_EQ(cmds[2].state.clip.stencilOp, StencilOp::Decrement);
  EXPECT_TRUE(cmds[3].state.clip.scissor);
  EXPECT_EQ(cmds[3].state.clip.scissorRect, (Rect{10, 10, 50, 50}));
}

}  // namespace
}  // namespace platform::UiTesting
