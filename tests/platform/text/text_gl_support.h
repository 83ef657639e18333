// The text tests' screen size on the shared headless GL context; such tests skip on a machine
// without EGL.
#pragma once
#include "platform/testing/gl_fixture.h"

namespace platform::TextTesting {

inline constexpr int ScreenW = 320, ScreenH = 160;

inline Backend* Headless() {
  Backend* backend = Testing::SharedHeadlessBackend();
  if (backend) backend->SetScreenSize(ScreenW, ScreenH);
  return backend;
}

}  // namespace platform::TextTesting
