// Ad pacing at natural pauses and the banner's wish, cover and quitting rules.
#include "shell/ads/anuncios.h"

#include <cmath>

#include "platform/core/device.h"
#include "tests/shell/ads/ads_test_support.h"

namespace Fenlora {
namespace {

using platform::LogLevel;
using platform::SimulatedAds;
using platform::Time;
using Testing::AdsTest;

// Drives ad chances through the simulated SDK and checks their outcome. A chance from Pausa passes
// the 30 second rule first, then the count in ShowInterstitialOnInit::TIMES, and then the
// interstitial's own secondsToShow clock, before an ad can open. SDK events come back through the
// main thread, so the tests run a few frames between an action and its check. Settings and setup
// have to be changed before StartMain, which builds the scene and asks for the first load. The
// banner tests then follow the stored wish through covering, late loading, quitting and a failed
// load.
class PacingTest : public AdsTest {
 protected:
  // With 0 the interstitial's own clock holds nothing back, so the tests below see just the 30
  // second rule and the count.
  PacingTest() { setup.secondsToShow = 0; }
};

TEST_F(PacingTest, NothingTwentySecondsAfterLaunchNotEvenCounted) {
  StartMain();
  Until(20);
  EXPECT_FALSE(Anuncios::PuedeSalirOtro());
  EXPECT_TRUE(std::isinf(Anuncios::DesdeElUltimo()));
  Anuncios::Pausa();
  // Siempre skips the count but not the 30 seconds after launch, so it is refused here as well.
  Anuncios::Siempre();
  h.Frames(2);
  EXPECT_EQ(ShowInterstitialOnInit::TIMES, 0);
  EXPECT_DOUBLE_EQ(Ad()->lastTime(), -1);
  EXPECT_EQ(Stats().interstitialShows, 0);
  Until(30);
  EXPECT_TRUE(Anuncios::PuedeSalirOtro());
}

TEST_F(PacingTest, TheFirstChanceIsOnlyCounted) {
  StartMain();
  Until(30);
  Anuncios::Pausa();
  h.Frames(2);
  EXPECT_EQ(ShowInterstitialOnInit::TIMES, 1);
  EXPECT_DOUBLE_EQ(Ad()->lastTime(), -1);
  EXPECT_EQ(Stats().interstitialShows, 0);
  EXPECT_TRUE(Ad()->loaded());
  Anuncios::Pausa();  // the second reaches the interstitial (secondsToShow 0: it shows)
  h.Frames(2);
  // TIMES stays at 1 because a chance past the first goes on to the interstitial and is not
  // counted.
  EXPECT_EQ(ShowInterstitialOnInit::TIMES, 1);
  EXPECT_EQ(Stats().interstitialShows, 1);
}

TEST_F(PacingTest, NothingTwentyFiveSecondsAfterAnAdClosed) {
  StartMain();
  Until(30);
  Anuncios::Pausa();
  Anuncios::Pausa();
  h.Frames(2);
  ASSERT_TRUE(SimulatedAds::InterstitialShowing());
  EXPECT_LT(Anuncios::DesdeElUltimo(), 0.1);  // opening marked the time
  h.Advance(3);
  ASSERT_TRUE(SimulatedAds::CloseInterstitial());
  h.Frames(2);  // the close arrives, is handed to the main thread, and runs
  // The ad opened just after second 30 and closed about 3 seconds later, so a mark near 33 can
  // come only from the close replacing the mark made on opening.
  const double closedAt = Time::RealTime() - Anuncios::DesdeElUltimo();
  EXPECT_GT(closedAt, 32.9);
  h.Frames(3);  // the reload answers
  ASSERT_TRUE(Ad()->loaded());
  Until(closedAt + 25);
  const double mark = Ad()->lastTime();
  Anuncios::Pausa();
  h.Frames(2);
  EXPECT_EQ(Stats().interstitialShows, 1);
  EXPECT_DOUBLE_EQ(Ad()->lastTime(), mark);
  Until(closedAt + 30);
  Anuncios::Pausa();
  h.Frames(2);
  EXPECT_EQ(Stats().interstitialShows, 2);
}

TEST_F(AdsTest, TheInterstitialClockAndSecondsToShow) {
  setup.secondsToShow = 10;
  StartMain();
  Until(30);
  Anuncios::Pausa();  // counted
  Anuncios::Pausa();  // starts the clock
  const double start = Time::RealTime();
  EXPECT_DOUBLE_EQ(Ad()->lastTime(), start);
  h.Frames(2);
  EXPECT_EQ(Stats().interstitialShows, 0);
  // At 9.5 of 10 seconds the chance is refused, and the clock keeps its start instead of being
  // pushed forward; otherwise frequent pauses could put the ad off forever.
  Until(start + 9.5);
  Anuncios::Pausa();
  h.Frames(2);
  EXPECT_EQ(Stats().interstitialShows, 0);
  EXPECT_DOUBLE_EQ(Ad()->lastTime(), start);
  Until(start + 10);
  const double now = Time::RealTime();
  Anuncios::Pausa();
  EXPECT_DOUBLE_EQ(Ad()->lastTime(), now);
  h.Frames(2);
  EXPECT_EQ(Stats().interstitialShows, 1);
  EXPECT_TRUE(SimulatedAds::InterstitialShowing());
}

TEST_F(PacingTest, AChanceWithNoAdLoadedAsksForALoad) {
  settings.interstitialLoadError = "No fill.";
  Use(settings);
  StartMain();
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Ads] Interstitial failed to load: No fill."));
  EXPECT_FALSE(Ad()->loaded());
  EXPECT_EQ(Stats().interstitialLoads, 1);
  Until(30);
  Anuncios::Pausa();
  Anuncios::Pausa();
  // The first chance was just counted; the second finds no ad and asks for a load within the call,
  // so no frames are needed here.
  EXPECT_EQ(Stats().interstitialLoads, 2);
  h.Frames(3);
  EXPECT_EQ(Stats().interstitialShows, 0);
  EXPECT_EQ(Lines("[Ads] Interstitial failed to load: No fill."), 2);
}

TEST_F(PacingTest, AChanceDuringALoadStartsNoSecondLoad) {
  // 100 seconds keeps the first load unanswered well past second 30, when chances begin to pass.
  settings.latency.interstitialLoad = 100;
  Use(settings);
  StartMain();
  EXPECT_TRUE(Ad()->loading());
  Until(30);
  for (int i = 0; i < 4; ++i) Anuncios::Pausa();
  h.Frames(2);
  EXPECT_EQ(Stats().interstitialLoads, 1);
  EXPECT_EQ(Stats().interstitialShows, 0);
  EXPECT_TRUE(Ad()->loading());
}

TEST_F(PacingTest, CloseMarksTheTimeAndReloads) {
  StartMain();
  Until(30);
  Anuncios::Pausa();
  Anuncios::Pausa();
  h.Frames(2);
  // Ten seconds on screen set the opening mark well apart from the closing one: more than 9 before
  // the main thread runs, 0 after.
  Until(40);
  ASSERT_TRUE(SimulatedAds::CloseInterstitial());
  EXPECT_EQ(Stats().interstitialLoads, 1);
  h.Frames(1);  // the closed event reaches the executor
  EXPECT_GT(Anuncios::DesdeElUltimo(), 9);
  h.Frames(1);  // the main thread marks the time and asks for the next ad
  EXPECT_DOUBLE_EQ(Anuncios::DesdeElUltimo(), 0);
  EXPECT_EQ(Stats().interstitialLoads, 2);
  EXPECT_FALSE(Ad()->showing());
  h.Frames(2);
  EXPECT_TRUE(Ad()->loaded());
  EXPECT_EQ(Lines("[Ads] Interstitial loaded."), 2);
}

TEST_F(PacingTest, AShowFailureReloads) {
  settings.showError = "Renderer gone.";
  Use(settings);
  StartMain();
  Until(30);
  Anuncios::Pausa();
  Anuncios::Pausa();
  h.Frames(3);
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Ads] Interstitial failed to show: Renderer gone."));
  EXPECT_EQ(Stats().interstitialLoads, 2);
  EXPECT_FALSE(SimulatedAds::InterstitialShowing());
  EXPECT_TRUE(std::isinf(Anuncios::DesdeElUltimo()));  // nothing opened
  h.Frames(2);
  EXPECT_TRUE(Ad()->loaded());
}

TEST_F(PacingTest, AChanceWhileAnAdIsOnScreenDoesNothing) {
  StartMain();
  Until(30);
  Anuncios::Pausa();
  Anuncios::Pausa();
  h.Frames(2);
  ASSERT_TRUE(SimulatedAds::InterstitialShowing());
  Until(62);  // the ad stays open past both intervals
  Anuncios::Pausa();
  Anuncios::Siempre();
  h.Frames(2);
  EXPECT_TRUE(SimulatedAds::InterstitialShowing());
  // The ad on screen must not be taken for a missing one, or the chance would ask for a second
  // load.
  EXPECT_EQ(Stats().interstitialLoads, 1);
  EXPECT_EQ(Stats().interstitialShows, 1);
  SimulatedAds::CloseInterstitial();
  h.Frames(4);
  EXPECT_EQ(Stats().interstitialLoads, 2);
  EXPECT_TRUE(Ad()->loaded());
}

TEST_F(PacingTest, SiempreShowsALoadedAdWithoutTheCount) {
  // Second 30 is far short of 1000, so the ad below shows that Siempre also passes over the
  // interstitial's wait.
  setup.secondsToShow = 1000;
  StartMain();
  Until(30);
  Anuncios::Siempre();
  EXPECT_EQ(ShowInterstitialOnInit::TIMES, 0);
  EXPECT_DOUBLE_EQ(Ad()->lastTime(), Time::RealTime());
  h.Frames(2);
  EXPECT_EQ(Stats().interstitialShows, 1);
}

TEST_F(AdsTest, ShowCountsRequestsUpToTimesToShow) {
  setup.timesToShow = 3;
  StartMain();
  Ad()->Show();
  Ad()->Show();
  EXPECT_EQ(Ad()->m_times(), 2);
  EXPECT_EQ(Stats().interstitialShows, 0);
  Ad()->Show();
  // The third request fills timesToShow, starts the count again at 0 and shows the ad.
  EXPECT_EQ(Ad()->m_times(), 0);
  h.Frames(2);
  EXPECT_EQ(Stats().interstitialShows, 1);
}

TEST_F(AdsTest, ShowInterstitialOnInitOffersAChanceWhenTheSceneStarts) {
  StartMain();
  struct Case {
    bool local;
    int chances;
  };
  // The LOCAL case has to come last: it sets lastTime, which would stay at 0 or more for the case
  // after it.
  for (Case c : {Case{false, 1}, Case{true, 2}}) {
    ShowInterstitialOnInit::TIMES = 0;
    platform::Object* o = platform::Object::Create("Oferta");
    o->SetActive(false);
    o->AddComponent<ShowInterstitialOnInit>()->LOCAL = c.local;
    o->SetActive(true);  // enabled: a chance when LOCAL
    h.Frames(1);         // first frame: a chance, without the 30 s rules
    EXPECT_EQ(ShowInterstitialOnInit::TIMES, 1);
    // With LOCAL, enabling uses up the counted chance and the first frame's chance starts the
    // interstitial's clock; without it the one chance is just counted.
    EXPECT_EQ(Ad()->lastTime() >= 0, c.chances == 2);
    platform::Object::Destroy(o);
    h.Frames(1);
  }
}

// ---- the banner ----

TEST_F(AdsTest, TheBannerWishAndItsCover) {
  struct Case {
    bool wanted;
    bool coveredShows;
    bool uncoveredShows;
  };
  for (Case c : {Case{false, false, false}, Case{true, false, true}}) {
    SCOPED_TRACE(c.wanted);
    h.Restart();
    StartMain();
    Anuncios::Banner(c.wanted);
    EXPECT_EQ(SimulatedAds::BannerShowing(), c.wanted);
    Anuncios::BannerTapado(true);
    EXPECT_EQ(SimulatedAds::BannerShowing(), c.coveredShows);
    EXPECT_EQ(Anuncios::BannerQuerido(), c.wanted);
    Anuncios::BannerTapado(false);
    EXPECT_EQ(SimulatedAds::BannerShowing(), c.uncoveredShows);
    EXPECT_EQ(Anuncios::BannerQuerido(), c.wanted);
  }
}

TEST_F(AdsTest, ABannerHiddenBeforeItLoadsStaysHidden) {
  h.LoadScene("Main");
  // No frame has run since the scene loaded, so the wish comes before the banner's load.
  Anuncios::Banner(false);
  h.Frames(4);
  EXPECT_TRUE(BannerAd()->bannerView()->IsLoaded());
  EXPECT_FALSE(SimulatedAds::BannerShowing());
  Anuncios::Banner(true);
  EXPECT_TRUE(SimulatedAds::BannerShowing());
}

TEST_F(AdsTest, BannerCallsAreIgnoredWhileQuitting) {
  StartMain();
  EXPECT_TRUE(Anuncios::BannerQuerido());
  // Hidden first, so that a call wrongly obeyed after the quit would be seen.
  Anuncios::Banner(false);
  ASSERT_FALSE(SimulatedAds::BannerShowing());
  platform::Device::RaiseQuit();
  EXPECT_TRUE(Anuncios::Saliendo());
  Anuncios::Banner(true);
  EXPECT_TRUE(Anuncios::BannerQuerido());  // the wish is stored
  Anuncios::BannerTapado(false);
  EXPECT_FALSE(SimulatedAds::BannerShowing());
  EXPECT_FALSE(BannerAd()->visible());
  const std::size_t listeners = platform::Device::onQuit().ListenerCount();
  h.Restart();  // a new run listens again, once
  EXPECT_FALSE(Anuncios::Saliendo());
  EXPECT_EQ(platform::Device::onQuit().ListenerCount(), listeners);
}

TEST_F(AdsTest, AFailedBannerIsNotAskedForAgain) {
  settings.bannerLoadError = "No fill.";
  Use(settings);
  StartMain();
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Ads] Banner failed to load: No fill."));
  Anuncios::Banner(true);
  Anuncios::BannerTapado(false);
  h.Frames(10);
  // Neither the wish nor uncovering sends a new request after the failure.
  EXPECT_EQ(Stats().bannerRequests, 1);
  EXPECT_FALSE(SimulatedAds::BannerShowing());
}

}  // namespace
}  // namespace Fenlora
