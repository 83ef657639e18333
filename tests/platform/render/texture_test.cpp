// Textures and sprites: creation, row order, uploads, filtering, lifetime, PNG files.
#include <png.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>
#include <type_traits>

#include "platform/io/png.h"
#include "platform/render/render_internal.h"
#include "platform/testing/gl_fixture.h"
#include "tests/platform/render/rgb_png.h"

namespace platform::Testing {
namespace {

static_assert(std::is_copy_constructible_v<Texture> && std::is_nothrow_move_constructible_v<Texture>,
              "Texture is a shared handle");
static_assert(std::is_copy_constructible_v<Sprite>, "Sprite is a shared handle");

using TextureTest = GlTest;

void FullScreen(const Texture& t, BlendMode blend = BlendMode::Alpha) {
  Renderer::DrawQuad({.texture = t, .blend = blend}, {0, 0, 64, 64});
}

TEST_F(TextureTest, RowZeroIsTheBottomOfTheScreen) {
  // Built bottom row first: row 0 red, row 1 blue.
  const Color32 px[2] = {Red, Blue};
  Texture t = Texture::Create(1, 2, px, {.filter = FilterMode::Point});
  Renderer::BeginFrame();
  FullScreen(t);
  Renderer::EndFrame();
  PixelBuffer screen = Renderer::ReadScreen();
  ASSERT_EQ(screen.width, 64);
  EXPECT_TRUE(Near(screen.At(10, 5), Red));    // y = 5 from the bottom
  EXPECT_TRUE(Near(screen.At(10, 60), Blue));  // near the top

  // The texture reads back in the same order it was built in.
  PixelBuffer back = t.ReadPixels();
  ASSERT_EQ(back.height, 2);
  EXPECT_EQ(back.At(0, 0), Red);
  EXPECT_EQ(back.At(0, 1), Blue);
}

TEST_F(TextureTest, SubRectangleUploadReplacesOnlyThatArea) {
  Texture t = Solid(Black, 4, 4);
  const std::vector<Color32> patch(4, Green);
  ASSERT_TRUE(t.Upload(1, 2, 2, 2, patch));
  PixelBuffer back = t.ReadPixels();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(back.At(x, y), (x >= 1 && x <= 2 && y >= 2) ? Green : Black) << x << "," << y;

  // Outside the texture or too little data: refused with a log line.
  EXPECT_FALSE(t.Upload(3, 3, 2, 2, patch));
  EXPECT_FALSE(t.Upload(0, 0, 3, 3, patch));
  EXPECT_TRUE(LoggedPrefix(h, LogLevel::Error, "[Render] Upload"));
}

TEST_F(TextureTest, PointKeepsTexelsSharpAndBilinearBlends) {
  const Color32 px[2] = {Black, White};  // left black, right white
  struct Case {
    FilterMode filter;
    bool blended;
  } cases[] = {{FilterMode::Point, false}, {FilterMode::Bilinear, true}};
  for (const Case& c : cases) {
    Texture t = Texture::Create(2, 1, px, {.filter = c.filter});
    Renderer::BeginFrame();
    FullScreen(t);
    Renderer::EndFrame();
    PixelBuffer s = Renderer::ReadScreen();
    // Texel centres sit at x = 16 and x = 48; the far edges are clamped to the texels.
    EXPECT_TRUE(Near(s.At(2, 10), Black));
    EXPECT_TRUE(Near(s.At(61, 10), White));
    const int mid = s.At(32, 10).r;
    if (c.blended) {
      EXPECT_NEAR(mid, 128, 10);
      EXPECT_LT(s.At(24, 10).r, s.At(40, 10).r);
    } else {
      EXPECT_TRUE(mid == 0 || mid == 255) << mid;
      EXPECT_EQ(s.At(31, 10).r, 0);
      EXPECT_EQ(s.At(33, 10).r, 255);
    }
  }
}

TEST_F(TextureTest, RepeatWrapTilesAndClampStretchesTheEdge) {
  const Color32 px[2] = {Red, Blue};
  Texture t = Texture::Create(2, 1, px, {.filter = FilterMode::Point, .wrap = WrapMode::Repeat});
  Renderer::BeginFrame();
  Renderer::DrawQuad({.texture = t}, {0, 0, 64, 64}, {0, 0, 2, 1});  // two tiles across
  Renderer::EndFrame();
  PixelBuffer s = Renderer::ReadScreen();
  EXPECT_TRUE(Near(s.At(8, 8), Red));
  EXPECT_TRUE(Near(s.At(24, 8), Blue));
  EXPECT_TRUE(Near(s.At(40, 8), Red));
  EXPECT_TRUE(Near(s.At(56, 8), Blue));

  t.SetWrap(WrapMode::Clamp);
  Renderer::BeginFrame();
  Renderer::DrawQuad({.texture = t}, {0, 0, 64, 64}, {0, 0, 2, 1});
  Renderer::EndFrame();
  s = Renderer::ReadScreen();
  EXPECT_TRUE(Near(s.At(8, 8), Red));
  EXPECT_TRUE(Near(s.At(40, 8), Blue));
  EXPECT_TRUE(Near(s.At(56, 8), Blue));
}

TEST_F(TextureTest, SpriteKeepsItsTextureAliveAfterTheLoaderDropsIt) {
  Sprite sprite;
  {
    Texture loaded = Solid(Green);
    sprite = Sprite::FromTexture(loaded, "leaf");
    EXPECT_EQ(loaded.useCount(), 2);
  }  // the "resource store" let go
  EXPECT_EQ(sprite.texture().useCount(), 1);
  Renderer::BeginFrame();
  Renderer::DrawQuad({.texture = sprite.texture()}, {0, 0, 64, 64}, sprite.outerUV());
  Renderer::EndFrame();
  EXPECT_TRUE(Near(Renderer::ReadScreen().At(32, 32), Green));
}

TEST_F(TextureTest, ReleasedTextureDrawsNothingForEveryHandle) {
  Texture a = Solid(Red);
  Texture b = a;
  a.Release();
  EXPECT_TRUE(b.released());
  EXPECT_TRUE(b.ReadPixels().empty());
  Renderer::BeginFrame(Color::Black());
  FullScreen(b);
  Renderer::EndFrame();
  EXPECT_TRUE(Near(Renderer::ReadScreen().At(32, 32), Black));
  a.Release();  // idempotent
}

TEST_F(TextureTest, TextureMadeOnALoaderThreadUploadsOnTheMainThread) {
  Texture t;
  std::thread([&t] { t = Solid(Green); }).join();
  Renderer::BeginFrame(Color::Black());
  FullScreen(t);
  Renderer::EndFrame();
  EXPECT_TRUE(Near(Renderer::ReadScreen().At(32, 32), Green));
}

TEST(TextureReadBack, ReturnsWhatItWasGivenWithOrWithoutContext) {
  // Before a context exists the pixels wait on the CPU; either way they read back unchanged.
  const Color32 px[4] = {Red, Green, Blue, White};
  Texture t = Texture::Create(2, 2, px, {.name = "cpu"});
  PixelBuffer back = t.ReadPixels();
  ASSERT_EQ(back.width, 2);
  EXPECT_EQ(back.At(0, 0), Red);
  EXPECT_EQ(back.At(1, 1), White);
  EXPECT_EQ(t.name(), "cpu");
}

// Rectangles whose right or top edge passes INT_MAX wrapped into range in int arithmetic and the
// copy wrote outside the texture; sizes are checked in 64 bits now.
TEST_F(TextureTest, UploadRectanglesAreCheckedWithoutOverflow) {
  constexpr int Max = std::numeric_limits<int>::max();
  Texture t = Texture::Create(16, 16, {}, {.name = "destino"});
  const std::vector<Color32> px(64, Red);
  struct Case {
    int x, y, width, height;
    bool fits;
  };
  for (Case c : {Case{Max - 5, 0, 10, 1, false}, Case{0, Max - 1, 4, 4, false}, Case{8, 8, Max, 1, false},
                 Case{-1, 0, 2, 2, false}, Case{12, 12, 4, 4, true}, Case{0, 0, 8, 8, true}}) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " " + std::to_string(c.width) + " x " +
                 std::to_string(c.height));
    h.ClearLog();
    const std::size_t need = c.fits ? static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) : 4;
    EXPECT_EQ(t.Upload(c.x, c.y, c.width, c.height, std::span<const Color32>(px.data(), std::min(need, px.size()))),
              c.fits);
    EXPECT_EQ(h.Logged(LogLevel::Error, "[Render] Upload rectangle leaves texture 'destino'"), !c.fits);
  }
}

// A side over MaxTextureSize gives an empty handle and a line, never a 40 GB allocation.
TEST_F(TextureTest, TexturesAndTargetsOverTheSizeLimitAreNotMade) {
  EXPECT_FALSE(Texture::Create(MaxTextureSize + 1, 1, {}, {.name = "ancha"}));
  EXPECT_TRUE(h.Logged(LogLevel::Error,
                       "[Render] Texture 'ancha' of 16385 x 1 is over the limit of 16384 pixels a "
                       "side; not made"));
  EXPECT_FALSE(RenderTarget::Create(100000, 100000, {.name = "enorme"}));
  EXPECT_TRUE(h.Logged(LogLevel::Error,
                       "[Render] Render target 'enorme' of 100000 x 100000 is over the limit of "
                       "16384 pixels a side"));
  EXPECT_TRUE(Texture::Create(MaxTextureSize, 1, {}));
}

TEST(SpriteTest, GeometryTable) {
  const std::vector<Color32> px(static_cast<std::size_t>(200 * 100), White);
  Texture t = Texture::Create(200, 100, px);
  Sprite s = Sprite::Create({.texture = t,
                             .rect = {50, 20, 100, 60},
                             .pivot = {0.25f, 1.0f},
                             .border = {10, 5, 20, 15},
                             .trim = {2, 3, 4, 5},
                             .name = "panel"});
  EXPECT_EQ(s.name(), "panel");
  EXPECT_FLOAT_EQ(s.pixelsPerUnit(), 100.0f);
  EXPECT_EQ(s.pivotPixels(), (Vec2{25, 60}));
  EXPECT_EQ(s.worldSize(), (Vec2{1.0f, 0.6f}));
  EXPECT_EQ(s.originalSize(), (Vec2{106, 68}));
  const Rect outer = s.outerUV();
  EXPECT_FLOAT_EQ(outer.x, 0.25f);
  EXPECT_FLOAT_EQ(outer.y, 0.2f);
  EXPECT_FLOAT_EQ(outer.width, 0.5f);
  EXPECT_FLOAT_EQ(outer.height, 0.6f);
  const Rect inner = s.innerUV();
  EXPECT_FLOAT_EQ(inner.xMin(), 60.0f / 200);
  EXPECT_FLOAT_EQ(inner.yMin(), 25.0f / 100);
  EXPECT_FLOAT_EQ(inner.xMax(), 130.0f / 200);
  EXPECT_FLOAT_EQ(inner.yMax(), 65.0f / 100);

  // A copy with new settings is a new sprite over the same pixels.
  Sprite c = s.WithSettings({1, 2, 3, 4}, 50, {0.5f, 0.5f});
  EXPECT_FALSE(c == s);
  EXPECT_TRUE(c.texture() == t);
  EXPECT_EQ(c.rect(), s.rect());
  EXPECT_EQ(c.border(), (Edges{1, 2, 3, 4}));
  EXPECT_EQ(c.worldSize(), (Vec2{2.0f, 1.2f}));
  EXPECT_EQ(s.border(), (Edges{10, 5, 20, 15}));

  // An empty rect means the whole texture.
  EXPECT_EQ(Sprite::FromTexture(t).rect(), (Rect{0, 0, 200, 100}));

  Atlas atlas{"ui", {s, c, Sprite::FromTexture(t, "whole")}};
  EXPECT_TRUE(atlas.Find("whole") == atlas.sprites[2]);
  EXPECT_TRUE(atlas.Find("panel") == s);  // first of that name
  EXPECT_FALSE(atlas.Find("missing"));
}

TEST_F(TextureTest, PngFilesAreTopRowFirstOnDisk) {
  PixelBuffer img{2, 2, {Red, Red, Blue, Blue}};  // bottom row red, top row blue
  const std::string path = (TempDir() / "rows.png").string();
  ASSERT_TRUE(img.SavePng(path));

  // Read the file with libpng directly: the first row in the file is the top (blue).
  png_image raw;
  std::memset(&raw, 0, sizeof raw);
  raw.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&raw, path.c_str()));
  raw.format = PNG_FORMAT_RGBA;
  std::vector<Color32> fileOrder(4);
  ASSERT_TRUE(png_image_finish_read(&raw, nullptr, fileOrder.data(), 0, nullptr));
  EXPECT_EQ(fileOrder[0], Blue);
  EXPECT_EQ(fileOrder[3], Red);

  // Loading restores bottom-first order, and a texture from it shows red at the bottom.
  auto tex = Texture::LoadPng(path, {.filter = FilterMode::Point});
  ASSERT_TRUE(tex.has_value());
  EXPECT_EQ(tex->name(), path);
  EXPECT_EQ(tex->ReadPixels().At(0, 0), Red);
  Renderer::BeginFrame();
  FullScreen(*tex);
  Renderer::EndFrame();
  EXPECT_TRUE(Near(Renderer::ReadScreen().At(5, 5), Red));

  EXPECT_FALSE(Texture::LoadPng((TempDir() / "missing.png").string()).has_value());
  EXPECT_TRUE(LoggedPrefix(h, LogLevel::Error, "[Render] Cannot read PNG"));
}

// A picture with a different colour in every pixel, so a swapped row or channel shows.
PixelBuffer Gradient(int w, int h) {
  PixelBuffer img{w, h, std::vector<Color32>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.Set(x, y,
              {static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5),
               static_cast<unsigned char>((x + y) * 3), static_cast<unsigned char>(255 - x)});
  return img;
}

// The reference: the codec's top-first image, flipped row by row.
PixelBuffer ReferenceDecode(const std::string& path) {
  auto raw = platform::LoadPng(path);
  if (!raw) return {};
  PixelBuffer out{raw->width, raw->height, std::vector<Color32>(static_cast<std::size_t>(raw->width) * raw->height)};
  for (int y = 0; y < raw->height; ++y)
    std::memcpy(&out.pixels[static_cast<std::size_t>(raw->height - 1 - y) * raw->width],
                &raw->rgba[static_cast<std::size_t>(y) * raw->width * 4], static_cast<std::size_t>(raw->width) * 4);
  return out;
}

TEST_F(TextureTest, DecodingStraightIntoTheTextureKeepsEveryPixel) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{1, 1}, Case{3, 5}, Case{64, 1}, Case{37, 29}, Case{200, 130}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const PixelBuffer img = Gradient(c.w, c.h);
    const std::string path = (TempDir() / "gradient.png").string();
    ASSERT_TRUE(img.SavePng(path));
    const PixelBuffer reference = ReferenceDecode(path);
    ASSERT_EQ(reference.pixels, img.pixels);

    auto loaded = PixelBuffer::LoadPng(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->pixels, reference.pixels);
    auto eager = Texture::LoadPng(path, {.filter = FilterMode::Point});
    ASSERT_TRUE(eager.has_value());
    EXPECT_EQ(eager->ReadPixels().pixels, reference.pixels);  // read back from the GPU
    auto deferred = Texture::OpenPng(path, {.filter = FilterMode::Point});
    ASSERT_TRUE(deferred.has_value());
    EXPECT_EQ(deferred->width(), c.w);
    EXPECT_EQ(deferred->height(), c.h);
    EXPECT_FALSE(deferred->decoded());
    EXPECT_NE(deferred->NativeHandle(), 0u);
    EXPECT_TRUE(deferred->decoded());
    EXPECT_EQ(deferred->ReadPixels().pixels, reference.pixels);
    auto ahead = Texture::OpenPng(path, {.filter = FilterMode::Point});
    ASSERT_TRUE(ahead.has_value());
    ahead->DecodeAhead();
    ahead->DecodeAhead();  // a second call while the first runs changes nothing
    EXPECT_FALSE(ahead->decoded());
    EXPECT_NE(ahead->NativeHandle(), 0u);
    EXPECT_EQ(ahead->ReadPixels().pixels, reference.pixels);
  }
}

TEST_F(TextureTest, DecodingAheadOfABrokenOrReleasedTextureEndsLikeDecodingAtFirstDraw) {
  const std::string broken = (TempDir() / "broken-ahead.png").string();
  ASSERT_TRUE((PixelBuffer{2, 2, {Red, Red, Red, Red}}).SavePng(broken));
  auto bad = Texture::OpenPng(broken);
  ASSERT_TRUE(bad.has_value());
  std::filesystem::resize_file(broken, 40);
  bad->DecodeAhead();
  Renderer::BeginFrame(Color::Black());
  FullScreen(*bad);
  Renderer::EndFrame();
  EXPECT_TRUE(LoggedPrefix(h, LogLevel::Error, "[Render] Cannot read PNG " + broken));
  EXPECT_TRUE(bad->released());

  // Released while its decode runs: nothing is uploaded and nothing is logged.
  const std::string path = (TempDir() / "dropped.png").string();
  ASSERT_TRUE(Gradient(300, 200).SavePng(path));
  auto dropped = Texture::OpenPng(path);
  ASSERT_TRUE(dropped.has_value());
  dropped->DecodeAhead();
  dropped->Release();
  EXPECT_EQ(dropped->NativeHandle(), 0u);
  EXPECT_TRUE(dropped->ReadPixels().empty());
  // Dropped unused, the handle waits for its decode as it goes.
  h.ClearLog();
  Texture::OpenPng(path)->DecodeAhead();
  EXPECT_TRUE(h.Log().empty());
}

TEST_F(TextureTest, AnOpaquePictureDrawsTheSamePixelsWithAndWithoutBlending) {
  PixelBuffer img = Gradient(40, 30);
  for (Color32& c : img.pixels) c.a = 255;
  const std::string rgbPath = (TempDir() / "opaque.png").string();
  SaveRgb(img, rgbPath);
  const std::string rgbaPath = (TempDir() / "same-rgba.png").string();
  ASSERT_TRUE(img.SavePng(rgbaPath));
  auto rgb = Texture::OpenPng(rgbPath);
  auto rgba = Texture::OpenPng(rgbaPath);
  ASSERT_TRUE(rgb && rgba);

  // Over a half-covered, see-through background, at full and at half vertex alpha, in a mask too.
  auto draw = [](const Texture& t, unsigned char alpha) {
    Renderer::BeginFrame(Color(0.2f, 0.4f, 0.6f, 0.5f));
    Renderer::DrawQuad({.blend = BlendMode::Alpha}, {0, 0, 32, 64}, {0, 0, 1, 1}, {250, 10, 10, 128});
    Renderer::DrawQuad({.texture = t, .blend = BlendMode::Alpha}, {4, 4, 50, 40}, {0, 0, 1, 1}, {255, 200, 255, alpha});
    Renderer::DrawQuad(
        {.texture = t, .blend = BlendMode::Alpha, .clip = {.stencilRef = 0, .stencilOp = StencilOp::Increment}},
        {30, 30, 30, 30}, {0, 0, 1, 1}, {255, 255, 255, alpha});
    Renderer::DrawQuad({.texture = t, .blend = BlendMode::Alpha, .clip = {.stencilRef = 1}}, {20, 20, 40, 40},
                       {0.2f, 0.2f, 0.5f, 0.5f}, {255, 255, 255, alpha});
    Renderer::EndFrame();
    return Renderer::ReadScreen();
  };
  for (const unsigned char alpha : {static_cast<unsigned char>(255), static_cast<unsigned char>(128)}) {
    SCOPED_TRACE(static_cast<int>(alpha));
    const PixelBuffer fromRgb = draw(*rgb, alpha);
    const PixelBuffer fromRgba = draw(*rgba, alpha);
    EXPECT_EQ(fromRgb.pixels, fromRgba.pixels);
  }
  EXPECT_TRUE(rgb->data()->opaque);
  EXPECT_FALSE(rgba->data()->opaque);  // an alpha channel, even at 255 everywhere
  // New pixels may be see-through: the texture blends again.
  const std::vector<Color32> clear(4, Color32{0, 0, 0, 0});
  ASSERT_TRUE(rgb->Upload(0, 0, 2, 2, clear));
  EXPECT_FALSE(rgb->data()->opaque);
}

TEST_F(TextureTest, OpenedPngDecodesAtItsFirstDrawAndABrokenOneDrawsNothing) {
  const std::string path = (TempDir() / "later.png").string();
  ASSERT_TRUE((PixelBuffer{2, 2, {Red, Red, Red, Red}}).SavePng(path));
  auto tex = Texture::OpenPng(path, {.filter = FilterMode::Point});
  ASSERT_TRUE(tex.has_value());
  EXPECT_FALSE(tex->decoded());
  Renderer::BeginFrame(Color::Black());
  FullScreen(*tex);
  Renderer::EndFrame();
  EXPECT_TRUE(tex->decoded());
  EXPECT_TRUE(Near(Renderer::ReadScreen().At(5, 5), Red));

  // A file whose header reads but whose pixels do not: logged at the first draw, then nothing.
  const std::string broken = (TempDir() / "broken.png").string();
  ASSERT_TRUE((PixelBuffer{2, 2, {Red, Red, Red, Red}}).SavePng(broken));
  auto bad = Texture::OpenPng(broken);
  ASSERT_TRUE(bad.has_value());
  std::filesystem::resize_file(broken, 40);
  Renderer::BeginFrame(Color::Black());
  FullScreen(*bad);
  Renderer::EndFrame();
  EXPECT_TRUE(LoggedPrefix(h, LogLevel::Error, "[Render] Cannot read PNG " + broken));
  EXPECT_TRUE(bad->released());
  EXPECT_TRUE(Near(Renderer::ReadScreen().At(5, 5), Color32{0, 0, 0, 255}));
  h.ClearLog();
  Renderer::BeginFrame(Color::Black());
  FullScreen(*bad);
  Renderer::EndFrame();
  EXPECT_FALSE(LoggedPrefix(h, LogLevel::Error, "[Render] Cannot read PNG"));  // not tried again

  EXPECT_FALSE(Texture::OpenPng((TempDir() / "missing.png").string()).has_value());
  EXPECT_TRUE(LoggedPrefix(h, LogLevel::Error, "[Render] Cannot read PNG"));
}

// Line art: one colour (black or white) everywhere, the alpha ramps, holes and solid strokes.
PixelBuffer OneColour(int w, int h, unsigned char colour) {
  PixelBuffer img{w, h, std::vector<Color32>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int a = (x * 13 + y * 7) % 9 == 0 ? 0 : (x / 3 + y) % 5 == 0 ? 255 : (x * 29 + y * 17) % 256;
      img.Set(x, y, {colour, colour, colour, static_cast<unsigned char>(a)});
    }
  return img;
}

TEST_F(TextureTest, APictureOfOneColourKeptOneChannelDrawsAndReadsBackTheSame) {
  // Odd widths: rows of one byte a pixel are not four-byte aligned.
  for (const unsigned char colour : {static_cast<unsigned char>(0), static_cast<unsigned char>(255)}) {
    SCOPED_TRACE(static_cast<int>(colour));
    const PixelBuffer img = OneColour(97, 61, colour);
    const std::string path = (TempDir() / "line-art.png").string();
    ASSERT_TRUE(img.SavePng(path));
    auto opened = Texture::OpenPng(path);
    auto loaded = Texture::LoadPng(path);
    const Texture reference = Texture::Create(img);  // made from pixels without asking: four bytes
    ASSERT_TRUE(opened && loaded);
    ASSERT_NE(opened->NativeHandle(), 0u);  // on the GPU
    EXPECT_EQ(opened->ReadPixels().pixels, img.pixels);
    EXPECT_EQ(loaded->ReadPixels().pixels, img.pixels);
    EXPECT_EQ(opened->data()->channels, 1);
    EXPECT_EQ(loaded->data()->channels, 1);
    EXPECT_EQ(reference.data()->channels, 4);

    // Shrunk, enlarged, tinted, half see-through, point-sampled and mipmapped, over colour.
    auto draw = [](const Texture& t) {
      Renderer::BeginFrame(Color(0.2f, 0.4f, 0.6f, 0.5f));
      Renderer::DrawQuad({.blend = BlendMode::Alpha}, {0, 0, 32, 64}, {0, 0, 1, 1}, {250, 10, 10, 128});
      Renderer::DrawQuad({.texture = t, .blend = BlendMode::Alpha}, {1, 1, 37, 23});
      Renderer::DrawQuad({.texture = t, .blend = BlendMode::Alpha}, {20, 18, 44, 46}, {0.1f, 0.2f, 0.3f, 0.35f},
                         {255, 120, 60, 200});
      Renderer::DrawQuad({.texture = t, .blend = BlendMode::Additive}, {40, 0, 24, 30}, {0, 0, 1, 1},
                         {255, 255, 255, 128});
      Renderer::EndFrame();
      return Renderer::ReadScreen();
    };
    for (const auto& [filter, mipmaps] : {std::pair{FilterMode::Bilinear, false}, std::pair{FilterMode::Point, false},
                                          std::pair{FilterMode::Bilinear, true}}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(filter)) + (mipmaps ? " mipmapped" : ""));
      auto one = Texture::OpenPng(path, {.filter = filter, .mipmaps = mipmaps});
      auto ahead = Texture::OpenPng(path, {.filter = filter, .mipmaps = mipmaps});
      const Texture four = Texture::Create(img, {.filter = filter, .mipmaps = mipmaps});
      ASSERT_TRUE(one && ahead);
      ahead->DecodeAhead();
      const PixelBuffer expected = draw(four);
      EXPECT_EQ(draw(*one).pixels, expected.pixels);
      EXPECT_EQ(draw(*ahead).pixels, expected.pixels);
      EXPECT_EQ(one->data()->channels, 1);
      EXPECT_EQ(ahead->data()->channels, 1);
    }

    // Uploads of the same colour keep one channel; another colour makes it four, pixels kept.
    std::vector<Color32> patch(6, Color32{colour, colour, colour, 77});
    ASSERT_TRUE(opened->Upload(90, 10, 3, 2, patch));
    EXPECT_EQ(opened->data()->channels, 1);
    PixelBuffer expected = img;
    for (int y = 10; y < 12; ++y)
      for (int x = 90; x < 93; ++x) expected.Set(x, y, patch[0]);
    EXPECT_EQ(opened->ReadPixels().pixels, expected.pixels);
    patch.assign(6, Color32{200, 30, 40, 255});
    ASSERT_TRUE(opened->Upload(1, 2, 2, 3, patch));
    EXPECT_EQ(opened->data()->channels, 4);
    for (int y = 2; y < 5; ++y)
      for (int x = 1; x < 3; ++x) expected.Set(x, y, patch[0]);
    EXPECT_EQ(opened->ReadPixels().pixels, expected.pixels);
    const Texture again = Texture::Create(expected);
    EXPECT_EQ(draw(*opened).pixels, draw(again).pixels);
  }

  // Asked for by a texture made from pixels; never for colour, grey, or a render target.
  const PixelBuffer white = OneColour(8, 8, 255);
  EXPECT_EQ(Texture::Create(white, {.alphaOnlyWhenPlain = true}).data()->channels, 1);
  PixelBuffer grey = OneColour(8, 8, 128);
  EXPECT_EQ(Texture::Create(grey, {.alphaOnlyWhenPlain = true}).data()->channels, 4);
  PixelBuffer almost = OneColour(8, 8, 0);
  almost.Set(7, 7, {0, 0, 1, 0});  // one see-through pixel of another colour still counts
  EXPECT_EQ(Texture::Create(almost, {.alphaOnlyWhenPlain = true}).data()->channels, 4);
  const std::string colourPath = (TempDir() / "colour.png").string();
  ASSERT_TRUE(Gradient(20, 10).SavePng(colourPath));
  EXPECT_EQ(Texture::LoadPng(colourPath)->data()->channels, 4);
  EXPECT_EQ(RenderTarget::Create(8, 8).texture().data()->channels, 4);
}

TEST_F(TextureTest, RenderTargetColourHasNoCpuPixels) {
  RenderTarget rt = RenderTarget::Create(16, 8);
  ASSERT_TRUE(rt);
  EXPECT_TRUE(rt.texture().data()->pending.empty());
  EXPECT_FALSE(rt.texture().data()->hasPending);
  rt.Clear(Color(0, 0, 1, 1));
  EXPECT_EQ(rt.ReadPixels().At(3, 3), Blue);
  // An uploaded texture keeps no CPU copy either; it reads back from the GPU.
  Texture t = Solid(Red, 8, 8);
  EXPECT_TRUE(t.data()->pending.empty());
  EXPECT_EQ(t.ReadPixels().At(7, 7), Red);
}

}  // namespace
}  // namespace platform::Testing
