/*
 * Holds the moving part of a skeleton, poses and clocks, over shared data that it only reads.
 * Poses sit at the same index as their bone or slot in the data, so timelines reach them by
 * number. AnimationState picks an animation and a time, and ApplyAnimation writes the sampled
 * values into the local pose. World transforms change only in UpdateWorldTransform, so it has to
 * run after Apply and before AttachmentCorners or PoseBounds is read.
 */
#include "platform/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/log.h"

namespace platform {
namespace {

constexpr float DegToRad = std::numbers::pi_v<float> / 180.f;

// Index of the last key at or before time (0 before the first), and the eased fraction towards the next.
template <typename K>
std::size_t Segment(const std::vector<K>& keys, float time, float& fraction) {
  fraction = 0;
  // Finds the first key strictly later than time, so of several keys at one time the last wins.
  // With keys at 0, 0.5 and 2, time 1.25 gives index 1 and the curve is asked for 0.75 / 1.5 =
  // 0.5.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
  if (it == keys.begin()) return 0;
  auto i = static_cast<std::size_t>(it - keys.begin()) - 1;
  // The last key has no next one: the fraction stays 0 and its value holds.
  if (i + 1 < keys.size()) {
    float span = keys[i + 1].time - keys[i].time;
    if (span > 0) fraction = keys[i].curve.Apply((time - keys[i].time) / span);
  }
  return i;
}

}  // namespace

// (a, c) is where the bone's x axis points after all its parents, so their rotation is included.
float BonePose::WorldRotation() const { return std::atan2(c, a) / DegToRad; }

Skeleton::Skeleton(SkeletonDataRef data) : data_(std::move(data)) {
  bones_.resize(data_->bones().size());
  slots_.resize(data_->slots().size());
  SetToSetupPose();
  UpdateWorldTransform();
}

// Resets the local values only; the world transforms stay as they were until the next
// UpdateWorldTransform.
void Skeleton::SetToSetupPose() {
  const auto& bd = data_->bones();
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    BonePose& p = bones_[i];
    p.x = bd[i].x;
    p.y = bd[i].y;
    p.rotation = bd[i].rotation;
    p.scaleX = bd[i].scaleX;
    p.scaleY = bd[i].scaleY;
  }
  const auto& sd = data_->slots();
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i] = {sd[i].color, sd[i].attachment};
}

// One pass is enough because the parser accepts only parents listed earlier, so the parent's
// matrix is already current. Under a parent at (10, 0) turned 90 degrees, a child at x = 5 lands
// at (10, 5).
void Skeleton::UpdateWorldTransform() {
  const auto& bd = data_->bones();
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    BonePose& p = bones_[i];
    float r = p.rotation * DegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    // Scale comes first and rotation second, so a bone stretches along its own axes.
    float la = cs * p.scaleX, lb = -sn * p.scaleY, lc = sn * p.scaleX, ld = cs * p.scaleY;
    if (bd[i].parent < 0) {
      p.a = la;
      p.b = lb;
      p.c = lc;
      p.d = ld;
      p.worldX = p.x;
      p.worldY = p.y;
      continue;
    }
    const BonePose& q = bones_[static_cast<std::size_t>(bd[i].parent)];
    p.a = q.a * la + q.b * lc;
    p.b = q.a * lb + q.b * ld;
    p.c = q.c * la + q.d * lc;
    p.d = q.c * lb + q.d * ld;
    p.worldX = q.a * p.x + q.b * p.y + q.worldX;
    p.worldY = q.c * p.x + q.d * p.y + q.worldY;
  }
}

// The slot index must be valid. On false the corners are left unwritten.
bool Skeleton::AttachmentCorners(int slot, Vec2 (&corners)[4]) const {
  const SlotPose& sp = slots_[static_cast<std::size_t>(slot)];
  if (sp.attachment < 0) return false;
  const SlotData& sd = data_->slots()[static_cast<std::size_t>(slot)];
  const AttachmentData& att = sd.attachments[static_cast<std::size_t>(sp.attachment)];
  if (!att.sprite) return false;
  const BonePose& bone = bones_[static_cast<std::size_t>(sd.bone)];
  // The attachment's own offset and rotation are already in att.corners, so only the bone's
  // transform is left to apply.
  for (int i = 0; i < 4; ++i) corners[i] = bone.ToWorld(att.corners[i]);
  return true;
}

Rect Skeleton::PoseBounds() const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Vec2 c[4];
  for (std::size_t s = 0; s < slots_.size(); ++s) {
    if (!AttachmentCorners(static_cast<int>(s), c)) continue;
    for (const Vec2& p : c) {
      // The first corner seeds the box; starting from the zeros would stretch it to the origin.
      if (!any) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        any = true;
      }
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Values are computed from the setup pose, not added to the current one, so sampling twice gives
// the same pose. Bones and slots without a timeline are left alone.
void ApplyAnimation(const AnimationData& animation, float time, Skeleton& skeleton) {
  const auto& setup = skeleton.data().bones();
  auto& bones = skeleton.bones();
  float f = 0;
  for (const BoneTimeline& tl : animation.bones) {
    std::size_t i = Segment(tl.keys, time, f);
    const VectorKey& k = tl.keys[i];
    const VectorKey& n = i + 1 < tl.keys.size() ? tl.keys[i + 1] : k;
    float x = k.x + (n.x - k.x) * f, y = k.y + (n.y - k.y) * f;
    BonePose& p = bones[static_cast<std::size_t>(tl.bone)];
    const BoneData& s = setup[static_cast<std::size_t>(tl.bone)];
    switch (tl.kind) {
      // Angles blend as plain numbers: halfway from 350 to 10 is 180, not 0.
      case BoneTimeline::Kind::Rotate: p.rotation = s.rotation + x; break;
      case BoneTimeline::Kind::Translate:
        p.x = s.x + x;
        p.y = s.y + y;
        break;
      case BoneTimeline::Kind::Scale:
        // Scale keys are factors: a setup scale of 2 with a key of 1.5 gives 3.
        p.scaleX = s.scaleX * x;
        p.scaleY = s.scaleY * y;
        break;
    }
  }
  auto& slots = skeleton.slots();
  for (const ColorTimeline& tl : animation.colors) {
    std::size_t i = Segment(tl.keys, time, f);
    const ColorKey& k = tl.keys[i];
    const ColorKey& n = i + 1 < tl.keys.size() ? tl.keys[i + 1] : k;
    // Unclamped because a Bézier curve may give a fraction outside 0..1.
    slots[static_cast<std::size_t>(tl.slot)].color = Color::LerpUnclamped(k.color, n.color, f);
  }
  for (const AttachmentTimeline& tl : animation.attachments) {
    auto it = std::upper_bound(tl.keys.begin(), tl.keys.end(), time,
                               [](float t, const AttachmentKey& k) { return t < k.time; });
    // Attachments switch at their key with no blending.
    const AttachmentKey& k = it == tl.keys.begin() ? tl.keys.front() : *(it - 1);
    slots[static_cast<std::size_t>(tl.slot)].attachment = k.attachment;
  }
}

// ---- AnimationState ----

const AnimationData* AnimationState::Find(std::string_view name) const {
  // The pointer leads into data_, which this state holds for as long as it keeps the entry.
  const AnimationData* a = data_->FindAnimation(name);
  if (!a) LogWarning("[Esqueleto] \"" + data_->name() + "\" has no animation \"" + std::string(name) + "\"");
  return a;
}

bool AnimationState::SetAnimation(std::string_view name, bool loop) {
  const AnimationData* a = Find(name);
  if (!a) return false;
  // Setting the animation that is already playing restarts it from 0.
  current_ = {a, loop, 0};
  queue_.clear();
  return true;
}

bool AnimationState::AddAnimation(std::string_view name, bool loop) {
  const AnimationData* a = Find(name);
  if (!a) return false;
  // Starting at once here means the queue holds entries only while something is current, which
  // Update relies on.
  if (!current_.animation) {
    current_ = {a, loop, 0};
    return true;
  }
  queue_.push_back({a, loop, 0});
  return true;
}

void AnimationState::Clear() {
  current_ = {};
  queue_.clear();
}

void AnimationState::Update(float seconds) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!current_.animation || !(seconds > 0)) return;
  float before = current_.time;
  current_.time += seconds;
  // One long step may pass through several entries. A 2-second loop at 3.5 stepped by 1 reaches
  // 4.5; its pass ends at 4, so the next entry starts at 0.5.
  while (!queue_.empty()) {
    float duration = current_.animation->duration;
    float end;
    if (current_.loop && duration > 0) {
      end = (std::floor(before / duration) + 1) * duration;  // the end of the pass in progress
    } else {
      // Ending at before hands over just this step: a 1-second one-shot resting at 3 and stepped
      // by 0.1 starts the next at 0.1, not 2.1.
      end = std::max(duration, before);  // a one-shot already over hands on at once
    }
    if (current_.time < end) break;
    float over = current_.time - end;
    current_ = queue_.front();
    queue_.erase(queue_.begin());
    current_.time = over;
    before = 0;
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Clears what an earlier animation left on bones that this one does not drive.
  skeleton.SetToSetupPose();
  if (current_.animation) ApplyAnimation(*current_.animation, AnimationTime(), skeleton);
}

std::string_view AnimationState::currentName() const {
  return current_.animation ? std::string_view(current_.animation->name) : std::string_view();
}

float AnimationState::AnimationTime() const {
  if (!current_.animation) return 0;
  float duration = current_.animation->duration;
  // Also keeps fmod from dividing by zero.
  if (duration <= 0) return 0;
  if (current_.loop) return std::fmod(current_.time, duration);
  return std::min(current_.time, duration);
}

bool AnimationState::Finished() const {
  return current_.animation && !current_.loop && current_.time >= current_.animation->duration;
}

}  // namespace platform
