// Distance-field text on the real headless GL context: outline, crisp edges, atlas uploads.
#include "platform/text/text_render.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/backend.h"
#include "platform/render/render.h"
#include "platform/testing/harness.h"
#include "tests/platform/text/text_gl_support.h"

namespace platform {
namespace {

using TextTesting::Headless;
using TextTesting::ScreenH;
using TextTesting::ScreenW;

class TextRenderTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    if (!Headless()) GTEST_SKIP() << "No headless GL context (EGL surfaceless) on this machine";
  }

  // Draws one line of text at the bottom-left corner of the screen and reads the frame back.
  PixelBuffer Draw(std::string_view text, float size, const TextDrawStyle& style) {
    TextSettings s;
    s.fontSize = size;
    s.wrap = false;
    s.alignment = TextAlignment::Center();
    const TextLayoutResult& r = layout.Layout(font, text, s, {ScreenW, ScreenH});
    DrawList list;
    AppendText(list, font, r, style);
    Renderer::BeginFrame(Color::Black());
    Renderer::Submit(list);
    Renderer::EndFrame();
    return Renderer::ReadScreen();
  }

  static int Count(const PixelBuffer& img, bool (*pred)(Color32)) {
    int n = 0;
    for (const Color32& c : img.pixels) n += pred(c) ? 1 : 0;
    return n;
  }
  static bool IsRed(Color32 c) { return c.r > 160 && c.g < 60 && c.b < 60; }
  static bool IsWhite(Color32 c) { return c.r > 220 && c.g > 220 && c.b > 220; }

  FontAsset& font = *DefaultFont();
  TextLayout layout;
};

TEST_F(TextRenderTest, OutlineShowsAroundTheFillInAScreenshot) {
  const PixelBuffer plain = Draw("Olá", 96, {.color = Color::White()});
  EXPECT_GT(Count(plain, IsWhite), 500);
  EXPECT_EQ(Count(plain, IsRed), 0);

  const PixelBuffer outlined =
      Draw("Olá", 96, {.color = Color::White(), .outlineWidth = 0.4f, .outlineColor = {1, 0, 0, 1}});
  EXPECT_GT(Count(outlined, IsRed), 300);
  EXPECT_GT(Count(outlined, IsWhite), 200);
  // The outline straddles the edge: the white fill shrinks, the whole letter grows.
  EXPECT_LT(Count(outlined, IsWhite), Count(plain, IsWhite));
  auto lit = [](Color32 c) { return c.r > 128 || c.g > 128; };
  EXPECT_GT(Count(outlined, lit), Count(plain, lit));

  const std::filesystem::path png =
      std::filesystem::temp_directory_path() / ("fenlora_text_outline_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(Renderer::Screenshot(png.string()));
  std::optional<PixelBuffer> back = PixelBuffer::LoadPng(png.string());
  std::filesystem::remove(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(Count(*back, IsRed), Count(outlined, IsRed));
}

// Across the stem of an "l" a row of pixels goes black, edge, white, edge, black; the edges stay
// about one pixel wide whether the letter is tiny or huge.
TEST_F(TextRenderTest, EdgesStayCrispAtEveryScale) {
  for (float size : {16.0f, 48.0f, 150.0f}) {
    SCOPED_TRACE(size);
    const PixelBuffer img = Draw("l", size, {.color = Color::White()});
    const int y = ScreenH / 2;
    int partial = 0, full = 0;
    for (int x = 0; x < ScreenW; ++x) {
      const int v = img.At(x, y).r;
      if (v >= 250)
        ++full;
      else if (v > 5)
        ++partial;
    }
    EXPECT_GT(full + partial, 0);
    EXPECT_LE(partial, 4);
    if (size >= 48) { EXPECT_GE(full, static_cast<int>(size * 0.05f)); }
  }
}

TEST_F(TextRenderTest, AtlasUploadsOnlyWhatChanged) {
  std::optional<FontAsset> own = FontAsset::LoadDefault();
  ASSERT_TRUE(own);
  TextSettings s;
  s.fontSize = 40;
  TextLayout l;
  DrawList list;
  AppendText(list, *own, l.Layout(*own, "abc", s, {300, 100}), {});
  EXPECT_EQ(own->textureUploadCount(), 1);  // the page's creation
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].indexCount, 18u);
  EXPECT_EQ(list.commands[0].state.material, SdfTextMaterial());
  // Drawing the same text again uploads nothing.
  list.Clear();
  AppendText(list, *own, l.Layout(*own, "abc", s, {300, 100}), {});
  EXPECT_EQ(own->textureUploadCount(), 1);
  // A new letter uploads only its region.
  list.Clear();
  AppendText(list, *own, l.Layout(*own, "abcd", s, {300, 100}), {});
  EXPECT_EQ(own->textureUploadCount(), 2);
  EXPECT_TRUE(own->page(0).dirty.Empty());
  const PixelBuffer page = own->PageTexture(0).ReadPixels();
  const AtlasGlyph& d = own->Glyph(U'd');
  const int x = static_cast<int>((d.u0 + d.u1) * 0.5f * static_cast<float>(page.width));
  int inside = 0;
  for (int y = static_cast<int>(d.v0 * static_cast<float>(page.height));
       y < static_cast<int>(d.v1 * static_cast<float>(page.height)); ++y)
    inside = std::max<int>(inside, page.At(x, y).a);
  EXPECT_GT(inside, 128);
  // Kept as its coverage alone on the GPU, the page still reads back white with the atlas's alpha.
  const AtlasPage& atlas = own->page(0);
  ASSERT_EQ(page.width, atlas.width);
  ASSERT_EQ(page.height, atlas.height);
  int differ = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      differ +=
          page.At(x, y) != Color32{255, 255, 255,
                                   atlas.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) +
                                                static_cast<std::size_t>(x)]};
  EXPECT_EQ(differ, 0);
}

TEST_F(TextRenderTest, EqualOutlinesShareOneMaterialAndZeroAlphaGlyphsAreLeftOut) {
  EXPECT_EQ(SdfTextMaterial(0.2f, Color::Black()), SdfTextMaterial(0.2f, Color::Black()));
  EXPECT_FALSE(SdfTextMaterial(0.2f, Color::Black()) == SdfTextMaterial(0.3f, Color::Black()));
  EXPECT_EQ(SdfTextMaterial(0, Color::Black()), SdfTextMaterial(0, {1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(SdfTextMaterial(0.22f, Color::Black()).GetFloat("u_outlineWidth"), 0.22f);
  EXPECT_EQ(SdfTextMaterial().shader().name(), SdfTextShaderName);

  TextSettings s;
  TextLayout l;
  const TextLayoutResult& r = l.Layout(font, "ab<alpha=#00>cd<alpha=#80>e", s, {500, 100});
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  AppendTextQuads(v, idx, r, {.color = {1, 1, 1, 0.5f}, .offset = {10, 20}, .scale = 2});
  ASSERT_EQ(v.size(), 3u * 4u);
  EXPECT_EQ(idx.size(), 3u * 6u);
  EXPECT_EQ(v[0].color.a, 128);                             // colour alpha
  EXPECT_EQ(v[8].color.a, static_cast<unsigned char>(64));  // times the tag's 0x80
  EXPECT_FLOAT_EQ(v[0].position.x, r.quads[0].min.x * 2 + 10);
  EXPECT_FLOAT_EQ(v[0].position.y, r.quads[0].min.y * 2 + 20);
}

}  // namespace
}  // namespace platform
