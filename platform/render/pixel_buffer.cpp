// PixelBuffer and its PNG files.
#include <cstring>

#include "platform/core/log.h"
#include "platform/io/png.h"
#include "platform/render/texture.h"

namespace platform {

Color32 PixelBuffer::At(int x, int y) const {
  PLATFORM_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "PixelBuffer::At out of range");
  return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

void PixelBuffer::Set(int x, int y, Color32 c) {
  PLATFORM_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "PixelBuffer::Set out of range");
  pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = c;
}

PixelBuffer PixelBuffer::FlippedRows() const {
  PixelBuffer out{width, height, std::vector<Color32>(pixels.size())};
  const auto w = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y)
    std::memcpy(&out.pixels[static_cast<std::size_t>(height - 1 - y) * w], &pixels[static_cast<std::size_t>(y) * w],
                w * sizeof(Color32));
  return out;
}

// PNG files go through the I/O module's codec (size limit, atomic writes); only the row order
// differs: files are top row first, pixel buffers bottom row first.
std::optional<PixelBuffer> PixelBuffer::LoadPng(const std::string& path) {
  // libpng writes each row straight to its bottom-first place in the buffer: one copy of the image.
  PixelBuffer out;
  const PngBuffer buffer = [&out](int width, int height) {
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return reinterpret_cast<std::uint8_t*>(out.pixels.data());
  };
  auto size = platform::LoadPngInto(path, buffer, {.bottomRowFirst = true});
  if (!size) {
    LogError("[Render] Cannot read PNG " + path);
    return std::nullopt;
  }
  out.width = size->width;
  out.height = size->height;
  return out;
}

bool PixelBuffer::SavePng(const std::string& path) const {
  if (empty() || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    LogError("[Render] Cannot write PNG " + path + ": the image is empty");
    return false;
  }
  PngImage image{width, height, std::vector<std::uint8_t>(pixels.size() * 4)};
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&image.rgba[static_cast<std::size_t>(height - 1 - y) * row],
                &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)], row);
  if (!platform::SavePng(image, path)) {
    LogError("[Render] Cannot write PNG " + path);
    return false;
  }
  return true;
}

}  // namespace platform
