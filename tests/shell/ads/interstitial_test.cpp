// The interstitial's load answer: handed from the SDK's thread to the main thread before it
// touches the loading state or the held ad.
#include "shell/ads/interstitial.h"

#include "tests/shell/ads/ads_test_support.h"

namespace Fenlora {
namespace {

using platform::LogLevel;
using platform::SimulatedAds;
using Testing::AdsTest;

TEST_F(AdsTest, TheLoadAnswerIsAppliedOnTheMainThread) {
  h.LoadScene("Main");
  h.Frames(2);  // ready: the load was asked
  ASSERT_TRUE(Ad()->loading());
  const int delivered = Stats().callbacksDelivered;
  h.Frames(1);  // the SDK answers on its thread at this frame's start...
  EXPECT_GT(Stats().callbacksDelivered, delivered);
  EXPECT_TRUE(Ad()->loading());  // ...and nothing of ours changed yet
  EXPECT_FALSE(Ad()->loaded());
  EXPECT_FALSE(h.Logged("[Ads] Interstitial loaded."));
  h.Frames(1);  // the executor runs it on the main thread
  EXPECT_FALSE(Ad()->loading());
  EXPECT_TRUE(Ad()->loaded());
  EXPECT_TRUE(h.Logged(LogLevel::Info, "[Ads] Interstitial loaded."));
}

TEST_F(AdsTest, AnAnswerWithNeitherAdNorErrorIsAFailureWithAnEmptyMessage) {
  settings.interstitialEmptyAnswer = true;
  Use(settings);
  StartMain();
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Ads] Interstitial failed to load: "));
  EXPECT_FALSE(Ad()->loading());
  EXPECT_FALSE(Ad()->loaded());
}

TEST_F(AdsTest, AnAnswerForADestroyedInterstitialIsDropped) {
  settings.latency.interstitialLoad = 1;
  Use(settings);
  StartMain();
  ASSERT_TRUE(Ad()->loading());
  platform::Object::Destroy(&Ad()->object());
  h.Advance(1.5);
  EXPECT_FALSE(h.Logged("[Ads] Interstitial loaded."));
  EXPECT_EQ(Manager()->InterstitialAd.Get(), nullptr);
  h.Advance(31);
  Anuncios::Pausa();  // no interstitial: not counted
  EXPECT_EQ(ShowInterstitialOnInit::TIMES, 0);
}

TEST_F(AdsTest, LoadingBeforeReadinessDoesNothing) {
  settings.startCallback = platform::StartCallback::Missing;
  Use(settings);
  h.LoadScene("Main");
  h.Frames(2);
  ASSERT_FALSE(AdmobManager::IsReady());
  Ad()->LoadAd();
  BannerAd()->LoadAd();
  EXPECT_FALSE(Ad()->loading());
  EXPECT_EQ(Stats().interstitialLoads, 0);
  EXPECT_EQ(Stats().bannerRequests, 0);
  EXPECT_EQ(BannerAd()->bannerView(), nullptr);
}

}  // namespace
}  // namespace Fenlora
