/*
 * Stores local position, angles and scale, and derives world values by walking up the owner's
 * parents on each call. Nothing is cached, so a change to a parent shows in the next query.
 */
#include "platform/core/transform.h"

#include "platform/core/object.h"

namespace platform {

Transform* Transform::parent() const {
  Object* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) { localPosition_ = p; }
void Transform::SetLocalEulerAngles(Vec3 d) { localEuler_ = d; }
void Transform::SetLocalScale(Vec3 s) { localScale_ = s; }

Mat4 Transform::LocalMatrix() const { return Mat4::TRS(localPosition_, localEuler_, localScale_); }

Mat4 Transform::LocalToWorld() const {
  Mat4 m = LocalMatrix();
  for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const { return LocalToWorld().MultiplyPoint({0, 0, 0}); }

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  SetLocalPosition(p ? p->WorldToLocal().MultiplyPoint(world) : world);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // A product per axis that leaves rotation out.
  for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetParent(Transform* newParent, bool worldStays) {
  Object* target = newParent ? &newParent->object() : nullptr;
  if (!worldStays) {
    owner_->SetParent(target);
    return;
  }
  // World values are taken before the owner moves, since they depend on the old parent chain.
  Vec3 worldPos = position();
  Vec3 worldScale = lossyScale();
  float worldZ = localEuler_.z;
  for (Transform* p = parent(); p; p = p->parent()) worldZ += p->localEuler_.z;
  owner_->SetParent(target);
  // Z angles simply add up along the chain: a world angle of 50 under new parents totalling 20
  // leaves a local 30. Local x and y angles stay as they were.
  float parentZ = 0;
  Vec3 parentScale{1, 1, 1};
  for (Transform* p = parent(); p; p = p->parent()) {
    parentZ += p->localEuler_.z;
    parentScale = Vec3::Scale(parentScale, p->localScale_);
  }
  // On an axis where the parents' scale is zero the world scale is used undivided.
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)});
  SetLocalEulerAngles({localEuler_.x, localEuler_.y, worldZ - parentZ});
  SetPosition(worldPos);
}

void Transform::CopyLocalFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localEuler_ = other.localEuler_;
  localScale_ = other.localScale_;
}

}  // namespace platform
