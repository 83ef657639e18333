// Drawing: placement, 9-slices, clipping (scissor and nested stencil masks), blend modes, batching.
#include <cmath>

#include "platform/testing/gl_fixture.h"

namespace platform::Testing {
namespace {

using RendererTest = GlTest;

// Counts pixels of the screen equal (within tolerance) to c inside the rectangle [x0,x1) x [y0,y1).
int CountNear(const PixelBuffer& s, Color32 c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Near(s.At(x, y), c) ? 1 : 0;
  return n;
}

TEST_F(RendererTest, SpriteCoversExactlyItsPositionAndSize) {
  Renderer::BeginFrame(Color::Black());
  Renderer::DrawQuad({.texture = Solid(Red)}, {10, 20, 30, 16});
  Renderer::EndFrame();
  PixelBuffer s = Renderer::ReadScreen();
  EXPECT_EQ(CountNear(s, Red, 0, 0, 64, 64), 30 * 16);
  EXPECT_EQ(CountNear(s, Red, 10, 20, 40, 36), 30 * 16);
  EXPECT_TRUE(Near(s.At(9, 25), Black));
  EXPECT_TRUE(Near(s.At(40, 25), Black));
  EXPECT_TRUE(Near(s.At(20, 19), Black));
  EXPECT_TRUE(Near(s.At(20, 36), Black));
}

TEST_F(RendererTest, VertexColourTintsAndAProjectionScalesCanvasUnits) {
  Renderer::BeginFrame(Color::Black());
  // A canvas at scale 2: 32 x 32 units fill the 64 x 64 screen.
  Renderer::SetProjection(Renderer::PixelProjection(32, 32));
  Renderer::DrawQuad({}, {0, 0, 16, 16}, {0, 0, 1, 1}, Color32{0, 255, 0, 255});
  Renderer::EndFrame();
  PixelBuffer s = Renderer::ReadScreen();
  EXPECT_EQ(CountNear(s, Green, 0, 0, 64, 64), 32 * 32);
  EXPECT_TRUE(Near(s.At(31, 31), Green));
  EXPECT_TRUE(Near(s.At(32, 32), Black));
}

TEST_F(RendererTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  // 6 x 6 texture: 2-pixel corners red (bottom left), green (bottom right), blue (top left),
  // white (top right); everything else black.
  std::vector<Color32> px(36, Black);
  auto put = [&](int x0, int y0, Color32 c) {
    for (int y = y0; y < y0 + 2; ++y)
      for (int x = x0; x < x0 + 2; ++x) px[static_cast<std::size_t>(y) * 6 + x] = c;
  };
  put(0, 0, Red), put(4, 0, Green), put(0, 4, Blue), put(4, 4, White);
  Texture t = Texture::Create(6, 6, px, {.filter = FilterMode::Point});
  Sprite panel = Sprite::Create({.texture = t, .border = {2, 2, 2, 2}});

  struct Case {
    Rect at;
    Edges drawn;
    int corner;  // expected drawn corner size in pixels
  } cases[] = {
      {{4, 4, 56, 40}, {8, 8, 8, 8}, 8},  // wide panel, 4x corners
      {{4, 4, 12, 12}, {8, 8, 8, 8}, 6},  // too small: borders shrink to half the size each
  };
  for (const Case& c : cases) {
    DrawList list;
    list.AddSliced({.texture = t}, panel, c.at, c.drawn);
    Renderer::BeginFrame(Color::Clear());
    Renderer::Submit(list);
    Renderer::EndFrame();
    PixelBuffer s = Renderer::ReadScreen();
    const int x0 = static_cast<int>(c.at.xMin()), y0 = static_cast<int>(c.at.yMin());
    const int x1 = static_cast<int>(c.at.xMax()), y1 = static_cast<int>(c.at.yMax());
    const int k = c.corner;
    EXPECT_EQ(CountNear(s, Red, x0, y0, x0 + k, y0 + k), k * k);
    EXPECT_EQ(CountNear(s, Green, x1 - k, y0, x1, y0 + k), k * k);
    EXPECT_EQ(CountNear(s, Blue, x0, y1 - k, x0 + k, y1), k * k);
    EXPECT_EQ(CountNear(s, White, x1 - k, y1 - k, x1, y1), k * k);
    // Corners are exactly k: nothing of their colour outside them.
    EXPECT_EQ(CountNear(s, Red, 0, 0, 64, 64), k * k);
    EXPECT_EQ(CountNear(s, White, 0, 0, 64, 64), k * k);
    if (x1 - x0 > 2 * k) { EXPECT_TRUE(Near(s.At((x0 + x1) / 2, (y0 + y1) / 2), Black)); }
  }
}

TEST_F(RendererTest, ScissorClipsInCanvasUnits) {
  Renderer::BeginFrame(Color::Black());
  Renderer::SetProjection(Renderer::PixelProjection(32, 32));  // 2 pixels per unit
  DrawState clipped{.texture = Solid(Red)};
  clipped.clip.scissor = true;
  clipped.clip.scissorRect = {5, 5, 10, 8};  // pixels 10..30 x 10..26
  Renderer::DrawQuad(clipped, {0, 0, 32, 32});
  Renderer::EndFrame();
  PixelBuffer s = Renderer::ReadScreen();
  EXPECT_EQ(CountNear(s, Red, 0, 0, 64, 64), 20 * 16);
  EXPECT_EQ(CountNear(s, Red, 10, 10, 30, 26), 20 * 16);
}

// The UI's three steps for a mask: write it, draw the children inside, take it away.
struct MaskSteps {
  DrawState write, inside, erase;
};
MaskSteps Mask(const Texture& graphic, int parentLevel, bool showGraphic) {
  MaskSteps m;
  m.write.texture = graphic;
  m.write.clip = {.stencilRef = parentLevel, .stencilOp = StencilOp::Increment, .colorWrite = showGraphic};
  m.inside.clip = {.stencilRef = parentLevel + 1};
  m.erase.texture = graphic;
  m.erase.clip = {.stencilRef = parentLevel + 1, .stencilOp = StencilOp::Decrement, .colorWrite = false};
  return m;
}

Texture Disc(int size, Color32 c) {
  std::vector<Color32> px(static_cast<std::size_t>(size * size), Color32{0, 0, 0, 0});
  const float r = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
      if (dx * dx + dy * dy <= r * r) px[static_cast<std::size_t>(y) * size + x] = c;
    }
  return Texture::Create(size, size, px, {.filter = FilterMode::Point});
}

TEST_F(RendererTest, StencilMaskClipsAChildToADisc) {
  const Texture disc = Disc(64, White);
  for (bool show : {false, true}) {
    MaskSteps m = Mask(disc, 0, show);
    m.inside.texture = Solid(Red);
    Renderer::BeginFrame(Color::Black());
    Renderer::DrawQuad(m.write, {0, 0, 64, 64});
    Renderer::DrawQuad(m.inside, {0, 0, 32, 64});  // left half only
    Renderer::DrawQuad(m.erase, {0, 0, 64, 64});
    DrawState after{.texture = Solid(Blue)};  // after the mask: not clipped any more
    Renderer::DrawQuad(after, {0, 0, 4, 4});
    Renderer::EndFrame();
    PixelBuffer s = Renderer::ReadScreen();
    EXPECT_TRUE(Near(s.At(20, 32), Red)) << show;                   // inside the disc, left half
    EXPECT_TRUE(Near(s.At(8, 60), Black)) << show;                  // corner: outside the disc
    EXPECT_TRUE(Near(s.At(2, 2), Blue)) << show;                    // after the mask
    EXPECT_TRUE(Near(s.At(44, 32), show ? White : Black)) << show;  // the graphic itself
    // The red area is the left half of the disc: about pi * 32^2 / 2 pixels.
    const int red = CountNear(s, Red, 0, 0, 64, 64);
    EXPECT_NEAR(red, Pi * 32 * 32 / 2, 60) << show;
  }
}

TEST_F(RendererTest, NestedMasksClipToTheirIntersection) {
  const Texture square = Solid(White);
  MaskSteps outer = Mask(square, 0, false);
  MaskSteps inner = Mask(square, 1, false);
  inner.inside.texture = Solid(Red);
  Renderer::BeginFrame(Color::Black());
  Renderer::DrawQuad(outer.write, {0, 0, 40, 40});
  Renderer::DrawQuad(inner.write, {20, 20, 40, 40});  // tested at level 1: only inside outer
  Renderer::DrawQuad(inner.inside, {0, 0, 64, 64});
  Renderer::DrawQuad(inner.erase, {20, 20, 40, 40});
  DrawState outerChild = outer.inside;
  outerChild.texture = Solid(Green);
  Renderer::DrawQuad(outerChild, {0, 0, 10, 10});  // back at level 1
  Renderer::DrawQuad(outer.erase, {0, 0, 40, 40});
  Renderer::EndFrame();
  PixelBuffer s = Renderer::ReadScreen();
  EXPECT_EQ(CountNear(s, Red, 0, 0, 64, 64), 20 * 20);
  EXPECT_EQ(CountNear(s, Red, 20, 20, 40, 40), 20 * 20);
  EXPECT_EQ(CountNear(s, Green, 0, 0, 10, 10), 100);
}

TEST_F(RendererTest, BlendModesTable) {
  // Each case clears a layer to `dst` and draws a quad of vertex colour `src` over it.
  struct Case {
    const char* name;
    BlendMode mode;
    Color32 dst, src, expected;
  } cases[] = {
      {"alpha over", BlendMode::Alpha, {255, 0, 0, 255}, {0, 0, 255, 128}, {127, 0, 128, 255}},
      {"alpha over clear", BlendMode::Alpha, {0, 0, 0, 0}, {0, 0, 255, 128}, {0, 0, 128, 128}},
      {"premultiplied", BlendMode::Premultiplied, {255, 0, 0, 255}, {0, 0, 128, 128}, {127, 0, 128, 255}},
      {"additive", BlendMode::Additive, {100, 0, 0, 255}, {255, 255, 0, 128}, {228, 128, 0, 255}},
      {"erase", BlendMode::Erase, {255, 0, 0, 255}, {0, 255, 0, 192}, {255, 0, 0, 63}},
      {"erase full", BlendMode::Erase, {10, 20, 30, 255}, {0, 0, 0, 255}, {10, 20, 30, 0}},
      {"mask", BlendMode::Mask, {200, 100, 50, 255}, {0, 255, 0, 128}, {100, 50, 25, 128}},
      {"opaque", BlendMode::Opaque, {255, 0, 0, 255}, {0, 0, 255, 64}, {0, 0, 255, 64}},
  };
  RenderTarget layer = RenderTarget::Create(8, 8, {.name = "layer"});
  ASSERT_TRUE(layer);
  for (const Case& c : cases) {
    layer.Clear(FromColor32(c.dst));
    Renderer::BeginTarget(layer);
    Renderer::DrawQuad({.blend = c.mode}, {0, 0, 8, 8}, {0, 0, 1, 1}, c.src);
    Renderer::EndTarget();
    EXPECT_TRUE(Near(layer.ReadPixels().At(4, 4), c.expected, 3)) << c.name;
  }
}

TEST_F(RendererTest, DrawCallsFollowStateChangesNotSprites) {
  const Texture a = Solid(Red), b = Solid(Blue);
  struct Case {
    const char* name;
    bool interleaved;
    int drawCalls;
  } cases[] = {{"grouped by texture", false, 2}, {"alternating textures", true, 100}};
  for (const Case& c : cases) {
    Renderer::BeginFrame();
    for (int i = 0; i < 100; ++i) {
      const bool useA = c.interleaved ? i % 2 == 0 : i < 50;
      Renderer::DrawQuad({.texture = useA ? a : b}, {static_cast<float>(i % 60), 0, 4, 4});
    }
    Renderer::EndFrame();
    const RenderStats st = Renderer::LastFrameStats();
    EXPECT_EQ(st.drawCalls, c.drawCalls) << c.name;
    EXPECT_EQ(st.commands, 100) << c.name;
    EXPECT_EQ(st.triangles, 200) << c.name;
  }

  // A draw list keeps the same batching: one command per run of equal state.
  DrawList list;
  for (int i = 0; i < 10; ++i) list.AddQuad({.texture = i < 6 ? a : b}, {0, 0, 4, 4});
  EXPECT_EQ(list.commands.size(), 2u);
  DrawState clipped{.texture = b};
  clipped.clip.scissor = true;
  clipped.clip.scissorRect = {0, 0, 2, 2};
  list.AddQuad(clipped, {0, 0, 4, 4});
  EXPECT_EQ(list.commands.size(), 3u);  // clip state breaks a batch too
  Renderer::BeginFrame();
  Renderer::Submit(list);
  Renderer::EndFrame();
  EXPECT_EQ(Renderer::LastFrameStats().drawCalls, 3);
}

TEST_F(RendererTest, DrawOutsideAnyTargetIsIgnoredWithAWarning) {
  Renderer::DrawQuad({}, {0, 0, 4, 4});
  Renderer::Flush();
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Render] Draw outside a frame or target ignored"));
}

// A window wider than the phone shows the backdrop beside the screen: a copy made when the sides
// first show, or a couple of frame ends after it was set, so its picture may go afterwards.
TEST_F(RendererTest, TheBackdropIsCopiedWhenTheSidesShowOrAFewFramesLater) {
  const auto sides = [](Color32 c) {
    const PixelBuffer s = Renderer::ReadScreen();  // the whole 64 x 64 window: the screen is 48 wide
    return Near(s.At(2, 30), c) && Near(s.At(61, 30), c) && Near(s.At(32, 30), Black);
  };
  const auto frame = [] {
    Renderer::BeginFrame(Color::Black());
    Renderer::EndFrame();
  };
  // The backdrop knows its picture by texture name and rectangle.
  const auto named = [](Color32 c, const char* name) {
    const std::vector<Color32> px(16, c);
    return Texture::Create(4, 4, px, {.filter = FilterMode::Point, .name = name});
  };
  {
    // Set while the window has no sides: copied after BackdropDelayFrames frame ends, so the
    // texture going afterwards leaves the sides as they were.
    Texture red = named(Red, "red");
    Renderer::ResizeWindow(48, 64, true);
    Renderer::SetBackdrop(Sprite::Create({.texture = red}));
    for (int i = 0; i < Renderer::BackdropDelayFrames; ++i) frame();
    red.Release();
    Renderer::ResizeWindow(64, 64, true);
    frame();
    EXPECT_TRUE(sides(Red));
  }
  {
    // Set while the sides show: the very next frame has them.
    Texture green = named(Green, "green");
    Renderer::SetBackdrop(Sprite::Create({.texture = green}));
    frame();
    EXPECT_TRUE(sides(Green));
    // Drawn up to the screen's edges and no further, one draw a side: under the screen it
    // would only be covered.
    const PixelBuffer s = Renderer::ReadScreen();
    for (const int x : {0, 7, 56, 63}) EXPECT_TRUE(Near(s.At(x, 0), Green) && Near(s.At(x, 63), Green)) << x;
    for (const int x : {8, 55}) EXPECT_TRUE(Near(s.At(x, 30), Black)) << x;
    EXPECT_EQ(Renderer::LastFrameStats().drawCalls, 2);
  }
  {
    // Cleared before it was copied: nothing is copied later.
    Texture blue = named(Blue, "blue");
    Renderer::ResizeWindow(48, 64, true);
    Renderer::SetBackdrop(Sprite::Create({.texture = blue}));
    Renderer::ClearBackdrop();
    Renderer::ResizeWindow(64, 64, true);
    frame();
    EXPECT_TRUE(sides(Black));
  }
  Renderer::ClearBackdrop();
  backend->SetScreenSize(64, 64);
}

}  // namespace
}  // namespace platform::Testing
