/*
 * Builds immutable sprites and derives their sizes and texture coordinates. Create corrects a
 * definition once and freezes it behind a shared pointer; FromTexture and WithSettings both end
 * there, so their results obey the same rules. Getters read that shared definition, or a static
 * default for an empty handle, and the derived sizes and UVs are computed from them on each call.
 */
#include "platform/render/sprite.h"

#include "platform/core/log.h"

namespace platform {
namespace Detail {
struct SpriteData {
  SpriteDef def;
};
}  // namespace Detail

namespace {
// Static storage lets the getters return references for an empty handle without dangling.
const SpriteDef& EmptyDef() {
  static const SpriteDef empty;
  return empty;
}
}  // namespace

Sprite Sprite::Create(SpriteDef def) {
  // One non-positive side discards the whole rect, position included: {8, 8, 0, 32} on a 256x128
  // texture becomes {0, 0, 256, 128}.
  if (def.rect.width <= 0 || def.rect.height <= 0) def.rect = {0, 0, def.texture.size().x, def.texture.size().y};
  // worldSize divides by this value, so zero must not get through.
  if (def.pixelsPerUnit <= 0) {
    LogWarning("[Render] Sprite '" + def.name + "' has pixels per unit <= 0; using 100");
    def.pixelsPerUnit = 100.0f;
  }
  Sprite s;
  s.data_ = std::make_shared<const Detail::SpriteData>(Detail::SpriteData{std::move(def)});
  return s;
}

Sprite Sprite::FromTexture(Texture texture, std::string name, float pixelsPerUnit) {
  return Create({.texture = std::move(texture), .pixelsPerUnit = pixelsPerUnit, .name = std::move(name)});
}

// Texture, rect, trim and name carry over. The result has its own data, so it compares unequal to
// the source even with identical settings.
Sprite Sprite::WithSettings(Edges border, float pixelsPerUnit, Vec2 pivot) const {
  SpriteDef def = data_ ? data_->def : SpriteDef{};
  def.border = border;
  def.pixelsPerUnit = pixelsPerUnit;
  def.pivot = pivot;
  return Create(std::move(def));
}

const Texture& Sprite::texture() const { return (data_ ? data_->def : EmptyDef()).texture; }
const Rect& Sprite::rect() const { return (data_ ? data_->def : EmptyDef()).rect; }
Vec2 Sprite::pivot() const { return (data_ ? data_->def : EmptyDef()).pivot; }
Vec2 Sprite::pivotPixels() const { return Vec2::Scale(pivot(), rect().size()); }
float Sprite::pixelsPerUnit() const { return (data_ ? data_->def : EmptyDef()).pixelsPerUnit; }
const Edges& Sprite::border() const { return (data_ ? data_->def : EmptyDef()).border; }
const Edges& Sprite::trim() const { return (data_ ? data_->def : EmptyDef()).trim; }
const std::string& Sprite::name() const { return (data_ ? data_->def : EmptyDef()).name; }
Vec2 Sprite::worldSize() const { return rect().size() / pixelsPerUnit(); }

Vec2 Sprite::originalSize() const {
  const Edges& t = trim();
  return rect().size() + Vec2{t.left + t.right, t.bottom + t.top};
}

Rect Sprite::outerUV() const {
  const Vec2 ts = texture().size();
  if (ts.x <= 0 || ts.y <= 0) return {0, 0, 1, 1};
  const Rect& r = rect();
  return {r.x / ts.x, r.y / ts.y, r.width / ts.x, r.height / ts.y};
}

Rect Sprite::innerUV() const {
  const Vec2 ts = texture().size();
  if (ts.x <= 0 || ts.y <= 0) return {0, 0, 1, 1};
  const Rect& r = rect();
  const Edges& b = border();
  // With a 256 wide texture, r.x = 64, width 64 and side borders of 16, u runs from 80/256 to
  // 112/256.
  return Rect::MinMax((r.x + b.left) / ts.x, (r.y + b.bottom) / ts.y, (r.xMax() - b.right) / ts.x,
                      (r.yMax() - b.top) / ts.y);
}

Sprite Atlas::Find(std::string_view spriteName) const {
  // The returned handle shares ownership, so it stays usable after the atlas is gone.
  for (const Sprite& s : sprites)
    if (s.name() == spriteName) return s;
  return {};
}

}  // namespace platform
