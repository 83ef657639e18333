/*
 * Turns a posed skeleton into one mesh of coloured quads, one quad for each slot that has
 * something to draw. A frame update advances the track and marks the mesh dirty only when the
 * animation or its time has moved; the rebuild then applies the track, works out the world
 * transforms and writes the vertices. Skeleton and track are built together on demand, so code
 * that needs them runs Initialize first. The rebuild also records the first texture, the mesh box
 * and the pose it drew, for later queries and for the next update's comparison.
 */
#include "platform/skeleton/skeleton_graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// 0..1 to a byte, rounded (as ToColor32, without its library call per channel).
unsigned char Byte(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

SkeletonGraphic* SkeletonGraphic::Create(Object* parent, SkeletonDataRef data, Material material) {
  // The object's name is read here, before data is moved away below.
  Object* o = CreateUiObject(data ? data->name() : std::string("SkeletonGraphic"), parent);
  auto* g = o->AddComponent<SkeletonGraphic>();
  g->SetMaterial(std::move(material));
  g->SetSkeletonData(std::move(data));
  return g;
}

void SkeletonGraphic::SetSkeletonData(SkeletonDataRef data) {
  // Setting the same handle again keeps the running track; other data drops both objects, and the
  // next use builds them afresh.
  if (data == data_) return;
  data_ = std::move(data);
  skeleton_.reset();
  state_.reset();
  SetVerticesDirty();
}

void SkeletonGraphic::Initialize() {
  if (!data_ || (skeleton_ && skeleton_->dataRef() == data_)) return;
  skeleton_ = std::make_unique<Skeleton>(data_);
  state_ = std::make_unique<AnimationState>(data_);
  SetVerticesDirty();
}

Skeleton* SkeletonGraphic::skeleton() {
  Initialize();
  return skeleton_.get();
}

AnimationState* SkeletonGraphic::animationState() {
  Initialize();
  return state_.get();
}

std::optional<Rect> SkeletonGraphic::DataBounds() const {
  if (!data_) return std::nullopt;
  return data_->bounds();
}

Rect SkeletonGraphic::PoseBounds() {
  Initialize();
  if (!skeleton_) return {};
  Pose();
  return skeleton_->PoseBounds();
}

// Needs both objects, so callers test for them after Initialize. Apply comes first because the
// world transforms are worked out from the pose it sets.
void SkeletonGraphic::Pose() {
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

Texture SkeletonGraphic::mainTexture() const {
  // Before a rebuild has recorded a texture, the first attachment with a sprite stands in.
  if (firstTexture_ || !data_) return firstTexture_;
  for (const SlotData& s : data_->slots())
    for (const AttachmentData& a : s.attachments)
      if (a.sprite) return a.sprite.texture();
  return {};
}

void SkeletonGraphic::OnUpdate() {
  Initialize();
  if (!state_) return;
  state_->Update(Time::UnscaledDeltaTime());
  if (state_->current().animation != drawnAnimation_ || state_->AnimationTime() != drawnTime_) SetVerticesDirty();
}

void SkeletonGraphic::OnPopulateMesh(VertexHelper& vh) {
  Initialize();
  // Cleared before the early return, so a graphic that lost its data reports no old texture or
  // box.
  firstTexture_ = {};
  meshBox_ = {};
  if (!skeleton_) return;
  Pose();
  drawnAnimation_ = state_->current().animation;
  drawnTime_ = state_->AnimationTime();
  const Color tint = color();
  const auto& slots = data_->slots();
  const auto& poses = skeleton_->slots();
  Vec2 corners[4];
  const Texture* drawing = nullptr;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Room for every slot up front (kept between frames); trimmed to what was drawn at the end.
  auto& verts = vh.vertices();
  auto& idx = vh.indices();
  const std::size_t baseV = verts.size(), baseI = idx.size();
  verts.resize(baseV + slots.size() * 4);
  idx.resize(baseI + slots.size() * 6);
  Vertex* v = verts.data() + baseV;
  std::uint32_t* ix = idx.data() + baseI;
  // Indices count from the start of the whole vertex array: with 8 vertices already there, the
  // first quad uses 8 to 11.
  auto n = static_cast<std::uint32_t>(baseV);
  for (std::size_t s = 0; s < slots.size(); ++s) {
    if (!skeleton_->AttachmentCorners(static_cast<int>(s), corners)) continue;
    const AttachmentData& att = slots[s].attachments[static_cast<std::size_t>(poses[s].attachment)];
    const Texture& tex = att.sprite.texture();
    // The first drawn quad seeds the box. Starting from zero would stretch a character spanning x
    // 100 to 200 into 0 to 200.
    if (!drawing) {
      x0 = x1 = corners[0].x;
      y0 = y1 = corners[0].y;
    }
    for (const Vec2& p : corners) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    // Quads that share a texture stay in one section: one draw call for a one-atlas character.
    if (!drawing) {
      firstTexture_ = tex;
      drawing = &tex;
    } else if (!(tex == *drawing)) {
      // A section starts at the indices written so far.
      auto written = static_cast<std::size_t>(ix - idx.data());
      // Cut to the real count first: with 3 slots reserved and one quad drawn, the section must
      // start at 6, not 18. Room is then restored and ix taken again, as resizing may move the
      // storage.
      idx.resize(written);
      vh.BeginSection(tex);
      idx.resize(baseI + slots.size() * 6);
      ix = idx.data() + written;
      drawing = &tex;
    }
    const Color& sc = poses[s].color;
    Color32 c32{Byte(tint.r * sc.r * att.color.r), Byte(tint.g * sc.g * att.color.g), Byte(tint.b * sc.b * att.color.b),
                Byte(tint.a * sc.a * att.color.a)};
    const Rect& uv = att.uv;
    *v++ = {{corners[0].x, corners[0].y, 0}, {uv.xMin(), uv.yMin()}, c32};
    *v++ = {{corners[1].x, corners[1].y, 0}, {uv.xMin(), uv.yMax()}, c32};
    *v++ = {{corners[2].x, corners[2].y, 0}, {uv.xMax(), uv.yMax()}, c32};
    *v++ = {{corners[3].x, corners[3].y, 0}, {uv.xMax(), uv.yMin()}, c32};
    // Two triangles sharing the bottom-left to top-right diagonal; for n = 4 they are 4, 5, 6 and
    // 6, 7, 4.
    const std::uint32_t quad[6] = {n, n + 1, n + 2, n + 2, n + 3, n};
    for (std::uint32_t q : quad) *ix++ = q;
    n += 4;
  }
  verts.resize(static_cast<std::size_t>(v - verts.data()));
  idx.resize(static_cast<std::size_t>(ix - idx.data()));
  // With no quad drawn the four limits are still zero, which gives an empty box.
  meshBox_ = {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform
