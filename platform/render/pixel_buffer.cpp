// PixelBuffer and its PNG files (libpng's simplified API; rows flipped by a negative stride).
#include <png.h>

#include <cstring>

#include "platform/core/log.h"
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

std::optional<PixelBuffer> PixelBuffer::LoadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    LogError("[Render] Cannot read PNG " + path + ": " + image.message);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  PixelBuffer out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  // A negative stride writes the file's top row last, so row 0 of the buffer is the bottom.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), stride, nullptr)) {
    LogError("[Render] Cannot decode PNG " + path + ": " + image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

bool PixelBuffer::SavePng(const std::string& path) const {
  if (empty() || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    LogError("[Render] Cannot write PNG " + path + ": the image is empty");
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), stride, nullptr)) {
    LogError("[Render] Cannot write PNG " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace platform
