// Shared by the tween tests: a clean manager per test, a value holder and a callback log.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace platform::TweenTesting {

struct Box {
  float v = 0;
  Vec2 p;
  Vec3 q;
  Color c{1, 1, 1, 1};
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogToStderr(false);
    SetAssertHandler([this](std::string_view m) { asserts.emplace_back(m); });
    Tweens::Reset();
  }
  void TearDown() override {
    Tweens::Reset();
    SetAssertHandler(nullptr);
  }
  // n steps of dt seconds on both clocks.
  static void Step(float dt, int n = 1) {
    for (int i = 0; i < n; ++i) Tweens::Update(dt, dt);
  }
  Tween FloatTo(float end, float seconds) {
    return Tweens::To([this] { return box.v; }, [this](float x) { box.v = x; }, end, seconds);
  }
  // Records every callback of t under a prefix.
  template <typename H>
  void Record(H t, const std::string& prefix = "") {
    t.OnStart([this, prefix] { log.push_back(prefix + "start"); })
        .OnUpdate([this, prefix] { log.push_back(prefix + "update"); })
        .OnStepComplete([this, prefix] { log.push_back(prefix + "step"); })
        .OnComplete([this, prefix] { log.push_back(prefix + "complete"); })
        .OnKill([this, prefix] { log.push_back(prefix + "kill"); });
  }

  Box box;
  std::vector<std::string> log;
  std::vector<std::string> asserts;
};

}  // namespace platform::TweenTesting
