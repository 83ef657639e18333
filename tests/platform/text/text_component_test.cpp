// The Text graphic in a canvas, driven by real frames.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/device.h"
#include "platform/render/render.h"
#include "platform/testing/harness.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "tests/platform/text/text_gl_support.h"

namespace platform {
namespace {

class TextComponentTest : public Testing::EngineTest {
 protected:
  TextComponentTest() {
    InstallUi();
    Device::SetScreenSize(1000, 800);
    canvas = Canvas::Create({.name = "Canvas", .scaleMode = ScaleMode::ConstantPixelSize});
  }

  // A text of size w x h centred in the canvas, pivot at its centre.
  Text* MakeText(std::string_view text, Vec2 size = {400, 100}) {
    Object* o = CreateUiObject("Label", &canvas->object());
    RectTransform& rt = EnsureRectTransform(*o);
    rt.SetSizeDelta(size);
    Text* t = o->AddComponent<Text>();
    t->SetText(text);
    return t;
  }

  Canvas* canvas = nullptr;
};

TEST_F(TextComponentTest, StartsWithTheDefaultFontAndNoTouchCatching) {
  Text* t = MakeText("Hola");
  EXPECT_FALSE(t->raycastTarget());
  EXPECT_EQ(t->font(), DefaultFont());
  EXPECT_EQ(t->material(), SdfTextMaterial());
  t->SetOutline(0.22f, {0.66f, 0.18f, 0.42f, 1});
  EXPECT_EQ(t->material(), SdfTextMaterial(0.22f, {0.66f, 0.18f, 0.42f, 1}));
  EXPECT_FLOAT_EQ(t->outlineWidth(), 0.22f);
}

// Layout runs only when the text, font, size, rect size or a setting changed.
TEST_F(TextComponentTest, LaysOutOnlyWhenAnInputChanged) {
  Text* t = MakeText("¡Hola, niños!");
  int events = 0;
  Text* seen = nullptr;
  Subscription sub = Text::onTextChanged().Subscribe([&](Text* x) {
    ++events;
    seen = x;
  });
  h.Frames(1);
  EXPECT_EQ(t->layoutCount(), 1u);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(seen, t);
  const std::uint64_t builds = t->meshBuildCount();
  const std::uint64_t batches = canvas->batchBuilds();
  const int uploads = t->font()->textureUploadCount();

  // The same text again, and idle frames: nothing at all.
  t->SetText("¡Hola, niños!");
  t->SetFontSize(t->fontSize());
  h.Frames(3);
  EXPECT_EQ(t->layoutCount(), 1u);
  EXPECT_EQ(t->meshBuildCount(), builds);
  EXPECT_EQ(canvas->batchBuilds(), batches);
  EXPECT_EQ(t->font()->textureUploadCount(), uploads);
  EXPECT_EQ(events, 1);

  // A colour change rebuilds the mesh but not the layout.
  t->SetAlpha(0.5f);
  h.Frames(1);
  EXPECT_EQ(t->layoutCount(), 1u);
  EXPECT_EQ(t->meshBuildCount(), builds + 1);
  EXPECT_EQ(t->mesh().vertices().front().color.a, 128);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"text", [&] { t->SetText("¡Hola!"); }},
      {"size", [&] { t->SetFontSize(50); }},
      {"alignment", [&] { t->SetAlignment(TextAlignment::BottomRight()); }},
      {"wrapping", [&] { t->SetWrap(false); }},
      {"line spacing", [&] { t->SetLineSpacing(20); }},
      {"auto-size", [&] { t->SetAutoSize(true); }},
      {"auto-size range", [&] { t->SetFontSizeRange(10, 40); }},
      {"overflow", [&] { t->SetOverflow(TextOverflow::Ellipsis); }},
      {"rect size",
       [&] {
         t->rectTransform().SetSizeDelta({300, 100});
       }},
  };
  std::uint64_t expected = 1;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    h.Frames(1);
    EXPECT_EQ(t->layoutCount(), ++expected);
    EXPECT_EQ(events, static_cast<int>(expected));
  }
  // Moving the rect without resizing it lays out nothing.
  t->rectTransform().SetAnchoredPosition({50, 20});
  h.Frames(1);
  EXPECT_EQ(t->layoutCount(), expected);
}

TEST_F(TextComponentTest, CharacterInfoAndBoundsAreInLocalSpace) {
  Text* t = MakeText("WW", {400, 100});
  t->SetFontSize(60);
  t->SetAlignment(TextAlignment::BottomLeft());
  ASSERT_EQ(t->characterCount(), 2);
  const TextLayoutResult& r = t->layoutResult();
  // Pivot at the centre: local x runs from -200, y from -50.
  const CharacterInfo c = t->characterInfo(1);
  EXPECT_FLOAT_EQ(c.origin, r.characters[1].origin - 200);
  EXPECT_FLOAT_EQ(c.xAdvance, r.characters[1].xAdvance - 200);
  EXPECT_FLOAT_EQ(c.ascender, r.characters[1].ascender - 50);
  EXPECT_FLOAT_EQ(c.descender, -50);  // bottom aligned: the descender sits on the rect's bottom
  EXPECT_FLOAT_EQ(c.pointSize, 60);
  EXPECT_FLOAT_EQ(t->textBounds().x, r.bounds.x - 200);
  EXPECT_FLOAT_EQ(t->renderedFontSize(), 60);
}

TEST_F(TextComponentTest, ForceUpdateLaysOutAndBuildsAtOnce) {
  Text* t = MakeText("uno");
  int events = 0;
  Subscription sub = Text::onTextChanged().Subscribe([&](Text*) { ++events; });
  t->ForceUpdate();
  EXPECT_EQ(t->layoutCount(), 1u);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(t->mesh().vertexCount(), 12);
  t->SetText("uno dos");
  EXPECT_EQ(t->characterCount(), 7);  // reading the layout brings it up to date
  EXPECT_EQ(events, 2);
  h.Frames(1);  // the mesh follows at the layout step without a second layout
  EXPECT_EQ(t->layoutCount(), 2u);
  EXPECT_EQ(t->mesh().vertexCount(), 24);
  EXPECT_EQ(events, 2);
}

TEST_F(TextComponentTest, PreferredSizeFollowsTheText) {
  Text* t = MakeText("uno dos tres", {150, 100});
  t->SetFontSize(40);
  const Vec2 line = TextLayout::PreferredSize(*t->font(), "uno dos tres", t->settings());
  EXPECT_FLOAT_EQ(t->preferredWidth(), line.x);
  // Wrapped at its own width the text is taller than one line.
  EXPECT_GT(t->preferredHeight(), line.y);
  EXPECT_FLOAT_EQ(t->preferredHeight(), t->GetPreferredValues({150, 0}).y);
  t->SetText("uno");
  EXPECT_LT(t->preferredWidth(), line.x);
  EXPECT_FLOAT_EQ(t->preferredHeight(), line.y);
}

TEST_F(TextComponentTest, MeshHasOneQuadPerDrawnGlyphOnThePageTexture) {
  Text* t = MakeText("Sí<alpha=#00>WW");
  t->SetColor({1, 0, 0, 1});
  h.Frames(1);
  EXPECT_EQ(t->characterCount(), 4);
  EXPECT_EQ(t->mesh().vertexCount(), 8);  // the hidden W's are laid out, not drawn
  const auto sections = t->mesh().Sections();
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].texture, t->font()->PageTexture(0));
  EXPECT_EQ(t->mainTexture(), t->font()->PageTexture(0));
  EXPECT_EQ(t->mesh().vertices()[0].color, (Color32{255, 0, 0, 255}));
}

// A canvas with an outlined label, drawn by a real frame into the headless screen.
TEST_F(TextComponentTest, OutlinedLabelDrawsThroughTheCanvas) {
  if (!TextTesting::Headless()) GTEST_SKIP() << "No headless GL context (EGL surfaceless) on this machine";
  Canvas* screen = Canvas::Create({.name = "Screen", .scaleMode = ScaleMode::ConstantPixelSize});
  Object* o = CreateUiObject("Title", &screen->object());
  EnsureRectTransform(*o).SetSizeDelta({300, 140});
  Text* t = o->AddComponent<Text>();
  t->SetText("Mis uñas");
  t->SetFontSize(64);
  t->SetAlignment(TextAlignment::Center());
  t->SetOutline(0.4f, {0, 0, 1, 1});
  canvas->object().SetActive(false);
  h.Frames(1);
  Renderer::BeginFrame(Color::Black());
  Canvas::RenderAll();
  Renderer::EndFrame();
  const PixelBuffer img = Renderer::ReadScreen();
  int blue = 0, white = 0;
  for (const Color32& c : img.pixels) {
    blue += c.b > 160 && c.r < 60 && c.g < 60 ? 1 : 0;
    white += c.r > 220 && c.g > 220 && c.b > 220 ? 1 : 0;
  }
  EXPECT_GT(blue, 300);
  EXPECT_GT(white, 300);
}

}  // namespace
}  // namespace platform
