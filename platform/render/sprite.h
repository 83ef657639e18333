// Sprites: a rectangle of a texture with a pivot, a size in world units and 9-slice borders.
// All rectangles and borders are in texture pixels with the origin at the bottom left.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

// Distances from the four edges of a rectangle, in pixels.
struct Edges {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const Edges&) const = default;
  [[nodiscard]] constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct SpriteDef {
  Texture texture{};
  Rect rect{};                   // pixels of the texture; an empty rect means the whole texture
  Vec2 pivot{0.5f, 0.5f};        // normalised within rect: (0, 0) bottom left, (1, 1) top right
  float pixelsPerUnit = 100.0f;  // texture pixels per world unit
  Edges border{};                // 9-slice borders in pixels, inside rect
  Edges trim{};                  // transparent margins cropped away when packing (pixels)
  std::string name{};
};

namespace Detail {
struct SpriteData;
}

// Immutable, shared by handle: copies are cheap and compare equal when they are the same sprite.
class Sprite {
 public:
  Sprite() = default;  // no sprite
  [[nodiscard]] static Sprite Create(SpriteDef def);
  // A sprite over the whole texture with a centred pivot.
  [[nodiscard]] static Sprite FromTexture(Texture texture, std::string name = {}, float pixelsPerUnit = 100.0f);

  // The same image with new borders, pixels per unit and pivot (a new sprite).
  [[nodiscard]] Sprite WithSettings(Edges border, float pixelsPerUnit, Vec2 pivot) const;

  [[nodiscard]] const Texture& texture() const;
  [[nodiscard]] const Rect& rect() const;  // pixels
  [[nodiscard]] Vec2 pivot() const;        // normalised
  [[nodiscard]] Vec2 pivotPixels() const;  // from the rect's bottom-left corner
  [[nodiscard]] float pixelsPerUnit() const;
  [[nodiscard]] const Edges& border() const;
  [[nodiscard]] bool hasBorder() const { return !border().IsZero(); }
  [[nodiscard]] const Edges& trim() const;
  [[nodiscard]] const std::string& name() const;
  // Size of the rect in world units (rect / pixels per unit).
  [[nodiscard]] Vec2 worldSize() const;
  // Size before trimming (rect plus trim margins), pixels.
  [[nodiscard]] Vec2 originalSize() const;
  // Texture coordinates of the rect: x, y = min u, v; width, height = extent. (0,0,1,1) without texture.
  [[nodiscard]] Rect outerUV() const;
  // Texture coordinates of the rect inside the borders (the 9-slice centre).
  [[nodiscard]] Rect innerUV() const;

  [[nodiscard]] explicit operator bool() const { return data_ != nullptr; }
  [[nodiscard]] bool operator==(const Sprite& o) const { return data_ == o.data_; }
  // Handles alive on this sprite (for the resource store and tests of lifetime).
  [[nodiscard]] long useCount() const { return data_.use_count(); }

 private:
  std::shared_ptr<const Detail::SpriteData> data_;
};

// Every sprite of one packed texture, in the order the atlas lists them.
struct Atlas {
  std::string name{};
  std::vector<Sprite> sprites{};
  // The first sprite with this name, or an empty sprite.
  [[nodiscard]] Sprite Find(std::string_view spriteName) const;
};

}  // namespace platform
