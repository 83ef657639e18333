// The test game on real pixels: the headless GL backend on a 621 x 1344 screen; tests skip with
// the reason on a machine without EGL.
#pragma once
#include "platform/render/render.h"
#include "platform/testing/gl_fixture.h"
#include "tests/games/frame/maqueta_test_support.h"

namespace Fenlora::Juegos::Testing {

class MaquetaPixelesTest : public MaquetaTest {
 protected:
  void SetUp() override {
    backend = platform::Testing::SharedHeadlessBackend();
    if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
    backend->SetScreenSize(621, 1344);
  }
  void TearDown() override {
    if (platform::Renderer::InFrame()) platform::Renderer::EndFrame();
  }

  platform::Backend* backend = nullptr;
};

}  // namespace Fenlora::Juegos::Testing
