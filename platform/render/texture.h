// Textures: RGBA8 images on the GPU, shared by handle. A picture whose every pixel is black, or
// every pixel white, keeps only its alpha there (one byte a pixel; see alphaOnlyWhenPlain).
//
// Row order: pixel rows are given and returned BOTTOM ROW FIRST (row 0 is the bottom of the
// image, as GL stores it). PNG files are top row first; the PNG helpers flip for you.
//
// A Texture is a reference-counted handle: copies share one GPU texture, and the texture lives
// while any handle (a sprite, a material, a draw command) holds it, so unloading a resource
// while a sprite still shows it is safe. Release() frees the GPU memory at once for every
// handle; a released texture draws as nothing and reads back empty.
//
// Textures may be created before a GL context exists (resource loading in tests): the pixels
// are kept on the CPU and uploaded at first use. Once uploaded, no CPU copy is kept: ReadPixels
// reads the GPU texture back.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// An RGBA8 image in memory, row 0 at the bottom.
struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<Color32> pixels{};  // width * height, bottom row first

  [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the bottom. Asserts in range.
  [[nodiscard]] Color32 At(int x, int y) const;
  void Set(int x, int y, Color32 c);
  // The same image with rows reversed (bottom-first <-> top-first).
  [[nodiscard]] PixelBuffer FlippedRows() const;
  // The image shrunk to width x height (each at most the image's) by an area filter: each output
  // pixel averages the source area it covers, colours weighed by alpha. Empty (and an error line)
  // for a size it cannot shrink to.
  [[nodiscard]] PixelBuffer Downscaled(int width, int height) const;

  // PNG files (top row first on disk). Load logs "[Render] ..." and returns nullopt on failure;
  // Save logs and returns false.
  [[nodiscard]] static std::optional<PixelBuffer> LoadPng(const std::string& path);
  [[nodiscard]] bool SavePng(const std::string& path) const;
};

struct TextureOptions {
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
  bool mipmaps = false;
  std::string name{};
  // Pixels that all have one colour, black or white, and differ only in alpha (line art, a glyph
  // page) are then kept one byte a pixel on the GPU; they draw and read back the same. Always on
  // for pictures from PNG files. A texture made from pixels asks for it only when its uploads
  // keep that colour: an Upload of another colour makes it four bytes a pixel again, at the cost
  // of a read-back and a new upload.
  bool alphaOnlyWhenPlain = false;
};

namespace Detail {
struct TextureData;
}

// The largest side a texture (and so a render target) may have: what every GL ES 3 device of
// the last decade supports, and 1 GB of pixels at most.
inline constexpr int MaxTextureSize = 16384;

class Texture {
 public:
  // An empty handle: draws as plain white in draw commands, like an untextured graphic.
  Texture() = default;

  // RGBA8 texture of width x height from pixels (bottom row first, width * height entries);
  // empty pixels give a transparent texture. Sizes must be positive; a side over MaxTextureSize
  // gives an empty handle and an error line.
  [[nodiscard]] static Texture Create(int width, int height, std::span<const Color32> pixels,
                                      const TextureOptions& options = {});
  [[nodiscard]] static Texture Create(const PixelBuffer& image, const TextureOptions& options = {});
  // Takes the image's pixels over without a copy; the CPU copy goes once they are on the GPU.
  [[nodiscard]] static Texture Create(PixelBuffer&& image, const TextureOptions& options = {});
  // Decodes a PNG file straight into the texture's pixels; logs "[Render] ..." and returns nullopt
  // when it cannot be read.
  [[nodiscard]] static std::optional<Texture> LoadPng(const std::string& path, const TextureOptions& options = {});
  // Reads only the PNG's header now (the size) and decodes the pixels at first use: the first
  // draw, read-back or upload. Art a screen does not show yet then costs neither time nor memory.
  // Logs "[Render] ..." and returns nullopt when the header cannot be read; a file that fails to
  // decode later is logged then and the texture draws as nothing.
  [[nodiscard]] static std::optional<Texture> OpenPng(const std::string& path, const TextureOptions& options = {});
  // Starts decoding a texture opened with OpenPng on a worker thread, for a screen about to show
  // it: its first use then finds the pixels ready, or waits for the rest. Nothing for any other
  // texture, nor when a decode already started.
  void DecodeAhead() const;
  // For a read-only picture opened with OpenPng and not decoded yet (nor decoding ahead): its
  // pixels are stored shrunk (an area filter, on the decoding thread) to fit maxWidth x
  // maxHeight, keeping the file's shape, while width(), height(), sprites and UVs stay the file's.
  // A bound the file already fits leaves the pixels as they are. Drawing only: a texture stored
  // shrunk refuses Upload and ReadPixels with an error line. False, and nothing changed, for any
  // other texture.
  [[nodiscard]] bool StoreWithin(int maxWidth, int maxHeight);
  // The size the pixels are kept at on the GPU: width() x height() unless StoreWithin shrank them.
  [[nodiscard]] int storedWidth() const;
  [[nodiscard]] int storedHeight() const;
  // The shared 1x1 white texture.
  [[nodiscard]] static Texture White();

  // Replaces the pixels of the rectangle (x, y from the bottom left, in pixels; rows bottom first).
  // Returns false (with a log line) when the rectangle leaves the texture or the data is short,
  // or the texture is stored shrunk (StoreWithin).
  [[nodiscard]] bool Upload(int x, int y, int width, int height, std::span<const Color32> pixels);

  void SetFilter(FilterMode filter);
  void SetWrap(WrapMode wrap);
  void SetName(std::string name);
  [[nodiscard]] FilterMode filter() const;
  [[nodiscard]] WrapMode wrap() const;
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;
  [[nodiscard]] Vec2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }

  // The current pixels (bottom row first); empty when released or empty, and empty with an error
  // line when stored shrunk (StoreWithin). Needs no GL context for textures not uploaded yet.
  [[nodiscard]] PixelBuffer ReadPixels() const;

  // False while a texture opened with OpenPng waits for its first use.
  [[nodiscard]] bool decoded() const;

  // Frees the GPU texture now for every handle. Idempotent.
  void Release();
  [[nodiscard]] bool released() const;

  // True for a handle that refers to a texture (released or not).
  [[nodiscard]] explicit operator bool() const { return data_ != nullptr; }
  // Same texture (not same pixels).
  [[nodiscard]] bool operator==(const Texture& o) const { return data_ == o.data_; }
  // Handles alive on this texture (for tests of lifetime).
  [[nodiscard]] long useCount() const { return data_.use_count(); }

  // Renderer use: the GL name, uploading pending pixels first; 0 when released or no context.
  [[nodiscard]] unsigned NativeHandle() const;
  [[nodiscard]] const Detail::TextureData* data() const { return data_.get(); }

 private:
  friend class RenderTarget;
  explicit Texture(std::shared_ptr<Detail::TextureData> d) : data_(std::move(d)) {}
  std::shared_ptr<Detail::TextureData> data_;
};

}  // namespace platform
