// A posed skeleton and the animation track that drives it. Nothing here allocates once set up:
// a frame is Update (the track's clock), Apply (setup pose, then the animation at its time) and
// UpdateWorldTransform (parents before children).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/skeleton/skeleton_data.h"

namespace platform {

struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local, after the animation
  // World (skeleton space) affine transform: (x', y') = (a x + b y + worldX, c x + d y + worldY).
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  [[nodiscard]] Vec2 ToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
  // World rotation of the bone's x axis, degrees.
  [[nodiscard]] float WorldRotation() const;
};

struct SlotPose {
  Color color = Color::White();
  int attachment = -1;
};

class Skeleton {
 public:
  explicit Skeleton(SkeletonDataRef data);

  [[nodiscard]] const SkeletonData& data() const { return *data_; }
  [[nodiscard]] const SkeletonDataRef& dataRef() const { return data_; }
  [[nodiscard]] std::vector<BonePose>& bones() { return bones_; }
  [[nodiscard]] const std::vector<BonePose>& bones() const { return bones_; }
  [[nodiscard]] std::vector<SlotPose>& slots() { return slots_; }
  [[nodiscard]] const std::vector<SlotPose>& slots() const { return slots_; }

  void SetToSetupPose();
  void UpdateWorldTransform();
  // The world corners of a slot's attachment quad (bottom-left, top-left, top-right, bottom-right);
  // false when the slot shows nothing.
  bool AttachmentCorners(int slot, Vec2 (&corners)[4]) const;
  // The box around every shown attachment of the current pose; (0, 0, 0, 0) when none shows.
  [[nodiscard]] Rect PoseBounds() const;

 private:
  SkeletonDataRef data_;
  std::vector<BonePose> bones_;
  std::vector<SlotPose> slots_;
};

// Samples an animation at a time on a skeleton's local pose (the setup pose set before).
// Times before the first key take the first key's value; after the last, the last key's.
void ApplyAnimation(const AnimationData& animation, float time, Skeleton& skeleton);

// Track 0: one current animation and a queue. Set replaces at once (no cross-fade) and clears the
// queue; a queued animation starts when a one-shot ends or the current looping pass ends, the
// time beyond carried over. A finished one-shot holds its last pose; no animation: the setup pose.
class AnimationState {
 public:
  struct Entry {
    const AnimationData* animation = nullptr;
    bool loop = false;
    float time = 0;  // since the entry started
  };

  explicit AnimationState(SkeletonDataRef data) : data_(std::move(data)) {}

  // An unknown name logs a warning and changes nothing (false).
  bool SetAnimation(std::string_view name, bool loop);
  bool AddAnimation(std::string_view name, bool loop);
  // Back to the setup pose, the queue emptied.
  void Clear();
  void Update(float seconds);
  // Setup pose, then the current animation at its time.
  void Apply(Skeleton& skeleton) const;

  [[nodiscard]] const Entry& current() const { return current_; }
  // Name of the current animation; empty for none.
  [[nodiscard]] std::string_view currentName() const;
  [[nodiscard]] int queued() const { return static_cast<int>(queue_.size()); }
  // The time the current animation is sampled at (wrapped when looping, held at the end when not).
  [[nodiscard]] float AnimationTime() const;
  // A one-shot that reached its end.
  [[nodiscard]] bool Finished() const;

 private:
  const AnimationData* Find(std::string_view name) const;
  SkeletonDataRef data_;
  Entry current_;
  std::vector<Entry> queue_;
};

}  // namespace platform
