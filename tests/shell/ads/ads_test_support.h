// Shared by the ad layer's tests: the shell harness with the ad layer installed, the simulated
// SDK in lockstep with no latencies, a record with padded unit ids, and the scenes "Main" (the
// ad manager and its ad objects) and "Juego" (an empty game).
#pragma once
#include <string>

#include "platform/ads/simulated_ads.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/anuncios.h"
#include "shell/ads/banner.h"
#include "shell/ads/interstitial.h"
#include "shell/ads/show_interstitial_on_init.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Testing {

inline constexpr const char* RecordWithPaddedIds =
    R"({"banner": "  ca-app-pub-1111/2222 ", "intersticial": "\tca-app-pub-1111/3333\n"})";

class AdsTest : public ShellTest {
 protected:
  AdsTest() {
    h.Restart();
    settings.delivery = platform::Delivery::Lockstep;
    settings.latency = platform::SimulatedAds::Latencies::None();
    // Also the base: engine restarts inside a test keep these settings.
    platform::SimulatedAds::SetBaseSettings(settings);
    platform::SimulatedAds::Configure(settings);
    MontarPaquete(RecordWithPaddedIds);
    platform::Scenes::Register("Main", [this] { AdmobManager::Place(setup); });
    platform::Scenes::Register("Juego", [] { platform::Object::Create("Juego"); });
  }

  ~AdsTest() override { platform::SimulatedAds::SetBaseSettings({}); }

  void Use(const platform::SimulatedAds::Settings& s) { platform::SimulatedAds::Configure(s); }

  // "Main" loaded and the frames that take the default path to loaded ads: consent and form,
  // the start, its callback, the loads, and the interstitial's answer on the main thread.
  void StartMain() {
    h.LoadScene("Main");
    h.Frames(4);
  }

  // Frames until the real-time clock reached t seconds.
  void Until(double t) {
    while (platform::Time::RealTime() + 1e-9 < t) h.Frames(1);
  }

  [[nodiscard]] static AdmobManager* Manager() { return AdmobManager::Instance(); }
  [[nodiscard]] static Interstitial* Ad() { return Manager() ? Manager()->InterstitialAd.Get() : nullptr; }
  [[nodiscard]] static Fenlora::Banner* BannerAd() { return Manager() ? Manager()->BannerAd.Get() : nullptr; }
  [[nodiscard]] static platform::SimulatedAds::Stats Stats() { return platform::SimulatedAds::GetStats(); }

  // Number of log lines that start with prefix.
  [[nodiscard]] int LinesStarting(std::string_view prefix) const {
    int n = 0;
    for (const auto& l : h.Log())
      if (l.text.starts_with(prefix)) ++n;
    return n;
  }
  [[nodiscard]] int Lines(std::string_view text) const {
    int n = 0;
    for (const auto& l : h.Log())
      if (l.text == text) ++n;
    return n;
  }
  // Index of the first line equal to text, or -1.
  [[nodiscard]] int IndexOf(std::string_view text) const {
    for (std::size_t i = 0; i < h.Log().size(); ++i)
      if (h.Log()[i].text == text) return static_cast<int>(i);
    return -1;
  }

  platform::SimulatedAds::Settings settings;
  AdObjectsSetup setup;
};

}  // namespace Fenlora::Testing
