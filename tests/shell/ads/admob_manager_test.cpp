// The ad manager: request configuration, consent, the SDK start with its time-out, readiness,
// unit ids from the app record, and one manager per run.
#include "shell/ads/admob_manager.h"

#include "tests/shell/ads/ads_test_support.h"

namespace Fenlora {
namespace {

using platform::LogLevel;
using platform::MobileAds;
using platform::SimulatedAds;
using Testing::AdsTest;

constexpr const char* BannerTestWarning =
    "[Ads] No ad unit id set: using Google's test unit ca-app-pub-3940256099942544/6300978111";

TEST_F(AdsTest, DefaultPathFromConsentToLoadedAdsInOrder) {
  StartMain();
  const char* lines[] = {
      "[Ads] Test ads: off (real units), test devices: 5",
      "[Ads] Consent ready. Can request ads: True",
      "[Ads] Initializing Mobile Ads SDK...",
      "[Ads] Mobile Ads SDK initialized.",
      "[Ads] Ads ready: the banner and the interstitial load now.",
      "[Ads] Requesting banner ca-app-pub-1111/2222",
      "[Ads] Banner loaded.",
      "[Ads] Interstitial loaded.",
  };
  // Each index has to exceed the one before, which fixes the order; -1 lets the first line stand
  // at index 0.
  int last = -1;
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const int at = IndexOf(line);
    EXPECT_GT(at, last);
    last = at;
    EXPECT_EQ(Lines(line), 1);
  }
  EXPECT_TRUE(h.Logged(LogLevel::Info, "[Ads] Ads ready: the banner and the interstitial load now."));
  EXPECT_TRUE(AdmobManager::IsReady());
  EXPECT_TRUE(Ad()->loaded());
  EXPECT_TRUE(SimulatedAds::BannerShowing());
  // Eight is the length of the table above, so no other line with this prefix was logged.
  EXPECT_EQ(LinesStarting("[Ads]"), 8);  // nothing else, no warning
}

TEST_F(AdsTest, RequestConfigurationForChildrenAndConsentTaggedUnderAge) {
  StartMain();
  const auto rc = MobileAds::GetRequestConfiguration();
  EXPECT_EQ(rc.tagForChildDirectedTreatment, platform::ChildDirectedTreatment::True);
  EXPECT_EQ(rc.maxAdContentRating, platform::MaxAdContentRating::G);
  // Two ids of a fresh manager plus the three built-in ones.
  EXPECT_EQ(rc.testDeviceIds.size(), 5u);
  // The merged list is written back into the manager's own field, so both hold the same ids in the
  // same order.
  EXPECT_EQ(rc.testDeviceIds, Manager()->TestDeviceHashedIds);
  for (const auto& id : AdmobManager::OurTestDevices())
    EXPECT_NE(std::find(rc.testDeviceIds.begin(), rc.testDeviceIds.end(), id), rc.testDeviceIds.end());
  for (const auto& id : rc.testDeviceIds) {
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  }
  EXPECT_EQ(Stats().consentUpdates, 1);
  EXPECT_TRUE(Stats().lastUpdateTaggedUnderAge);
  EXPECT_EQ(Stats().formsShown, 1);
}

TEST_F(AdsTest, BuiltInTestDevicesAreMergedWithoutDuplicates) {
  platform::Object* o = platform::Object::Create("AdmobManager");
  // Kept inactive while the component is added, so the ids below are in place before the manager
  // wakes; activating the object sets off the merge.
  o->SetActive(false);
  auto* m = o->AddComponent<AdmobManager>();
  // One id repeats a built-in one and the other is new: three built-in plus one makes four, not
  // five.
  m->TestDeviceHashedIds = {AdmobManager::OurTestDevices()[1], "00000000000000000000000000000000"};
  o->SetActive(true);
  EXPECT_EQ(m->TestDeviceHashedIds.size(), 4u);
  EXPECT_EQ(MobileAds::GetRequestConfiguration().testDeviceIds.size(), 4u);
  EXPECT_TRUE(h.Logged(LogLevel::Info, "[Ads] Test ads: off (real units), test devices: 4"));
}

TEST_F(AdsTest, RecordIdsWithBlanksAreTrimmed) {
  StartMain();
  // Checked in two places, the ad objects and the units asked for, so a trim that reached only one
  // of them would show.
  EXPECT_EQ(BannerAd()->Android, "ca-app-pub-1111/2222");
  EXPECT_EQ(Ad()->Android, "ca-app-pub-1111/3333");
  EXPECT_EQ(Stats().bannerUnits, (std::vector<std::string>{"ca-app-pub-1111/2222"}));
  EXPECT_EQ(Stats().interstitialUnits, (std::vector<std::string>{"ca-app-pub-1111/3333"}));
}

TEST_F(AdsTest, TestAdsGiveTheTestUnitsWithNoWarning) {
  setup.testAds = true;
  StartMain();
  EXPECT_TRUE(h.Logged(LogLevel::Info, "[Ads] Test ads: ON (Google test units), test devices: 5"));
  EXPECT_EQ(Stats().bannerUnits, (std::vector<std::string>{std::string(MobileAds::TestBannerUnit)}));
  EXPECT_EQ(Stats().interstitialUnits, (std::vector<std::string>{std::string(MobileAds::TestInterstitialUnit)}));
  EXPECT_EQ(LinesStarting("[Ads] No ad unit id"), 0);
  EXPECT_TRUE(h.Logged(LogLevel::Info, "[Ads] Requesting banner ca-app-pub-3940256099942544/6300978111"));
}

TEST_F(AdsTest, AnEmptyRecordIdWarnsAndUsesTheTestUnit) {
  // Only the banner id is blank. Record ids are trimmed before a unit is chosen, so three spaces
  // count as empty here, while the interstitial keeps its own id.
  MontarPaquete(R"({"banner": "   ", "intersticial": "ca-app-pub-1/2"})");
  StartMain();
  EXPECT_TRUE(h.Logged(LogLevel::Warning, BannerTestWarning));
  EXPECT_EQ(Lines(BannerTestWarning), 1);
  EXPECT_EQ(Stats().bannerUnits, (std::vector<std::string>{std::string(MobileAds::TestBannerUnit)}));
  EXPECT_EQ(Stats().interstitialUnits, (std::vector<std::string>{"ca-app-pub-1/2"}));
}

// Test ads win over a set id and stay silent. Without them a non-empty id is used as it stands,
// blanks included, since this function does not trim; an empty one gives the test unit and a
// warning. The iOS id is passed in but is not the expected answer in these cases.
TEST_F(AdsTest, AdUnitIdRules) {
  struct Case {
    bool testAds;
    const char* android;
    const char* expected;
    bool warns;
  };
  const Case cases[] = {
      {false, "ca-app-pub-9/9", "ca-app-pub-9/9", false},
      {false, "", "test-unit", true},
      {false, " \t", " \t", false},  // only a missing or empty id falls back
      {true, "ca-app-pub-9/9", "test-unit", false},
      {true, "", "test-unit", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.android);
    h.Restart();
    h.ClearLog();
    setup.testAds = c.testAds;
    h.LoadScene("Main");
    // Drops the lines from the scene load, so the warning checked below can come only from the
    // direct call.
    h.ClearLog();
    EXPECT_EQ(AdmobManager::AdUnitId(c.android, "ios-unit", "test-unit"), c.expected);
    EXPECT_EQ(h.Logged(LogLevel::Warning, "[Ads] No ad unit id set: using Google's test unit test-unit"), c.warns);
  }
}

TEST_F(AdsTest, ConsentFromAnEarlierRunStartsTheSdkRightAfterTheUpdateIsAsked) {
  settings.consentGiven = true;
  Use(settings);
  h.LoadScene("Main");  // the manager woke in this frame; no callback has run yet
  EXPECT_TRUE(h.Logged(LogLevel::Info, "[Ads] Initializing Mobile Ads SDK..."));
  EXPECT_EQ(Stats().consentUpdates, 1);
  EXPECT_EQ(Stats().startCalls, 1);
  // With no callback delivered yet, the start came from the stored consent alone, not from the
  // answer to the update.
  EXPECT_EQ(Stats().callbacksDelivered, 0);
  h.Frames(4);
  EXPECT_LT(IndexOf("[Ads] Initializing Mobile Ads SDK..."), IndexOf("[Ads] Consent ready. Can request ads: True"));
  EXPECT_EQ(Stats().startCalls, 1);  // the consent answer does not start it twice
  EXPECT_EQ(Stats().formsShown, 0);
  EXPECT_TRUE(Ad()->loaded());
}

// A missing answer and a failed one end alike: both wait out the limit and then load. The failed
// one adds its own warning but does not shorten the wait.
TEST_F(AdsTest, NoStartCallbackWarnsOnTheFirstFramePastFourSecondsThenLoadsOnce) {
  struct Case {
    platform::StartCallback answer;
    bool failureWarning;
  };
  for (Case c : {Case{platform::StartCallback::Missing, false}, Case{platform::StartCallback::Failed, true}}) {
    h.Restart();
    h.ClearLog();
    h.SetStep(0.25);  // exact in binary: 16 frames are exactly 4 s
    settings.startCallback = c.answer;
    Use(settings);
    h.LoadScene("Main");
    // The start has been asked for by the end of this frame, so the 16 frames below are counted
    // from here.
    h.Frames(1);
    ASSERT_TRUE(h.Logged("[Ads] Initializing Mobile Ads SDK..."));
    h.Frames(16);  // exactly 4 s after the start was asked
    EXPECT_EQ(h.Logged(LogLevel::Warning,
                       "[Ads] Mobile Ads SDK failed to initialize (loading ads anyway after the timeout)."),
              c.failureWarning);
    // At exactly 16 * 0.25 = 4 s nothing has fired: the limit must be passed, not just reached, so
    // it is the next frame, at 4.25 s, that loads the ads.
    EXPECT_FALSE(h.Logged("[Ads] SDK init callback did not arrive in 4 s: loading ads anyway."));
    EXPECT_FALSE(AdmobManager::IsReady());
    EXPECT_EQ(Stats().bannerRequests, 0);
    h.Frames(1);
    EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Ads] SDK init callback did not arrive in 4 s: loading ads anyway."));
    EXPECT_TRUE(AdmobManager::IsReady());
    EXPECT_FALSE(h.Logged("[Ads] Mobile Ads SDK initialized."));
    EXPECT_EQ(Stats().bannerRequests, 1);
    EXPECT_EQ(Stats().interstitialLoads, 1);
    // Five more seconds show that the time-out fires once and asks for no second banner or
    // interstitial.
    h.Frames(20);
    EXPECT_EQ(Stats().bannerRequests, 1);
    EXPECT_EQ(Stats().interstitialLoads, 1);
    EXPECT_EQ(Lines("[Ads] SDK init callback did not arrive in 4 s: loading ads anyway."), 1);
    h.SetStep(platform::Testing::Harness::DefaultStep);
  }
}

// A refusal, a failed update and a failed form each leave the SDK unstarted. In both error cases
// the form is set to allow ads, so it is the error that holds them back.
TEST_F(AdsTest, ConsentNeverAllowingAdsRequestsNothing) {
  struct Case {
    const char* name;
    bool formAllows;
    std::string updateError, formError;
    const char* line;
    LogLevel level;
  };
  const Case cases[] = {
      {"declined", false, "", "", "[Ads] Consent ready. Can request ads: False", LogLevel::Info},
      {"update failed", true, "Network error.", "", "[Ads] Consent info update failed: Network error.",
       LogLevel::Warning},
      {"form failed", true, "", "Form unavailable.", "[Ads] Consent form failed: Form unavailable.", LogLevel::Warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.Restart();
    h.ClearLog();
    settings.formAllowsAds = c.formAllows;
    settings.updateError = c.updateError;
    settings.formError = c.formError;
    Use(settings);
    h.LoadScene("Main");
    Until(31);
    // The four second limit does not help here: it runs from the SDK start, which never comes, so
    // neither waiting nor pausing makes the manager ready.
    Anuncios::Pausa();
    Anuncios::Pausa();
    Anuncios::Pausa();
    h.Frames(2);
    EXPECT_TRUE(h.Logged(c.level, c.line));
    EXPECT_FALSE(AdmobManager::IsReady());
    EXPECT_EQ(Stats().startCalls, 0);
    EXPECT_EQ(Stats().bannerRequests, 0);
    EXPECT_EQ(Stats().interstitialLoads, 0);
    EXPECT_FALSE(h.Logged("[Ads] Initializing Mobile Ads SDK..."));
  }
}

// Ads may go ahead on consent kept from an earlier run even when the update fails, and also where
// no form is required. A null warning means there is none to look for.
TEST_F(AdsTest, FailuresThatStillAllowAdsStartTheSdk) {
  struct Case {
    bool given;
    std::string updateError, formError;
    const char* warning;
  };
  const Case cases[] = {
      {true, "Network error.", "", "[Ads] Consent info update failed: Network error."},
      {false, "", "", nullptr},
  };
  for (const Case& c : cases) {
    h.Restart();
    h.ClearLog();
    settings.consentGiven = c.given;
    settings.formRequired = false;  // outside the consent regions: no form, ads allowed
    settings.updateError = c.updateError;
    Use(settings);
    StartMain();
    if (c.warning) { EXPECT_TRUE(h.Logged(LogLevel::Warning, c.warning)); }
    EXPECT_TRUE(AdmobManager::IsReady());
    EXPECT_EQ(Stats().startCalls, 1);
    EXPECT_EQ(Stats().formsShown, 0);
  }
}

TEST_F(AdsTest, ASecondMainManagerDestroysItselfAndTheFirstKeepsItsAds) {
  StartMain();
  AdmobManager* first = Manager();
  const platform::BannerView* view = BannerAd()->bannerView();
  ASSERT_NE(view, nullptr);
  // Marks the surviving banner, so the last check can tell whether loading Main again copied the
  // record's id onto it.
  BannerAd()->Android = "changed";
  h.LoadScene("Juego");
  h.LoadScene("Main");
  h.Frames(5);
  EXPECT_EQ(Manager(), first);
  EXPECT_EQ(BannerAd()->bannerView(), view);
  EXPECT_TRUE(SimulatedAds::BannerShowing());
  EXPECT_TRUE(Ad()->loaded());
  int managers = 0;
  // Inactive objects are searched too, so a second manager that was merely switched off would
  // still be counted.
  for (platform::Object* root : platform::Object::Roots())
    managers += static_cast<int>(root->GetComponentsInChildren<AdmobManager>(true).size());
  EXPECT_EQ(managers, 1);
  // Main was loaded twice, yet each request was made once: the second manager went away without
  // asking for consent or ads.
  EXPECT_EQ(Stats().bannerRequests, 1);
  EXPECT_EQ(Stats().interstitialLoads, 1);
  EXPECT_EQ(Stats().consentUpdates, 1);
  EXPECT_EQ(Lines("[Ads] Test ads: off (real units), test devices: 5"), 1);
  // The copy at each scene load reaches the first manager's objects.
  EXPECT_EQ(BannerAd()->Android, "ca-app-pub-1111/2222");
}

// Actions can be queued before the manager's scene is loaded. A null one is accepted and dropped,
// and the third runs inside the call itself, with no frame in between.
TEST_F(AdsTest, WhenReadyRunsQueuedActionsInOrderThenAtOnce) {
  std::vector<int> order;
  AdmobManager::WhenReady(nullptr);
  AdmobManager::WhenReady([&] { order.push_back(1); });
  AdmobManager::WhenReady([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  StartMain();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  AdmobManager::WhenReady([&] { order.push_back(3); });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// A restart has to clear the ready flag, the instance and the counter, or the second run would
// seem ready before it began. One start call, not two, shows that the simulator's counts begin
// anew as well.
TEST_F(AdsTest, EngineStartResetsTheStatics) {
  StartMain();
  ASSERT_TRUE(AdmobManager::IsReady());
  h.Restart();
  EXPECT_FALSE(AdmobManager::IsReady());
  EXPECT_EQ(AdmobManager::Instance(), nullptr);
  EXPECT_EQ(ShowInterstitialOnInit::TIMES, 0);
  StartMain();
  EXPECT_EQ(Stats().startCalls, 1);
  EXPECT_TRUE(AdmobManager::IsReady());
}

// With no manager in the scene, asking for the banner or a pause has to pass without effect and
// leave the counter at 0.
TEST_F(AdsTest, ASceneLoadWithNoManagerChangesNothing) {
  h.LoadScene("Juego");
  h.Frames(3);
  EXPECT_EQ(AdmobManager::Instance(), nullptr);
  EXPECT_EQ(LinesStarting("[Ads]"), 0);
  EXPECT_EQ(Stats().consentUpdates, 0);
  Anuncios::Banner(true);  // nothing to show it on
  Until(31);
  Anuncios::Pausa();
  EXPECT_EQ(ShowInterstitialOnInit::TIMES, 0);
}

}  // namespace
}  // namespace Fenlora
