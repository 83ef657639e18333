// PNG files without an alpha channel, for tests of opaque pictures.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace platform::Testing {

// Writes the image (bottom row first) as an RGB file, its alpha dropped.
inline void SaveRgb(const PixelBuffer& img, const std::string& path) {
  std::vector<std::uint8_t> rgb;
  for (int y = img.height - 1; y >= 0; --y)
    for (int x = 0; x < img.width; ++x) {
      const Color32 c = img.At(x, y);
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  png_image out;
  std::memset(&out, 0, sizeof out);
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(img.width);
  out.height = static_cast<png_uint_32>(img.height);
  out.format = PNG_FORMAT_RGB;
  EXPECT_TRUE(png_image_write_to_file(&out, path.c_str(), 0, rgb.data(), 0, nullptr));
}

}  // namespace platform::Testing
