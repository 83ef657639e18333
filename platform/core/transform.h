// The transform slot every object has. Under a canvas the UI module installs a rect
// transform (a subclass) in its place; everything here still holds for it.
#pragma once
#include "platform/core/math.h"

namespace platform {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  virtual ~Transform() = default;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] Object& object() const { return *owner_; }
  [[nodiscard]] Transform* parent() const;

  [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
  [[nodiscard]] Vec3 localEulerAngles() const { return localEuler_; }  // degrees, not wrapped
  [[nodiscard]] Vec3 localScale() const { return localScale_; }
  virtual void SetLocalPosition(Vec3 p);
  virtual void SetLocalEulerAngles(Vec3 degrees);
  virtual void SetLocalScale(Vec3 s);

  // Parent space from local space.
  [[nodiscard]] virtual Mat4 LocalMatrix() const;
  [[nodiscard]] Mat4 LocalToWorld() const;
  [[nodiscard]] Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  [[nodiscard]] Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  [[nodiscard]] Vec3 lossyScale() const;
  [[nodiscard]] Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPoint(world); }

  // Reparents; with worldStays the world position, z rotation and scale are kept.
  void SetParent(Transform* newParent, bool worldStays = true);

  // Called after the parent changed or the transform was installed.
  virtual void OnParentChanged() {}
  // Called when a child is added, removed or reordered.
  virtual void OnChildrenChanged() {}

  // Copies the local values from another transform (used when a rect transform replaces a plain one).
  void CopyLocalFrom(const Transform& other);

 protected:
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};

 private:
  Object* owner_;
};

}  // namespace platform
