/*
 * Exercises the PNG functions from both sides. Inputs built directly with libpng check that
 * decoding gives 8-bit RGBA whatever the source layout, while images passed through the encoder
 * check that pixels survive a round trip in memory and on disk. Sample and expected-colour
 * functions travel together in one case record, so the writer and the comparison loop work from
 * the same pixel coordinates. The remaining tests cover row order, size limits, paths that are not
 * regular files, damaged bytes and malformed images, and most of them also match the log line that
 * goes with a refusal.
 */
#include "platform/io/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <array>
#include <functional>

#include "io_test_support.h"

namespace platform {
namespace {

using IoTesting::LogCapture;
using IoTesting::TempFolder;
using Rgba = std::array<std::uint8_t, 4>;

// A PNG written straight with libpng, so every colour type and bit depth can be produced.
struct RawPng {
  // Cases are built with designated initializers, which must follow declaration order, so moving a
  // field here stops the cases below from compiling.
  std::string what{};
  // The R, G, B and A helpers number pixels as y * 4 + x, so they fit this default size. A case
  // with another size needs formulas of its own, as the interlaced one has.
  int width = 4, height = 3;
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  int bitDepth = 8;
  bool interlace = false;
  std::vector<png_color> palette{};
  // May be shorter than the palette: PNG treats the entries without an alpha value as opaque.
  std::vector<png_byte> paletteAlpha{};                     // tRNS for palettes
  std::optional<png_color_16> colorKey{};                   // tRNS for grey or RGB
  // Must return as many values as colorType has channels, each within bitDepth. Below 8 bits
  // nothing is masked, so a value too large would spill into the neighbouring pixel's bits.
  std::function<std::vector<int>(int x, int y)> samples{};  // channel samples (or palette index) of a pixel
  std::function<Rgba(int x, int y)> expected{};
};

// libpng hands over the encoded stream piece by piece, so each call adds to the end of the vector
// registered as the io pointer.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Packs samples MSB first (bit depths below 8), as bytes, or as big-endian 16-bit values.
// NOTE: no setjmp here: libpng aborts the test on an error, which is what a broken helper deserves.
std::vector<std::uint8_t> WriteRawPng(const RawPng& spec) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToVector, nullptr);
  // The header comes first because libpng checks the palette and transparency set afterwards
  // against the colour type. All of them must be in place before png_write_info, which writes the
  // chunks that precede the pixels.
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
               spec.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.paletteAlpha.empty()) {
    png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
  }
  if (spec.colorKey) {
    png_color_16 key = *spec.colorKey;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);

  // Rounded up to whole bytes: 4 pixels of 1 bit take 1 byte, 4 pixels of 4 bits take 2, and 4
  // pixels of 16-bit RGBA take 32.
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  // The zero fill matters below 8 bits, where samples are ORed into place, and it leaves any
  // padding bits at the end of a row clear.
  std::vector<std::vector<std::uint8_t>> rows(spec.height, std::vector<std::uint8_t>(rowBytes, 0));
  for (int y = 0; y < spec.height; ++y) {
    // Position in bits from the start of the row, counted across channels as well as pixels; bit /
    // 8 is the byte being filled.
    std::size_t bit = 0;
    for (int x = 0; x < spec.width; ++x) {
      for (int s : spec.samples(x, y)) {
        if (spec.bitDepth < 8) {
          // The first sample goes into the highest bits. At depth 4, samples 4 and 5 are shifted
          // by 4 and by 0, giving the byte 0x45.
          rows[y][bit / 8] |= static_cast<std::uint8_t>(s << (8 - spec.bitDepth - bit % 8));
          bit += spec.bitDepth;
        } else if (spec.bitDepth == 8) {
          rows[y][bit / 8] = static_cast<std::uint8_t>(s);
          bit += 8;
        } else {
          rows[y][bit / 8] = static_cast<std::uint8_t>(s >> 8);
          rows[y][bit / 8 + 1] = static_cast<std::uint8_t>(s & 0xFF);
          bit += 16;
        }
      }
    }
  }
  std::vector<png_bytep> pointers;
  pointers.reserve(rows.size());
  for (auto& r : rows) pointers.push_back(r.data());
  // Takes full-size rows and runs all seven Adam7 passes itself when interlacing is on, so the
  // packing above needs no interlaced variant.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Test gradients for the 4 x 3 default, where y * 4 + x runs from 0 to 11. R climbs from 0 to 220,
// G falls from 250 to 107 and A climbs from 3 to 234, all within a byte without wrapping; B wraps,
// for example 7 * 37 = 259 becomes 3. The different slopes make swapped channels or shifted pixels
// show up.
std::uint8_t R(int x, int y) { return static_cast<std::uint8_t>((y * 4 + x) * 20); }
std::uint8_t G(int x, int y) { return static_cast<std::uint8_t>(250 - (y * 4 + x) * 13); }
std::uint8_t B(int x, int y) { return static_cast<std::uint8_t>((y * 4 + x) * 37 % 256); }
std::uint8_t A(int x, int y) { return static_cast<std::uint8_t>((y * 4 + x) * 21 + 3); }

// Assumes tightly packed rows of 4 bytes per pixel and checks no bounds, so callers confirm the
// size first or use coordinates known to exist. The cast makes the whole index computation run in
// size_t.
Rgba PixelAt(const PngImage& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

// Pairs each source format with the RGBA result the decoder must give. Formats without alpha
// expect 255, grey is copied to all three colour channels, and low depths are stretched to the
// full 0 to 255 range.
std::vector<RawPng> ColourTypeCases() {
  const std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  // The palette as decoded with the alpha list {0, 128}: the first two entries take those values
  // and the last two, which have none, become 255. The lambdas capture this table by value because
  // the cases outlive this function.
  const Rgba paletteRgba[4] = {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  std::vector<RawPng> cases;
  cases.push_back({.what = "RGBA 8",
                   .samples =
                       [](int x, int y) {
                         return std::vector<int>{R(x, y), G(x, y), B(x, y), A(x, y)};
                       },
                   .expected =
                       [](int x, int y) {
                         return Rgba{R(x, y), G(x, y), B(x, y), A(x, y)};
                       }});
  cases.push_back({.what = "RGB 8",
                   .colorType = PNG_COLOR_TYPE_RGB,
                   .samples =
                       [](int x, int y) {
                         return std::vector<int>{R(x, y), G(x, y), B(x, y)};
                       },
                   .expected =
                       [](int x, int y) {
                         return Rgba{R(x, y), G(x, y), B(x, y), 255};
                       }});
  cases.push_back({.what = "grey 8",
                   .colorType = PNG_COLOR_TYPE_GRAY,
                   .samples = [](int x, int y) { return std::vector<int>{R(x, y)}; },
                   .expected =
                       [](int x, int y) {
                         return Rgba{R(x, y), R(x, y), R(x, y), 255};
                       }});
  cases.push_back({.what = "grey + alpha 8",
                   .colorType = PNG_COLOR_TYPE_GRAY_ALPHA,
                   .samples =
                       [](int x, int y) {
                         return std::vector<int>{R(x, y), A(x, y)};
                       },
                   .expected =
                       [](int x, int y) {
                         return Rgba{R(x, y), R(x, y), R(x, y), A(x, y)};
                       }});
  cases.push_back({.what = "grey 1",
                   .colorType = PNG_COLOR_TYPE_GRAY,
                   .bitDepth = 1,
                   .samples = [](int x, int y) { return std::vector<int>{(x + y) % 2}; },
                   .expected =
                       [](int x, int y) {
                         // The single bit is stretched to the whole range, so 1 becomes 255 rather
                         // than staying 1.
                         const std::uint8_t v = (x + y) % 2 ? 255 : 0;
                         return Rgba{v, v, v, 255};
                       }});
  cases.push_back({.what = "grey 4",
                   .colorType = PNG_COLOR_TYPE_GRAY,
                   .bitDepth = 4,
                   .samples = [](int x, int y) { return std::vector<int>{(y * 4 + x) % 16}; },
                   .expected =
                       [](int x, int y) {
                         // Multiplying by 17 maps 0..15 exactly onto 0..255, since 15 * 17 = 255;
                         // sample 5 becomes 85.
                         const auto v = static_cast<std::uint8_t>((y * 4 + x) % 16 * 17);
                         return Rgba{v, v, v, 255};
                       }});
  cases.push_back({.what = "grey 16",
                   .colorType = PNG_COLOR_TYPE_GRAY,
                   .bitDepth = 16,
                   .samples = [](int x, int y) { return std::vector<int>{R(x, y) << 8 | 0x5A}; },
                   .expected =
                       [](int x, int y) {
                         return Rgba{R(x, y), R(x, y), R(x, y), 255};
                       }});
  cases.push_back({.what = "palette 8 with alpha",
                   .colorType = PNG_COLOR_TYPE_PALETTE,
                   .palette = palette,
                   .paletteAlpha = {0, 128},
                   .samples = [](int x, int y) { return std::vector<int>{(y * 4 + x) % 4}; },
                   .expected = [paletteRgba](int x, int y) { return paletteRgba[(y * 4 + x) % 4]; }});
  cases.push_back({.what = "palette 2 opaque",
                   .colorType = PNG_COLOR_TYPE_PALETTE,
                   .bitDepth = 2,
                   .palette = palette,
                   .samples = [](int x, int y) { return std::vector<int>{(x + 2 * y) % 4}; },
                   .expected =
                       [paletteRgba](int x, int y) {
                         Rgba c = paletteRgba[(x + 2 * y) % 4];
                         // This case writes no tRNS chunk, so the alphas 0 and 128 in the shared
                         // table do not apply.
                         c[3] = 255;
                         return c;
                       }});
  cases.push_back({.what = "RGB 16",
                   .colorType = PNG_COLOR_TYPE_RGB,
                   .bitDepth = 16,
                   .samples =
                       [](int x, int y) {
                         // The low bytes tell truncation from rounding. At pixel (3, 2) G is 107,
                         // so the sample is 0x6BFF = 27647; rounding 27647 / 257 would give 108,
                         // but the expected value is the plain high byte, 107.
                         return std::vector<int>{R(x, y) << 8 | 0x12, G(x, y) << 8 | 0xFF, B(x, y) << 8};
                       },
                   .expected =
                       [](int x, int y) {
                         return Rgba{R(x, y), G(x, y), B(x, y), 255};
                       }});
  cases.push_back(
      {.what = "RGBA 16",
       .bitDepth = 16,
       .samples =
           [](int x, int y) {
             return std::vector<int>{R(x, y) << 8 | 0x80, G(x, y) << 8 | 0x7F, B(x, y) << 8 | 1, A(x, y) << 8 | 0xFE};
           },
       .expected =
           [](int x, int y) {
             return Rgba{R(x, y), G(x, y), B(x, y), A(x, y)};
           }});
  cases.push_back({.what = "RGB 8 with a colour key",
                   .colorType = PNG_COLOR_TYPE_RGB,
                   .colorKey = png_color_16{0, 10, 20, 30, 0},
                   .samples =
                       [](int x, int y) {
                         // Column 0 holds exactly the key colour. No other pixel can match it by
                         // accident, because R gives multiples of 20 and the key's red is 10.
                         return x == 0 ? std::vector<int>{10, 20, 30} : std::vector<int>{R(x, y), G(x, y), B(x, y)};
                       },
                   .expected =
                       [](int x, int y) {
                         // A keyed pixel keeps its colour and only its alpha drops to 0.
                         return x == 0 ? Rgba{10, 20, 30, 0} : Rgba{R(x, y), G(x, y), B(x, y), 255};
                       }});
  // 11 x 9 is larger than Adam7's 8 x 8 tile in both directions, so the passes also have to handle
  // partial tiles at the right and bottom edges. The formulas stay within a byte: x * 23 reaches
  // 230 and y * 28 reaches 224.
  cases.push_back({.what = "RGBA 8 interlaced",
                   .width = 11,
                   .height = 9,
                   .interlace = true,
                   .samples =
                       [](int x, int y) {
                         return std::vector<int>{x * 23, y * 28, (x * y) % 256, 255 - x - y};
                       },
                   .expected =
                       [](int x, int y) {
                         return Rgba{static_cast<std::uint8_t>(x * 23), static_cast<std::uint8_t>(y * 28),
                                     static_cast<std::uint8_t>((x * y) % 256), static_cast<std::uint8_t>(255 - x - y)};
                       }});
  return cases;
}

TEST(Png, DecodesEveryColourTypeToRgba8) {
  for (const RawPng& c : ColourTypeCases()) {
    SCOPED_TRACE(c.what);
    const auto bytes = WriteRawPng(c);
    auto image = DecodePng(bytes);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, c.width);
    ASSERT_EQ(image->height, c.height);
    // Stops the test on a wrong buffer size, since PixelAt would otherwise read past the end.
    ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        ASSERT_EQ(PixelAt(*image, x, y), c.expected(x, y)) << "pixel " << x << ", " << y;
      }
    }
  }
}

// Builds a pattern that differs along x and y, with values wrapping at a byte: x = 7 gives 280,
// stored as 24. Pixels on the diagonal have alpha 0 but mostly keep a colour, so a round trip that
// dropped the colour of transparent pixels would fail.
PngImage TestImage(int width, int height) {
  PngImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.rgba.insert(image.rgba.end(),
                        {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
                         static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(x == y ? 0 : 200 + x)});
    }
  }
  return image;
}

TEST(Png, EncodeThenDecodeGivesTheSamePixels) {
  // The sizes include a single pixel and both a wide and a tall image, so exchanged width and
  // height cannot pass unnoticed.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {5, 3}, {3, 5}, {64, 17}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const PngImage original = TestImage(w, h);
    auto bytes = EncodePng(original);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(ReadPngSize(*bytes).value().width, w);
    EXPECT_EQ(ReadPngSize(*bytes).value().height, h);
    auto decoded = DecodePng(*bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, w);
    EXPECT_EQ(decoded->height, h);
    EXPECT_EQ(decoded->rgba, original.rgba);
  }
}

TEST(Png, SaveAndLoadFiles) {
  TempFolder temp;
  const std::string path = (temp / "casa.png").string();
  const PngImage original = TestImage(7, 4);
  ASSERT_TRUE(SavePng(original, path));
  auto loaded = LoadPng(path);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->rgba, original.rgba);
  EXPECT_EQ(ReadPngSize(path).value().width, 7);
  EXPECT_EQ(ReadPngSize(path).value().height, 4);

  LogCapture log;
  EXPECT_FALSE(LoadPng((temp / "missing.png").string()).has_value());
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Png]", "missing.png", "No such file or directory"})) << log.All();
  EXPECT_FALSE(ReadPngSize((temp / "missing.png").string()).has_value());
  // Saving does not create the missing folder. The failure is logged as an error, whereas a file
  // that cannot be loaded is only a warning.
  EXPECT_FALSE(SavePng(original, (temp / "no-folder" / "x.png").string()));
  EXPECT_TRUE(log.Has(LogLevel::Error, {"[Png] Cannot write", "No such file or directory"})) << log.All();
}

TEST(Png, RowZeroIsTheTopRowAndFlipRowsTurnsIt) {
  // Row 0 red, row 1 green, row 2 blue in the file.
  RawPng spec{.what = "stripes", .width = 2, .height = 3, .colorType = PNG_COLOR_TYPE_RGB, .samples = [](int, int y) {
                return std::vector<int>{y == 0 ? 255 : 0, y == 1 ? 255 : 0, y == 2 ? 255 : 0};
              }};
  auto image = DecodePng(WriteRawPng(spec));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(PixelAt(*image, 1, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*image, 1, 2), (Rgba{0, 0, 255, 255}));

  // A copy, because FlipRows changes the image in place.
  const PngImage fileOrder = *image;
  FlipRows(*image);
  EXPECT_EQ(PixelAt(*image, 0, 0), (Rgba{0, 0, 255, 255}));
  // With three rows the middle one has no partner and must stay where it is.
  EXPECT_EQ(PixelAt(*image, 0, 1), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(*image, 0, 2), (Rgba{255, 0, 0, 255}));
  FlipRows(*image);
  EXPECT_EQ(image->rgba, fileOrder.rgba);

  // An even height has no middle row, so the two inner rows must trade places: 0 with 3 and 1 with
  // 2. A loop that stopped one pair early would leave rows 1 and 2 as they were.
  PngImage even = TestImage(3, 4);
  const PngImage evenBefore = even;
  FlipRows(even);
  EXPECT_EQ(PixelAt(even, 2, 0), PixelAt(evenBefore, 2, 3));
  EXPECT_EQ(PixelAt(even, 1, 1), PixelAt(evenBefore, 1, 2));
}

TEST(Png, DecodeRefusesImagesOverTheLimit) {
  struct Case {
    int width, height;
    PngDecodeOptions options;
    bool decodes;
  };
  // The limits are inclusive and apply to each side separately: 20 x 10 passes at 20 x 10 but
  // fails at 19 x 100 for its width alone. Zero is a real limit that refuses the image, not a way
  // to switch the check off. The rows with empty options pin the default at 8192 per side.
  const std::vector<Case> cases = {
      {20, 10, {.maxWidth = 20, .maxHeight = 10}, true},
      {20, 10, {.maxWidth = 19, .maxHeight = 100}, false},
      {20, 10, {.maxWidth = 100, .maxHeight = 9}, false},
      {20, 10, {.maxWidth = 0, .maxHeight = 0}, false},
      {8192, 1, {}, true},
      {8193, 1, {}, false},
      {1, 8193, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " against " +
                 std::to_string(c.options.maxWidth) + " x " + std::to_string(c.options.maxHeight));
    auto bytes =
        EncodePng(PngImage{c.width, c.height, std::vector<std::uint8_t>(std::size_t(c.width) * c.height * 4, 7)});
    // Encoding has to accept even the 8193-pixel sides, so that a refusal below comes from the
    // decoder.
    ASSERT_TRUE(bytes.has_value());
    LogCapture log;
    auto image = DecodePng(*bytes, c.options, "test.png");
    EXPECT_EQ(image.has_value(), c.decodes);
    if (!c.decodes) {
      EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Png] Cannot decode test.png", "over the limit"})) << log.All();
    }
  }
}

// Limits a caller raised do not let width x height x 4 grow past what can be held: a header of
// 70,000 x 70,000 (19.6 GB of pixels) is refused before anything is allocated.
TEST(Png, AHugeHeaderIsRefusedWhateverTheSideLimits) {
  auto bytes = EncodePng(PngImage{2, 2, std::vector<std::uint8_t>(16, 9)}).value();
  // Overwrites four bytes in big-endian order, as PNG stores its integers.
  auto be32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  // The 8-byte signature, the chunk length and the chunk type take 16 bytes, so the width sits at
  // 16, the height at 20 and the header's checksum at 29.
  be32(16, 70000);
  be32(20, 70000);
  // The checksum covers the 4-byte chunk type and 13 bytes of header data, 17 bytes from offset
  // 12. Without a matching value the header could be rejected as corrupt before its size is
  // considered.
  be32(29, static_cast<std::uint32_t>(::crc32(::crc32(0, nullptr, 0), bytes.data() + 12, 17)));
  LogCapture log;
  // Both sides are below 100000, so only the cap on total pixels can refuse this: 4,900,000,000
  // against 268,435,456, which at 4 bytes each is 1 GiB.
  EXPECT_FALSE(DecodePng(bytes, {.maxWidth = 100000, .maxHeight = 100000}, "enorme.png"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Png] Cannot decode enorme.png", "70000 x 70000 is over the limit",
                                          "268435456 pixels at most"}))
      << log.All();
}

// A FIFO or a folder at a picture's path: refused with the reason, never waited on.
TEST(Png, AFifoOrFolderIsNoPicture) {
  TempFolder temp;
  const std::string fifo = (temp / "tubo.png").string();
  // Nothing ever opens the writing end, so a plain blocking open would hang the test instead of
  // failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(temp / "carpeta.png");
  LogCapture log;
  EXPECT_FALSE(LoadPng(fifo));
  EXPECT_FALSE(ReadPngSize(fifo));
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Png] Cannot read", fifo, "not a regular file (a FIFO)"})) << log.All();
  EXPECT_FALSE(LoadPng((temp / "carpeta.png").string()));
  EXPECT_FALSE(ReadPngSize((temp / "carpeta.png").string()));
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Png] Cannot read", "carpeta.png", "Is a directory"})) << log.All();
}

TEST(Png, BrokenInputGivesNothingAndAWarning) {
  PngImage noisy{16, 16, {}};
  for (int i = 0; i < 16 * 16 * 4; ++i) noisy.rgba.push_back(static_cast<std::uint8_t>(i * 7919 % 251));
  const auto good = EncodePng(noisy).value();
  // Shows that the undamaged bytes decode, so the failures below come from the damage alone.
  ASSERT_TRUE(DecodePng(good).has_value());

  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
  // The cuts fall at telling places: empty input, inside and right after the signature, before the
  // header's data, and after the complete header chunk at 33. Dropping 12 bytes removes exactly
  // the closing IEND chunk, and dropping 1 leaves its checksum incomplete; both must fail although
  // the pixel data is all there.
  for (std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{8}, std::size_t{16}, std::size_t{33},
                          std::size_t{45}, good.size() / 2, good.size() - 12, good.size() - 1}) {
    cases.emplace_back("cut at " + std::to_string(cut), std::vector<std::uint8_t>(good.begin(), good.begin() + cut));
  }
  auto flipped = good;
  flipped[good.size() / 2] ^= 0xFF;  // inside the pixel data: its checksum fails
  cases.emplace_back("a flipped byte", flipped);
  auto badHeader = good;
  badHeader[16] = 0x80;  // width over 2^31, which the format forbids
  cases.emplace_back("an impossible width", badHeader);
  const std::string text = "this is not a picture at all";
  cases.emplace_back("text", std::vector<std::uint8_t>(text.begin(), text.end()));

  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    LogCapture log;
    EXPECT_FALSE(DecodePng(bytes, {}, "broken.png").has_value());
    // Only the common prefix is matched, because the reason after it depends on the kind of
    // damage.
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Png] Cannot decode broken.png: "})) << log.All();
  }
}

TEST(Png, EncodeRefusesMalformedImages) {
  // An image with no pixels, a buffer of 15 bytes where 2 x 2 x 4 = 16 are needed, and a negative
  // width, which would turn into a huge number if converted to an unsigned size unchecked.
  const std::vector<PngImage> cases = {
      {0, 0, {}},
      {2, 2, std::vector<std::uint8_t>(15)},
      {-1, 4, {}},
  };
  for (const PngImage& image : cases) {
    LogCapture log;
    EXPECT_FALSE(EncodePng(image).has_value());
    EXPECT_TRUE(log.Has(LogLevel::Error, {"[Png] Cannot encode"})) << log.All();
  }
}

}  // namespace
}  // namespace platform
