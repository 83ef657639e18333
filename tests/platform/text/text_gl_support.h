// The one headless GL context of the text test binary (one backend at a time), shared by every
// test that draws; such tests skip on a machine without EGL.
#pragma once
#include <memory>

#include "platform/backend/backend.h"

namespace platform::texttest {

inline constexpr int ScreenW = 320, ScreenH = 160;

inline Backend* Headless() {
  static std::unique_ptr<Backend> backend = CreateBackend({.headless = true, .width = ScreenW, .height = ScreenH});
  if (backend) backend->SetScreenSize(ScreenW, ScreenH);
  return backend.get();
}

}  // namespace platform::texttest
