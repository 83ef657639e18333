#include "platform/io/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/io/detail/files.h"

namespace platform {
namespace {

// WARNING: libpng reports errors by longjmp back to the setjmp in the function that called it.
// The functions holding a setjmp keep no C++ objects with destructors on their own frame: every
// buffer lives in a state struct owned by the caller, and callbacks that libpng calls (which may
// call png_error and be jumped over) own nothing either.

constexpr std::size_t SignatureSize = 8;
// 1 GB of RGBA whatever the side limits say.
constexpr std::uint64_t MaxPixels = std::uint64_t{1} << 28;

struct PngMessage {
  char text[200] = "unknown error";
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* m = static_cast<PngMessage*>(png_get_error_ptr(png));
  std::snprintf(m->text, sizeof m->text, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {
  // Warnings (odd colour profiles, unknown chunks) do not stop decoding and are not worth a line.
}

struct DecodeState {
  std::span<const std::uint8_t> input;
  std::size_t position = 0;
  int maxWidth = 0, maxHeight = 0;
  bool bottomRowFirst = false;
  const PngBuffer* buffer = nullptr;  // gives the pixel memory once the size is known
  PngMessage message;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0, height = 0;
  bool overLimit = false;
  bool opaque = false;  // no alpha channel, no transparent colour
  bool noBuffer = false;

  ~DecodeState() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* s = static_cast<DecodeState*>(png_get_io_ptr(png));
  if (s->input.size() - s->position < length) png_error(png, "the data ends early (truncated file)");
  std::memcpy(out, s->input.data() + s->position, length);
  s->position += length;
}

// Runs libpng over s->input. False on any error, with the reason in s->message.
bool DecodeInto(DecodeState* s) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_read_fn(s->png, s, ReadFromMemory);
  png_set_user_limits(s->png, 0x7fffffffu, 0x7fffffffu);  // we check our own limit below, with a clear line
  png_read_info(s->png, s->info);

  s->width = png_get_image_width(s->png, s->info);
  s->height = png_get_image_height(s->png, s->info);
  // The pixel count in 64 bits too: limits a caller raised must not let width * height * 4 wrap.
  if (s->width > static_cast<png_uint_32>(s->maxWidth) || s->height > static_cast<png_uint_32>(s->maxHeight) ||
      std::uint64_t{s->width} * s->height > MaxPixels) {
    s->overLimit = true;
    return false;
  }

  const int colorType = png_get_color_type(s->png, s->info);
  const int bitDepth = png_get_bit_depth(s->png, s->info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(s->png);
  const bool transparentColour = png_get_valid(s->png, s->info, PNG_INFO_tRNS) != 0;
  s->opaque = (colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour;
  if (transparentColour) png_set_tRNS_to_alpha(s->png);
  if (bitDepth == 16) png_set_strip_16(s->png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s->png);
  png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);  // no effect when alpha is already there
  png_set_interlace_handling(s->png);
  png_read_update_info(s->png, s->info);
  if (png_get_rowbytes(s->png, s->info) != static_cast<std::size_t>(s->width) * 4) {
    png_error(s->png, "unexpected row layout after conversion");
  }

  // The buffers belong to the state or the caller; allocating finishes before libpng can jump
  // again. Rows go straight to their final place, so a bottom-first image needs no flip.
  std::uint8_t* pixels = (*s->buffer)(static_cast<int>(s->width), static_cast<int>(s->height));
  if (!pixels) {
    s->noBuffer = true;
    return false;
  }
  s->rows.resize(s->height);
  const std::size_t stride = static_cast<std::size_t>(s->width) * 4;
  for (png_uint_32 y = 0; y < s->height; ++y) {
    const png_uint_32 to = s->bottomRowFirst ? s->height - 1 - y : y;
    s->rows[y] = pixels + static_cast<std::size_t>(to) * stride;
  }
  png_read_image(s->png, s->rows.data());
  png_read_end(s->png, nullptr);
  return true;
}

struct EncodeState {
  const PngImage* image = nullptr;
  PngMessage message;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<std::uint8_t> output;
  std::vector<png_bytep> rows;
  bool outOfMemory = false;

  ~EncodeState() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* s = static_cast<EncodeState*>(png_get_io_ptr(png));
  try {
    s->output.insert(s->output.end(), data, data + length);
  } catch (...) { s->outOfMemory = true; }
  // Outside the catch block: jumping out of a handler would skip the exception's cleanup.
  if (s->outOfMemory) png_error(png, "out of memory");
}

void FlushMemory(png_structp) {}

bool EncodeInto(EncodeState* s) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_write_fn(s->png, s, WriteToMemory, FlushMemory);
  png_set_IHDR(s->png, s->info, static_cast<png_uint_32>(s->image->width), static_cast<png_uint_32>(s->image->height),
               8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Canvases are saved while a child waits: the "up" filter and a light zlib level encode a
  // 1242 x 2688 drawing about six times faster than libpng's adaptive default, for twice the bytes.
  png_set_filter(s->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(s->png, 3);
  png_write_info(s->png, s->info);
  png_write_image(s->png, s->rows.data());
  png_write_end(s->png, nullptr);
  return true;
}

}  // namespace

std::optional<PngSize> DecodePngInto(std::span<const std::uint8_t> bytes, const PngBuffer& buffer,
                                     const PngDecodeOptions& options, std::string_view what) {
  auto warn = [&](const std::string& why) {
    LogWarning("[Png] Cannot decode " + std::string(what) + ": " + why + ".");
    return std::nullopt;
  };
  if (bytes.size() < SignatureSize || png_sig_cmp(bytes.data(), 0, SignatureSize) != 0) {
    return warn("not a PNG (bad signature)");
  }
  DecodeState state;
  state.input = bytes;
  state.maxWidth = std::max(options.maxWidth, 0);
  state.maxHeight = std::max(options.maxHeight, 0);
  state.bottomRowFirst = options.bottomRowFirst;
  state.buffer = &buffer;
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.message, OnPngError, OnPngWarning);
  if (!state.png) return warn("libpng could not start");
  state.info = png_create_info_struct(state.png);
  if (!state.info) return warn("libpng could not start");
  if (!DecodeInto(&state)) {
    if (state.overLimit) {
      return warn(std::to_string(state.width) + " x " + std::to_string(state.height) + " is over the limit of " +
                  std::to_string(options.maxWidth) + " x " + std::to_string(options.maxHeight) + " (" +
                  std::to_string(MaxPixels) + " pixels at most)");
    }
    if (state.noBuffer) return warn("no memory for its pixels");
    return warn(state.message.text);
  }
  return PngSize{static_cast<int>(state.width), static_cast<int>(state.height), state.opaque};
}

std::optional<PngImage> DecodePng(std::span<const std::uint8_t> bytes, const PngDecodeOptions& options,
                                  std::string_view what) {
  PngImage image;
  const PngBuffer buffer = [&image](int width, int height) {
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return image.rgba.data();
  };
  auto size = DecodePngInto(bytes, buffer, options, what);
  if (!size) return std::nullopt;
  image.width = size->width;
  image.height = size->height;
  return image;
}

std::optional<PngImage> LoadPng(const std::string& path, const PngDecodeOptions& options) {
  FileError error;
  auto bytes = ReadFile(path, &error);
  if (!bytes) {
    LogWarning("[Png] Cannot read " + path + ": " + error.message);
    return std::nullopt;
  }
  return DecodePng(*bytes, options, path);
}

std::optional<PngSize> LoadPngInto(const std::string& path, const PngBuffer& buffer, const PngDecodeOptions& options) {
  FileError error;
  auto bytes = ReadFile(path, &error);
  if (!bytes) {
    LogWarning("[Png] Cannot read " + path + ": " + error.message);
    return std::nullopt;
  }
  return DecodePngInto(*bytes, buffer, options, path);
}

std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> bytes) {
  // Signature, then the IHDR chunk: length (4), "IHDR", width (4, big endian), height (4).
  if (bytes.size() < 24 || png_sig_cmp(bytes.data(), 0, SignatureSize) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
  };
  const std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return PngSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PngSize> ReadPngSize(const std::string& path) {
  auto header = ReadFileHead(path, 24);
  if (!header) return std::nullopt;
  return ReadPngSize(*header);
}

std::optional<std::vector<std::uint8_t>> EncodePng(const PngImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    LogError("[Png] Cannot encode a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
             " image with " + std::to_string(image.rgba.size()) + " bytes of pixels.");
    return std::nullopt;
  }
  EncodeState state;
  state.image = &image;
  state.rows.resize(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // libpng only reads the rows; the cast drops a const its C interface lacks.
    state.rows[y] = const_cast<png_bytep>(image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4);
  }
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.message, OnPngError, OnPngWarning);
  if (state.png) state.info = png_create_info_struct(state.png);
  if (!state.png || !state.info) {
    LogError("[Png] Cannot encode: libpng could not start.");
    return std::nullopt;
  }
  if (!EncodeInto(&state)) {
    LogError(std::string("[Png] Cannot encode: ") + state.message.text + ".");
    return std::nullopt;
  }
  return std::move(state.output);
}

bool SavePng(const PngImage& image, const std::string& path) {
  auto bytes = EncodePng(image);
  if (!bytes) return false;
  std::string error;
  if (!Detail::WriteFileAtomic(path, *bytes, &error)) {
    LogError("[Png] Cannot write " + path + ": " + error);
    return false;
  }
  return true;
}

void FlipRows(PngImage& image) {
  if (image.empty()) return;
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  if (image.rgba.size() < stride * static_cast<std::size_t>(image.height)) return;
  // Whole-row copies through one spare row run at memcpy speed; byte swaps do not.
  std::vector<std::uint8_t> spare(stride);
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = image.rgba.data() + static_cast<std::size_t>(top) * stride;
    std::uint8_t* b = image.rgba.data() + static_cast<std::size_t>(bottom) * stride;
    std::memcpy(spare.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, spare.data(), stride);
  }
}

}  // namespace platform
