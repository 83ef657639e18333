// Pictures stored shrunk: the area filter's arithmetic, a shrunk PNG drawn beside the full one,
// what a shrunk texture keeps (its logical size, its sprites' UVs) and what it refuses.
#include <cmath>
#include <numbers>
#include <random>

#include "platform/render/render_internal.h"
#include "platform/testing/gl_fixture.h"
#include "tests/platform/render/rgb_png.h"

namespace platform::Testing {
namespace {

using DownscaleTest = GlTest;

// Builds a picture one pixel high, its width the number of colours listed, so the tables below can
// write their input and expected output as plain rows.
PixelBuffer Row(std::initializer_list<Color32> px) {
  return PixelBuffer{static_cast<int>(px.size()), 1, std::vector<Color32>(px)};
}

// Straight from the definition, in doubles: each output pixel the alpha-weighted mean of the
// source area it covers.
PixelBuffer ReferenceShrink(const PixelBuffer& src, int w, int h) {
  PixelBuffer out{w, h, std::vector<Color32>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))};
  // Source pixels per output pixel along each axis. Shrinking 3 pixels to 2 gives 1.5, so an
  // output pixel's edge may fall inside a source pixel.
  const double fx = static_cast<double>(src.width) / w, fy = static_cast<double>(src.height) / h;
  for (int oy = 0; oy < h; ++oy)
    for (int ox = 0; ox < w; ++ox) {
      double sum[4] = {}, area = 0;
      // Starts at the source pixel holding the area's lower edge and stops before its upper one.
      // At 1.5 per output pixel, output 0 visits x = 0 and 1, and output 1 visits 1 and 2, so the
      // middle pixel is shared. The test against the source size keeps a product rounded slightly
      // upwards from reading past the last pixel.
      for (int y = static_cast<int>(oy * fy); y < src.height && y < (oy + 1) * fy; ++y)
        for (int x = static_cast<int>(ox * fx); x < src.width && x < (ox + 1) * fx; ++x) {
          // The overlap of source pixel and output area, width times height. In the 3 to 2 case
          // pixel 0 counts 1.0 and pixel 1 counts 0.5, so greys 0 and 90 give 45 / 1.5 = 30.
          const double cover = (std::min(x + 1.0, (ox + 1) * fx) - std::max<double>(x, ox * fx)) *
                               (std::min(y + 1.0, (oy + 1) * fy) - std::max<double>(y, oy * fy));
          const Color32 c = src.At(x, y);
          const double a = c.a / 255.0;
          sum[0] += cover * c.r * a;
          sum[1] += cover * c.g * a;
          sum[2] += cover * c.b * a;
          sum[3] += cover * a;
          area += cover;
        }
      // Alpha is averaged over the whole area, while the colours are divided by the summed alpha
      // weight. Dividing colours by the area as well would darken them wherever part of the area
      // is see-through.
      const double a = sum[3] / area;
      // With no alpha in the area the weight is zero, so the colour is set to 0 instead of
      // dividing zero by zero.
      auto channel = [&](double v) { return static_cast<unsigned char>(std::lround(a > 0 ? v / sum[3] : 0)); };
      out.Set(ox, oy,
              {channel(sum[0]), channel(sum[1]), channel(sum[2]), static_cast<unsigned char>(std::lround(a * 255))});
    }
  return out;
}

TEST(DownscaleArithmetic, EachOutputPixelAveragesTheAreaItCovers) {
  struct Case {
    const char* what;
    PixelBuffer in;
    int w, h;
    PixelBuffer out;
  };
  const Color32 see{0, 255, 0, 0};  // fully see-through, with a colour that must not show
  // Expected values are worked out by hand. For "alpha weighs the colours", red is 200 * 64 / 256
  // = 50, blue is 200 * 192 / 256 = 150, and alpha is the plain mean, 128. One opaque and one
  // clear pixel average to alpha 127.5, written as 128.
  const Case cases[] = {
      {"halves", Row({{0, 0, 0, 255}, {100, 50, 200, 255}, {10, 10, 10, 255}, {30, 30, 30, 255}}), 2, 1,
       Row({{50, 25, 100, 255}, {20, 20, 20, 255}})},
      {"thirds to halves: 2/3 and 1/3", Row({{0, 0, 0, 255}, {90, 90, 90, 255}, {180, 180, 180, 255}}), 2, 1,
       Row({{30, 30, 30, 255}, {150, 150, 150, 255}})},
      {"the same size keeps every pixel", Row({{1, 2, 3, 4}, {250, 251, 252, 253}}), 2, 1,
       Row({{1, 2, 3, 4}, {250, 251, 252, 253}})},
      {"see-through pixels lend no colour", Row({{255, 0, 0, 255}, see}), 1, 1, Row({{255, 0, 0, 128}})},
      {"all see-through", Row({see, see, see}), 1, 1, Row({{0, 0, 0, 0}})},
      {"alpha weighs the colours", Row({{200, 0, 0, 64}, {0, 0, 200, 192}}), 1, 1, Row({{50, 0, 150, 128}})},
      {"a column", PixelBuffer{1, 4, {{0, 0, 0, 255}, {40, 40, 40, 255}, {80, 80, 80, 255}, {120, 120, 120, 255}}}, 1,
       2, PixelBuffer{1, 2, {{20, 20, 20, 255}, {100, 100, 100, 255}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelBuffer got = c.in.Downscaled(c.w, c.h);
    // The sizes must agree before the loop below, which uses one index for both buffers.
    ASSERT_EQ(got.width, c.out.width);
    ASSERT_EQ(got.height, c.out.height);
    // One level of tolerance leaves room for rounding, as with the 127.5 above.
    for (std::size_t i = 0; i < got.pixels.size(); ++i) EXPECT_TRUE(Near(got.pixels[i], c.out.pixels[i], 1)) << i;
  }
}

TEST(DownscaleArithmetic, AnyRatioMatchesTheExactAverageAndKeepsPlainColours) {
  // A fixed seed gives the same noise on each run, so a failing index can be reproduced.
  std::mt19937 random(7);
  // Draws ints and casts afterwards, because the standard does not allow character types in this
  // distribution.
  std::uniform_int_distribution<int> byte(0, 255);
  for (const bool opaque : {true, false}) {
    // Both sides are prime, so apart from keeping a side or shrinking it to 1, no ratio is whole
    // and output edges cut through source pixels.
    PixelBuffer noise{97, 61, std::vector<Color32>(97u * 61u)};
    for (Color32& c : noise.pixels)
      c = {static_cast<unsigned char>(byte(random)), static_cast<unsigned char>(byte(random)),
           static_cast<unsigned char>(byte(random)), static_cast<unsigned char>(opaque ? 255 : byte(random))};
    struct Size {
      int w, h;
    };
    // Covers the unchanged size, about half, strong shrinking on one axis with almost none on the
    // other, and the whole picture in a single pixel.
    for (const Size s : {Size{97, 61}, Size{50, 31}, Size{13, 60}, Size{1, 1}, Size{96, 2}, Size{7, 5}}) {
      SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h) + (opaque ? " opaque" : " with alpha"));
      const PixelBuffer got = noise.Downscaled(s.w, s.h);
      const PixelBuffer want = ReferenceShrink(noise, s.w, s.h);
      ASSERT_EQ(got.pixels.size(), want.pixels.size());
      for (std::size_t i = 0; i < got.pixels.size(); ++i) {
        const Color32 a = got.pixels[i], b = want.pixels[i];
        EXPECT_TRUE(Near(a, b, 1)) << i;  // faint colours too: the sums keep colour times alpha whole
      }
    }
  }
  // A plain colour stays exactly itself at any ratio, see-through or not.
  for (const Color32 plain : {Color32{10, 200, 30, 255}, Color32{10, 200, 30, 77}}) {
    const PixelBuffer flat{37, 29, std::vector<Color32>(37u * 29u, plain)};
    // Compared exactly, unlike the noise: the weights must cancel out completely, even at alpha 77
    // and with ratios of 37/11 and 29/7.
    for (const Color32 c : flat.Downscaled(11, 7).pixels) EXPECT_EQ(c, plain);
  }
}

TEST_F(DownscaleTest, ImpossibleSizesGiveNothingAndSayWhy) {
  const PixelBuffer img{4, 4, std::vector<Color32>(16, Red)};
  // One side larger than the source, a zero side and a negative side. Each is refused with an
  // empty buffer.
  for (const auto& [w, ht] : {std::pair{5, 4}, std::pair{4, 0}, std::pair{-1, 2}})
    EXPECT_TRUE(img.Downscaled(w, ht).empty());
  EXPECT_TRUE(PixelBuffer{}.Downscaled(1, 1).empty());
  // Matches the message of the first refused size, 5 x 4. Here h is the fixture's log, which is
  // why the loop above calls its height ht.
  EXPECT_TRUE(LoggedPrefix(h, LogLevel::Error, "[Render] Cannot shrink a 4 x 4 image to 5 x 4"));
}

// A smooth picture (ramps and slow waves, no detail finer than a few output pixels), as a
// wallpaper is at the size it is drawn at; with `alpha`, a soft see-through ramp across it.
PixelBuffer SmoothPicture(int w, int h, bool alpha) {
  PixelBuffer img{w, h, std::vector<Color32>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
      const double wave = std::sin(2 * std::numbers::pi * 3 * u) * std::cos(2 * std::numbers::pi * 2 * v);
      // The ranges keep the casts from wrapping: red stays below 220, green below 230, and blue
      // within 28 to 228. The alpha ramp is 0 up to a seventh of the width and full from six
      // sevenths on, so clear, soft and opaque areas are all present.
      img.Set(x, y,
              {static_cast<unsigned char>(40 + 180 * u), static_cast<unsigned char>(30 + 200 * v),
               static_cast<unsigned char>(128 + 100 * wave),
               static_cast<unsigned char>(alpha ? 255 * std::clamp(1.4 * u - 0.2, 0.0, 1.0) : 255)});
    }
  return img;
}

// The texture drawn over the whole screen (see-through areas over black), read back.
PixelBuffer DrawWhole(const Texture& t) {
  Renderer::BeginFrame(Color::Black());
  // The quad has a fixed size, so callers must first set the screen to 120 x 160 for it to fill
  // the screen exactly.
  Renderer::DrawQuad({.texture = t, .blend = BlendMode::Alpha}, {0, 0, 120, 160});
  Renderer::EndFrame();
  return Renderer::ReadScreen();
}

TEST_F(DownscaleTest, APictureStoredWithinABoundDrawsLikeTheFullOneAndKeepsItsSizeAndUvs) {
  backend->SetScreenSize(120, 160);
  struct Case {
    const char* what;
    bool alpha;
    int boundW, boundH, storedW, storedH;
  };
  // The stored size keeps the picture's shape inside the bound. For 150 x 150 the height decides:
  // 150 / 640 of 480 is 112.5, stored as 113. For 200 x 170 it is 170 / 640 of 480 = 127.5, stored
  // as 128.
  const Case cases[] = {
      {"opaque (RGB file), a quarter: drawn one to one", false, 120, 160, 120, 160},
      {"opaque, a ratio that is no whole number; the wider side rounds up", false, 150, 150, 113, 150},
      {"see-through (RGBA file), a quarter", true, 120, 160, 120, 160},
      {"see-through, a ratio that is no whole number", true, 200, 170, 128, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelBuffer picture = SmoothPicture(480, 640, c.alpha);
    const std::string path = (TempDir() / (c.alpha ? "picture-rgba.png" : "picture-rgb.png")).string();
    if (c.alpha) {
      ASSERT_TRUE(picture.SavePng(path));
    } else {
      SaveRgb(picture, path);
    }
    // Two separate textures from one file, so that bounding one leaves the other at full size for
    // comparison.
    auto full = Texture::OpenPng(path);
    auto shrunk = Texture::OpenPng(path);
    ASSERT_TRUE(full && shrunk);
    // The bound has to come before the first draw, since a texture that is already decoded refuses
    // it.
    ASSERT_TRUE(shrunk->StoreWithin(c.boundW, c.boundH));
    EXPECT_EQ(shrunk->storedWidth(), c.storedW);
    EXPECT_EQ(shrunk->storedHeight(), c.storedH);
    EXPECT_EQ(shrunk->size(), (Vec2{480, 640}));  // the file's size, as before
    EXPECT_EQ(full->storedWidth(), 480);

    const PixelBuffer want = DrawWhole(*full);
    const PixelBuffer got = DrawWhole(*shrunk);
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    double total = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i) {
      EXPECT_TRUE(Near(got.pixels[i], want.pixels[i], 3)) << i % 120 << ", " << i / 120;
      // Sums the red and blue differences. The average checked below catches a slight shift of the
      // whole picture that the limit of 3 per pixel would let through.
      total += std::abs(got.pixels[i].r - want.pixels[i].r) + std::abs(got.pixels[i].b - want.pixels[i].b);
    }
    EXPECT_LT(total / static_cast<double>(got.pixels.size()), 1.0);  // on average within a level

    // Sprites are cut in the file's pixels and sample the same place of either texture.
    const Sprite a = Sprite::Create({.texture = *full, .rect = {48, 64, 240, 320}});
    const Sprite b = Sprite::Create({.texture = *shrunk, .rect = {48, 64, 240, 320}});
    EXPECT_EQ(a.outerUV(), b.outerUV());
    // 48 / 480, 64 / 640, 240 / 480 and 320 / 640. Dividing by the stored size instead would give
    // 48 / 120 = 0.4 in the first case.
    EXPECT_EQ(b.outerUV(), (Rect{0.1f, 0.1f, 0.5f, 0.5f}));
  }
}

TEST_F(DownscaleTest, DecodingAheadShrinksOnItsThreadToTheSamePixels) {
  backend->SetScreenSize(120, 160);
  const std::string path = (TempDir() / "ahead.png").string();
  SaveRgb(SmoothPicture(480, 640, false), path);
  auto now = Texture::OpenPng(path);
  auto ahead = Texture::OpenPng(path);
  ASSERT_TRUE(now && ahead);
  ASSERT_TRUE(now->StoreWithin(150, 150));
  ASSERT_TRUE(ahead->StoreWithin(150, 150));
  // Comes after StoreWithin, because the bound is fixed once decoding starts.
  ahead->DecodeAhead();
  EXPECT_FALSE(ahead->StoreWithin(480, 640));  // the decode has started with its bound
  // Exact equality, with no tolerance: decoding ahead must not change the result of the shrink.
  EXPECT_EQ(DrawWhole(*ahead).pixels, DrawWhole(*now).pixels);
  // Still the width from the 150 x 150 bound, so the refused call changed nothing.
  EXPECT_EQ(ahead->storedWidth(), 113);
}

TEST_F(DownscaleTest, AShrunkTextureRefusesWritesAndReadBackAndOnlyPicturesTakeABound) {
  const std::string path = (TempDir() / "bound.png").string();
  ASSERT_TRUE(SmoothPicture(40, 20, true).SavePng(path));
  auto shrunk = Texture::OpenPng(path, {.name = "picture"});
  // 40 x 20 within 10 x 10 is a quarter on both axes, hence the 10 x 5 checked next.
  ASSERT_TRUE(shrunk && shrunk->StoreWithin(10, 10));
  EXPECT_EQ(shrunk->storedWidth(), 10);
  EXPECT_EQ(shrunk->storedHeight(), 5);
  const std::vector<Color32> patch(4, Green);
  EXPECT_FALSE(shrunk->Upload(0, 0, 2, 2, patch));
  EXPECT_TRUE(
      h.Logged(LogLevel::Error, "[Render] Texture 'picture' is stored shrunk for drawing only; upload refused"));
  EXPECT_TRUE(shrunk->ReadPixels().empty());
  EXPECT_TRUE(h.Logged(LogLevel::Error,
                       "[Render] Texture 'picture' is stored shrunk for drawing only; its pixels cannot be read back"));
  EXPECT_NE(shrunk->NativeHandle(), 0u);  // it still draws

  // A bound the file already fits keeps every pixel, and the texture stays writable.
  auto fits = Texture::OpenPng(path);
  // The width equals the bound and the height is well below it, which shows that a bound does not
  // enlarge a picture.
  ASSERT_TRUE(fits && fits->StoreWithin(40, 100));
  EXPECT_EQ(fits->storedWidth(), 40);
  EXPECT_EQ(fits->storedHeight(), 20);
  EXPECT_TRUE(fits->Upload(0, 0, 2, 2, patch));
  // The far corner of the 2 x 2 patch, so the upload is known to have reached the texture.
  EXPECT_EQ(fits->ReadPixels().At(1, 1), Green);

  // Nothing else takes a bound: made from pixels, decoded already, released, a target's colour,
  // or a bound of nothing.
  auto decoded = Texture::OpenPng(path);
  ASSERT_TRUE(decoded);
  // Asking for the handle makes the texture decode, which puts it past the point where a bound is
  // accepted.
  EXPECT_NE(decoded->NativeHandle(), 0u);
  auto released = Texture::OpenPng(path);
  ASSERT_TRUE(released);
  released->Release();
  auto zero = Texture::OpenPng(path);
  ASSERT_TRUE(zero);
  Texture made = Solid(Red, 8, 8);
  RenderTarget target = RenderTarget::Create(8, 8);
  Texture targetColour = target.texture();
  for (Texture* t : {&made, &*decoded, &*released, &targetColour}) {
    EXPECT_FALSE(t->StoreWithin(2, 2));
    // A refusal must leave the stored size equal to the logical one, with no bound half applied.
    EXPECT_EQ(t->storedWidth(), t->width());
  }
  // One zero side is enough to refuse, even on a freshly opened picture that would accept a proper
  // bound.
  EXPECT_FALSE(zero->StoreWithin(0, 5));
  EXPECT_EQ(zero->storedWidth(), 40);
  // A default-constructed texture has no picture behind it, and the call returns false.
  EXPECT_FALSE(Texture{}.StoreWithin(2, 2));
  // The refused bound also left the pixels in place and readable, checked at the last corner of
  // the 8 x 8 texture.
  EXPECT_EQ(made.ReadPixels().At(7, 7), Red);
}

}  // namespace
}  // namespace platform::Testing
