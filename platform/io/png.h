// PNG decode and encode of 8-bit RGBA images.
//
// Row order: an PngImage's row 0 is the TOP row of the picture, as stored in the file. Engine
// textures put row 0 at the bottom; call FlipRows when moving between the two.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Pixels as R, G, B, A bytes, width * 4 bytes per row, rows top first, no padding.
struct PngImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba{};

  [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

struct PngDecodeOptions {
  int maxWidth = 8192;  // larger images are refused (nullopt and a warning)
  int maxHeight = 8192;
  bool bottomRowFirst = false;  // rows stored bottom first, as textures keep them
};

struct PngSize {
  int width = 0, height = 0;
  // Decoding only: the file has no alpha channel and no transparent colour (every alpha is 255).
  bool opaque = false;
};

// Decodes any PNG colour type and bit depth to RGBA8 (grey and palette expanded, transparency
// chunks become alpha, 16-bit channels keep their high byte). Broken, truncated or over-limit
// input gives nullopt and a "[Png]" warning. what names the source in that line.
[[nodiscard]] std::optional<PngImage> DecodePng(std::span<const std::uint8_t> bytes,
                                                const PngDecodeOptions& options = {},
                                                std::string_view what = "PNG data");
[[nodiscard]] std::optional<PngImage> LoadPng(const std::string& path, const PngDecodeOptions& options = {});

// Gives width * height * 4 writable bytes for the decoded pixels (null to give up). Called at
// most once, after the header passed the size limit.
using PngBuffer = std::function<std::uint8_t*(int width, int height)>;
// Decodes straight into the caller's memory (no intermediate copy); the size, or nullopt and a
// "[Png]" warning as DecodePng.
[[nodiscard]] std::optional<PngSize> DecodePngInto(std::span<const std::uint8_t> bytes, const PngBuffer& buffer,
                                                   const PngDecodeOptions& options = {},
                                                   std::string_view what = "PNG data");
[[nodiscard]] std::optional<PngSize> LoadPngInto(const std::string& path, const PngBuffer& buffer,
                                                 const PngDecodeOptions& options = {});

// Width and height from the header alone (no pixel decoding); nullopt when it is not a PNG.
[[nodiscard]] std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::optional<PngSize> ReadPngSize(const std::string& path);

// Encodes RGBA8 (row 0 at the top) as a PNG; nullopt and an error line when the image is malformed.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> EncodePng(const PngImage& image);
// Encodes and writes the file atomically (temporary file + rename).
[[nodiscard]] bool SavePng(const PngImage& image, const std::string& path);

// Reverses the row order in place (top-first <-> bottom-first).
void FlipRows(PngImage& image);

}  // namespace platform
