// Small helpers of the dessert maker's sources.
#pragma once
#include <functional>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/ui.h"

namespace Fenlora::Helados::Detail {

// An image's drawn size in design units.
inline platform::Vec2 Tam(const platform::Image* img) { return img->rectTransform().sizeDelta(); }

// Destroys o at the end of its motion (it may already be gone).
inline std::function<void()> Quitar(platform::Object* o) {
  return [r = platform::Ref<platform::Object>(o)] {
    if (platform::Object* obj = r.Get()) platform::Object::Destroy(obj);
  };
}

}  // namespace Fenlora::Helados::Detail
