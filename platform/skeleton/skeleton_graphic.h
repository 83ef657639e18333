// SkeletonGraphic: a skeleton drawn by a canvas as one mesh of textured quads, one skeleton unit
// per canvas unit with the skeleton's origin at the rectangle's pivot (the rectangle's size never
// stretches it). Masks, clips and canvas groups apply as to any graphic. It advances on real time
// while active and takes no touches. The skeleton and its track are set up on first use, and
// again when given other data.
#pragma once
#include <memory>
#include <optional>

#include "platform/skeleton/skeleton.h"
#include "platform/ui/graphic.h"

namespace platform {

class SkeletonGraphic : public Graphic {
 public:
  SkeletonGraphic() { SetRaycastTarget(false); }

  // A new UI object under parent (a canvas or one of its objects) drawing data with material
  // (empty: the default sprite material). Null data gives a graphic that draws nothing.
  static SkeletonGraphic* Create(Object* parent, SkeletonDataRef data, Material material = {});

  [[nodiscard]] const SkeletonDataRef& skeletonData() const { return data_; }
  void SetSkeletonData(SkeletonDataRef data);
  // Builds the skeleton and its track for the current data when not built for it yet.
  void Initialize();
  [[nodiscard]] bool initialized() const { return skeleton_ != nullptr; }
  // Null without data.
  [[nodiscard]] Skeleton* skeleton();
  [[nodiscard]] AnimationState* animationState();

  // The data's setup-pose box, when it gives one.
  [[nodiscard]] std::optional<Rect> DataBounds() const;
  // The box around the current pose, skeleton units.
  [[nodiscard]] Rect PoseBounds();

  [[nodiscard]] Texture mainTexture() const override;
  [[nodiscard]] bool IsRaycastLocationValid(Vec2) const override { return false; }
  // The box of the mesh as last built (the character reaches beyond its rectangle).
  [[nodiscard]] Rect CullRect() const override { return meshBox_; }

 protected:
  void OnUpdate() override;
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void Pose();
  SkeletonDataRef data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  Texture firstTexture_;
  Rect meshBox_{};
  // What the mesh shows, so a frame that changes nothing (a held or setup pose) rebuilds nothing.
  const AnimationData* drawnAnimation_ = nullptr;
  float drawnTime_ = -1;
};

}  // namespace platform
