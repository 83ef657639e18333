// Shared by the instruments tests: the UI kit fixture (a 1000 x 2000 screen, one overlay canvas at
// scale 1, so canvas units are screen pixels), an event system, short clips made in code, and
// readers of what the mixer holds.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/ui/events.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::Instrumentos::Testing {

// A clip of segundos of a constant level, so what the mixer plays is easy to read.
inline platform::SharedClip Clip(std::string nombre, float segundos = 1, float nivel = 0.1f) {
  std::vector<float> s(static_cast<std::size_t>(48000 * segundos), nivel);
  return platform::Share(platform::AudioClip::FromSamples(std::move(nombre), s, 1, 48000));
}

class InstrumentosTest : public Fenlora::Testing::UiTest {
 protected:
  InstrumentosTest() { platform::EventSystem::EnsureExists(); }

  // Frames until the real clock reaches t.
  void Hasta(double t) {
    while (platform::Time::RealTime() + 1e-9 < t) h.Frames(1);
  }
};

}  // namespace Fenlora::Instrumentos::Testing
