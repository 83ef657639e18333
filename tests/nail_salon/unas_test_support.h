// Shared by the salon tests: the engine booted as the app does, and a dab profile like the pack's.
#pragma once
#include <cmath>
#include <vector>

#include "nail_salon/pincel_una.h"
#include "platform/render/texture.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Unas::Testing {

// A hard disc of full weight to radius 0.45 of the side, fading to 0 at 0.5: the dab profile.
inline platform::Texture PerfilDisco(int lado = 64) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(lado * lado));
  for (int y = 0; y < lado; ++y)
    for (int x = 0; x < lado; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / lado - 0.5f, dy = (static_cast<float>(y) + 0.5f) / lado - 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float w = d <= 0.45f ? 1.0f : (d >= 0.5f ? 0.0f : (0.5f - d) / 0.05f);
      px[static_cast<std::size_t>(y) * lado + x] = {255, 255, 255, static_cast<unsigned char>(std::lround(w * 255))};
    }
  return platform::Texture::Create(lado, lado, px, {.name = "pincel"});
}

class UnasTest : public Fenlora::Testing::ShellTest {
 protected:
  UnasTest() { PincelUna::Iniciar(PerfilDisco()); }
};

}  // namespace Fenlora::Unas::Testing
