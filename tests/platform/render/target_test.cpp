// Render targets (nesting, copies, the temporary pool), materials and screenshots.
#include "platform/core/device.h"
#include "platform/testing/gl_fixture.h"

namespace platform::Testing {
namespace {

using TargetTest = GlTest;

TEST_F(TargetTest, NestedTargetsKeepTheirOwnContentsProjectionAndMasks) {
  RenderTarget outer = RenderTarget::Create(32, 32, {.filter = FilterMode::Point, .name = "camera"});
  RenderTarget inner = RenderTarget::Create(16, 16, {.filter = FilterMode::Point, .name = "view"});
  ASSERT_TRUE(outer && inner);
  const Texture square = Solid(White);

  Renderer::BeginFrame(Color::Black());
  // A mask on the screen is open while the targets draw: x < 48 of the screen.
  DrawState write{.texture = square};
  write.clip = {.stencilRef = 0, .stencilOp = StencilOp::Increment, .colorWrite = false};
  Renderer::DrawQuad(write, {0, 0, 48, 64});

  Renderer::BeginTarget(outer);
  Renderer::Clear(Color(0, 0, 1, 1));
  EXPECT_EQ(Renderer::TargetSize(), (Vec2{32, 32}));
  Renderer::BeginTarget(inner);
  Renderer::Clear(Color(0, 1, 0, 1));
  // A masked view inside the inner target: its own stencil, level 0 -> 1.
  DrawState innerMask{.texture = square};
  innerMask.clip = {.stencilRef = 0, .stencilOp = StencilOp::Increment, .colorWrite = false};
  Renderer::DrawQuad(innerMask, {0, 0, 8, 16});
  DrawState innerChild{.texture = Solid(Red)};
  innerChild.clip = {.stencilRef = 1};
  Renderer::DrawQuad(innerChild, {0, 0, 16, 16});
  Renderer::EndTarget();
  // Back in the outer target with its own projection: draw the inner result in its top-right.
  EXPECT_EQ(Renderer::TargetSize(), (Vec2{32, 32}));
  Renderer::DrawQuad({.texture = inner.texture()}, {16, 16, 16, 16});
  Renderer::EndTarget();

  // The screen continues with its mask still at level 1.
  DrawState screenChild{.texture = outer.texture()};
  screenChild.clip = {.stencilRef = 1};
  Renderer::DrawQuad(screenChild, {0, 0, 64, 64});
  Renderer::EndFrame();

  PixelBuffer in = inner.ReadPixels();
  EXPECT_TRUE(Near(in.At(2, 8), Red));     // inside the inner mask
  EXPECT_TRUE(Near(in.At(12, 8), Green));  // outside it: the clear colour
  PixelBuffer out = outer.ReadPixels();
  EXPECT_TRUE(Near(out.At(4, 4), Blue));
  EXPECT_TRUE(Near(out.At(18, 20), Red));
  EXPECT_TRUE(Near(out.At(28, 20), Green));
  PixelBuffer s = Renderer::ReadScreen();
  // The outer texture fills the screen at twice its size, clipped by the screen's mask.
  EXPECT_TRUE(Near(s.At(8, 8), Blue));
  EXPECT_TRUE(Near(s.At(40, 40), Red));   // outer (20, 20): the inner target's masked child
  EXPECT_TRUE(Near(s.At(56, 8), Black));  // masked away on the screen
  EXPECT_TRUE(Near(s.At(56, 40), Black));
  EXPECT_EQ(Renderer::LastFrameStats().targetChanges, 5);
}

TEST_F(TargetTest, CopyTextureWithScaleAndOffset) {
  // 4 x 1: red, green, blue, white columns.
  const Color32 px[4] = {Red, Green, Blue, White};
  Texture src = Texture::Create(4, 1, px, {.filter = FilterMode::Point});
  RenderTarget dst = RenderTarget::Create(8, 2, {.filter = FilterMode::Point});
  struct Case {
    Vec2 scale, offset;
    Color32 left, right;
  } cases[] = {
      {{1, 1}, {0, 0}, Red, White},
      {{0.5f, 1}, {0.5f, 0}, Blue, White},  // the right half stretched
      {{0.5f, 1}, {0, 0}, Red, Green},      // the left half
      {{-1, 1}, {1, 0}, White, Red},        // mirrored
  };
  for (const Case& c : cases) {
    Renderer::CopyTexture(src, dst, c.scale, c.offset);
    PixelBuffer back = dst.ReadPixels();
    EXPECT_TRUE(Near(back.At(0, 1), c.left)) << c.scale.x << "," << c.offset.x;
    EXPECT_TRUE(Near(back.At(7, 1), c.right)) << c.scale.x << "," << c.offset.x;
  }
  EXPECT_FALSE(Renderer::InFrame());
}

TEST_F(TargetTest, TemporaryTargetsComeBackFromThePool) {
  RenderTarget a = RenderTarget::GetTemporary(16, 16);
  ASSERT_TRUE(a);
  RenderTarget keep = a;
  RenderTarget b = RenderTarget::GetTemporary(16, 16);  // a is in use: a second one
  EXPECT_FALSE(a == b);
  RenderTarget::ReleaseTemporary(a);
  EXPECT_FALSE(a);
  RenderTarget c = RenderTarget::GetTemporary(16, 16);
  EXPECT_TRUE(c == keep);  // reused
  RenderTarget d = RenderTarget::GetTemporary(16, 16, {.stencil = false});
  EXPECT_FALSE(d == keep);  // other options: another target
  EXPECT_EQ(RenderTarget::PooledCount(), 3);
  RenderTarget::ReleaseTemporary(b);
  RenderTarget::ReleaseTemporary(c);
  RenderTarget::ReleaseTemporary(d);
  // Unused temporaries go a few frames later.
  for (int i = 0; i < 5; ++i) {
    Renderer::BeginFrame();
    Renderer::EndFrame();
  }
  EXPECT_EQ(RenderTarget::PooledCount(), 0);
  // The handle kept outside still works: its texture outlives the pool.
  EXPECT_EQ(keep.width(), 16);
}

TEST_F(TargetTest, TargetTextureOutlivesTheTarget) {
  Texture shown;
  {
    RenderTarget rt = RenderTarget::Create(8, 8);
    rt.Clear(Color(0, 1, 0, 1));
    shown = rt.texture();
  }
  EXPECT_TRUE(Near(shown.ReadPixels().At(3, 3), Green));
}

TEST_F(TargetTest, MaterialPropertiesReachTheShaderByName) {
  auto shader = Shader::Create("Test/Tint", {{Shader::StandardVertexSource(), R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
uniform vec4 _Tint;
uniform float _Gain;
uniform sampler2D _Overlay;
out vec4 fragColor;
void main() {
  vec4 o = texture(_Overlay, v_uv);
  fragColor = vec4(_Tint.rgb * _Gain + o.rgb, 1.0);
}
)"},
                                             {Shader::StandardVertexSource(), R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 1.0, 0.0, 1.0); }
)"}});
  ASSERT_TRUE(shader.has_value());
  EXPECT_EQ(shader->passCount(), 2);
  EXPECT_TRUE(Shader::Find("Test/Tint") == *shader);

  Material m = Material::Create(*shader, "tint");
  m.SetColor("_Tint", Color(1, 0, 0, 1));
  m.SetFloat("_Gain", 0.5f);
  m.SetTexture("_Overlay", Solid(Color32{0, 0, 255, 255}));
  m.SetFloat("_NotInShader", 3);  // ignored
  EXPECT_FLOAT_EQ(m.GetFloat("_Gain"), 0.5f);
  EXPECT_EQ(m.GetColor("_Tint"), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(m.GetFloat("_Tint", -1), -1);  // another kind: the fallback

  Renderer::BeginFrame(Color::Black());
  Renderer::DrawQuad({.material = m}, {0, 0, 32, 64});
  Renderer::DrawQuad({.material = m, .pass = 1}, {32, 0, 32, 64});
  Renderer::EndFrame();
  PixelBuffer s = Renderer::ReadScreen();
  EXPECT_TRUE(Near(s.At(10, 10), Color32{128, 0, 255, 255}, 3));
  EXPECT_TRUE(Near(s.At(50, 10), Color32{255, 255, 0, 255}));

  // A copy is independent; a changed property shows at the next draw.
  Material copy = m.Clone();
  copy.SetFloat("_Gain", 1.0f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Gain"), 0.5f);
  Renderer::BeginFrame(Color::Black());
  Renderer::DrawQuad({.material = copy}, {0, 0, 64, 64});
  Renderer::EndFrame();
  EXPECT_TRUE(Near(Renderer::ReadScreen().At(10, 10), Color32{255, 0, 255, 255}));
}

TEST_F(TargetTest, BrokenShaderIsRefusedWithTheCompilerMessage) {
  auto bad =
      Shader::Create("Test/Broken", {{Shader::StandardVertexSource(), "out vec4 fragColor; void main() { nope; }"}});
  EXPECT_FALSE(bad.has_value());
  EXPECT_TRUE(LoggedPrefix(h, LogLevel::Error, "[Render] Shader 'Test/Broken' fragment stage does not compile"));
  EXPECT_FALSE(Shader::Find("Test/Broken").has_value());
  EXPECT_TRUE(Shader::Find("Sprite/Default").has_value());
}

TEST_F(TargetTest, ScreenshotWritesTheFrameAsPng) {
  backend->SetScreenSize(48, 80);
  EXPECT_EQ(Device::ScreenSize(), (Vec2{48, 80}));
  Renderer::BeginFrame(Color(0, 0, 1, 1));
  Renderer::DrawQuad({.texture = Solid(Red)}, {0, 0, 24, 40});  // bottom-left quarter
  Renderer::EndFrame();
  const std::string path = (TempDir() / "shot.png").string();
  ASSERT_TRUE(Renderer::Screenshot(path));
  auto png = PixelBuffer::LoadPng(path);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 48);
  EXPECT_EQ(png->height, 80);
  EXPECT_EQ(png->pixels, Renderer::ReadScreen().pixels);
  EXPECT_TRUE(Near(png->At(5, 5), Red));
  EXPECT_TRUE(Near(png->At(30, 5), Blue));
  EXPECT_TRUE(Near(png->At(5, 60), Blue));

  EXPECT_FALSE(Renderer::Screenshot((TempDir() / "no" / "such" / "dir.png").string()));
  EXPECT_TRUE(LoggedPrefix(h, LogLevel::Error, "[Render] Cannot write PNG"));
}

}  // namespace
}  // namespace platform::Testing
