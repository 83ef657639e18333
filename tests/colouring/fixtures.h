// Small line arts and pixel helpers for the colouring tests.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "colouring/pintura.h"
#include "platform/render/texture.h"

namespace Fenlora::Colorear::Testing {

// A line art from rows listed BOTTOM ROW FIRST: '#' opaque, '.' transparent, a digit d alpha d * 25.
inline platform::PixelBuffer Arte(const std::vector<std::string>& filasDesdeAbajo) {
  platform::PixelBuffer b;
  b.height = static_cast<int>(filasDesdeAbajo.size());
  b.width = b.height ? static_cast<int>(filasDesdeAbajo[0].size()) : 0;
  for (const std::string& f : filasDesdeAbajo)
    for (char c : f) {
      const unsigned char a = c == '#' ? 255 : (c >= '0' && c <= '9' ? static_cast<unsigned char>((c - '0') * 25) : 0);
      b.pixels.push_back({0, 0, 0, a});
    }
  return b;
}

// A line art of one alpha per pixel.
inline platform::PixelBuffer ArteAlfa(int w, int h, const std::vector<int>& alfas) {
  platform::PixelBuffer b{w, h, {}};
  for (int a : alfas) b.pixels.push_back({10, 20, 30, static_cast<unsigned char>(a)});
  return b;
}

// A drawing of rings, bars and a diagonal, with soft edges, like a scanned colouring page.
inline platform::PixelBuffer ArteAnillos(int w, int h) {
  platform::PixelBuffer b{w, h, std::vector<platform::Color32>(static_cast<std::size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float d = 1e9f;
      const float fx = x + 0.5f, fy = y + 0.5f;
      d = std::min(d, std::fabs(std::hypot(fx - w * 0.5f, fy - h * 0.5f) - w * 0.35f));
      d = std::min(d, std::fabs(std::hypot(fx - w * 0.3f, fy - h * 0.7f) - w * 0.15f));
      d = std::min(d, std::fabs(fy - h * 0.25f));
      d = std::min(d, std::fabs(fx - fy * 0.6f - w * 0.1f) / 1.17f);
      const float a = std::clamp(2.2f - d, 0.0f, 1.0f);
      b.pixels[static_cast<std::size_t>(y) * w + x] = {0, 0, 0, static_cast<unsigned char>(a * 255)};
    }
  return b;
}

inline bool Igual(platform::Color32 a, platform::Color32 b) { return a == b; }

}  // namespace Fenlora::Colorear::Testing
