// Shortcuts on the transform every object has. Each targets the transform's object and reaches
// the transform through it at every write, since a rect transform may replace the plain one.
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

namespace platform {
namespace {

// The lambdas hold a plain object pointer, so they must not run after the object is gone. The
// SetTarget call in each shortcut provides for that: it makes the tween watch the object's handle,
// which is checked before each value is read at startup or written.
auto LocalPosition(Transform& t) {
  Object* o = &t.object();
  return std::pair{[o] { return o->transform().localPosition(); }, [o](Vec3 v) { o->transform().SetLocalPosition(v); }};
}
// Start and end are both world values, so a parent that moves during the tween does not carry the
// path along.
auto WorldPosition(Transform& t) {
  Object* o = &t.object();
  return std::pair{[o] { return o->transform().position(); }, [o](Vec3 v) { o->transform().SetPosition(v); }};
}
auto LocalScale(Transform& t) {
  Object* o = &t.object();
  return std::pair{[o] { return o->transform().localScale(); }, [o](Vec3 v) { o->transform().SetLocalScale(v); }};
}
// The three angles are handled as a plain vector, component by component.
auto LocalEuler(Transform& t) {
  Object* o = &t.object();
  return std::pair{[o] { return o->transform().localEulerAngles(); },
                   [o](Vec3 v) { o->transform().SetLocalEulerAngles(v); }};
}

}  // namespace

Tween Tweens::MoveLocal(Transform& t, Vec3 to, float duration) {
  auto [get, set] = LocalPosition(t);
  return To(get, set, to, duration).SetTarget(&t);
}

Tween Tweens::Move(Transform& t, Vec3 worldTo, float duration) {
  auto [get, set] = WorldPosition(t);
  return To(get, set, worldTo, duration).SetTarget(&t);
}

Tween Tweens::Scale(Transform& t, Vec3 to, float duration) {
  auto [get, set] = LocalScale(t);
  return To(get, set, to, duration).SetTarget(&t);
}

Tween Tweens::Scale(Transform& t, float uniform, float duration) {
  return Scale(t, Vec3{uniform, uniform, uniform}, duration);
}

// Each write reads the angles again and replaces z alone, so changes made to x and y meanwhile
// survive. The angle runs as a plain number: from 350 to 10 it turns back through 340 degrees, not
// forwards through 20.
Tween Tweens::RotateZ(Transform& t, float degrees, float duration) {
  return To([o = &t.object()] { return o->transform().localEulerAngles().z; },
            [o = &t.object()](float z) {
              Vec3 e = o->transform().localEulerAngles();
              e.z = z;
              o->transform().SetLocalEulerAngles(e);
            },
            degrees, duration)
      .SetTarget(&t);
}

// The offsets are added to the start value, and the last leg ends at offset zero, so the position
// comes back to where it began. Each write is absolute: a second tween on the same position does
// not add up with this one, and the later write wins.
Tween Tweens::PunchPosition(Transform& t, Vec3 punch, float duration, PunchOptions options) {
  auto [get, set] = LocalPosition(t);
  return Punch(get, set, punch, duration, options).SetTarget(&t);
}

Tween Tweens::PunchScale(Transform& t, Vec3 punch, float duration, PunchOptions options) {
  auto [get, set] = LocalScale(t);
  return Punch(get, set, punch, duration, options).SetTarget(&t);
}

Tween Tweens::PunchRotation(Transform& t, Vec3 degrees, float duration, PunchOptions options) {
  auto [get, set] = LocalEuler(t);
  return Punch(get, set, degrees, duration, options).SetTarget(&t);
}

// Shake takes the duration before the strength, while Punch takes its vector first.
Tween Tweens::ShakePosition(Transform& t, float duration, Vec3 strength, ShakeOptions options) {
  auto [get, set] = LocalPosition(t);
  return Shake(get, set, duration, strength, options).SetTarget(&t);
}

Tween Tweens::ShakeScale(Transform& t, float duration, Vec3 strength, ShakeOptions options) {
  auto [get, set] = LocalScale(t);
  return Shake(get, set, duration, strength, options).SetTarget(&t);
}

Tween Tweens::ShakeRotation(Transform& t, float duration, Vec3 degrees, ShakeOptions options) {
  auto [get, set] = LocalEuler(t);
  return Shake(get, set, duration, degrees, options).SetTarget(&t);
}

// The arcs are added to the y component, on top of the travel from start to end.
Tween Tweens::JumpLocal(Transform& t, Vec3 to, float jumpPower, int numJumps, float duration) {
  auto [get, set] = LocalPosition(t);
  return Jump(get, set, to, jumpPower, numJumps, duration).SetTarget(&t);
}

Tween Tweens::JumpWorld(Transform& t, Vec3 worldTo, float jumpPower, int numJumps, float duration) {
  auto [get, set] = WorldPosition(t);
  return Jump(get, set, worldTo, jumpPower, numJumps, duration).SetTarget(&t);
}

}  // namespace platform
