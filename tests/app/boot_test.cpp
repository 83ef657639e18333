// The app's boot as the headless runner does it.
#include "app/boot.h"

#include <gtest/gtest.h>

#include "platform/ads/simulated_ads.h"
#include "platform/testing/harness.h"

namespace Fenlora::App {
namespace {

using BootTest = platform::Testing::EngineTest;

TEST_F(BootTest, HeadlessBootKeepsTheAdsSettingsFileAndOnlyAddsLockstep) {
  // What a FENLORA_ADS_SETTINGS file sets as the base before the first engine start.
  auto file = *platform::SimulatedAds::ParseSettings(
      R"({"consentGiven": true, "startCallback": "failed", "interstitialLoadError": "No fill", "displayScale": 2.5})");
  const auto before = platform::SimulatedAds::BaseSettings();
  platform::SimulatedAds::SetBaseSettings(file);
  Boot({.headless = true});
  const auto base = platform::SimulatedAds::BaseSettings();
  platform::SimulatedAds::SetBaseSettings(before);
  EXPECT_EQ(base.delivery, platform::Delivery::Lockstep);
  EXPECT_TRUE(base.consentGiven);
  EXPECT_EQ(base.startCallback, platform::StartCallback::Failed);
  EXPECT_EQ(base.interstitialLoadError, "No fill");
  EXPECT_FLOAT_EQ(base.displayScale, 2.5f);
}

}  // namespace
}  // namespace Fenlora::App
