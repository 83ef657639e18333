// The salon's photo: the finished hand rendered into a texture, flashed, and saved to the album
// as an upright PNG with its thumbnail.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_target.h"

namespace Fenlora::Unas {

// The capture's two PNGs, rows top first (upright on disk).
struct FotoCodificada {
  std::vector<std::uint8_t> grande;
  std::vector<std::uint8_t> mini;  // empty when the thumbnail could not be made
};

// Where the thumbnail samples the photo: texture coordinates scaled and offset (from the bottom
// left), the region 0.149..0.8545 across and 0.253..0.711 up, the hand.
inline constexpr platform::Vec2 EscalaMini{0.7055f, 0.458f};
inline constexpr platform::Vec2 DesplazaMini{0.149f, 0.253f};

// Reads the photo target back and encodes it, then copies its hand region into a temporary
// 240 x 222 target, reads and encodes that. Read-back rows run bottom first, so both are flipped.
// None when the photo cannot be read or encoded; the render target in use is left as it was.
[[nodiscard]] std::optional<FotoCodificada> CodificarFoto(const platform::RenderTarget& textura);

}  // namespace Fenlora::Unas
