/*
 * Drives the simulated ads SDK through its public calls and checks the callbacks, statistics and
 * engine state that come back. A test edits the fixture's settings and applies them with Use,
 * makes a request that is queued for the worker, then runs frames or calls Flush so that the
 * answer arrives before the expectations read it. Latencies, auto-close and app timers are
 * measured in engine time, so step size times frame count decides what is due. Statistics outlive
 * a Configure but start again with an engine restart. The settings parser is tested apart, through
 * its returned settings and the warnings it logs.
 */
#include "platform/ads/simulated_ads.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/timers.h"
#include "platform/testing/harness.h"

namespace platform {
namespace {

using Testing::EngineTest;
using Settings = SimulatedAds::Settings;

// The SDK installed, restarted with the test's settings: lockstep delivery, no latencies.
class AdsTest : public EngineTest {
 protected:
  // The order matters: an engine start puts the base settings back, so a Configure made before
  // Restart would be lost and the test would run with other delivery and latencies.
  AdsTest() {
    InstallAds();
    h.Restart();
    settings.delivery = Delivery::Lockstep;
    settings.latency = SimulatedAds::Latencies::None();
    SimulatedAds::Configure(settings);
  }
  // Editing the settings member changes nothing by itself; the SDK sees the new values only once
  // they are passed here. The member keeps earlier edits, so a test with several parts must undo
  // those it no longer wants.
  void Use(const Settings& s) { SimulatedAds::Configure(s); }
  Settings settings;
};

TEST_F(AdsTest, CallbacksRunOnTheWorkerOnceTheirLatencyPassedOnTheEngineClock) {
  // With steps of 0.25 s the 0.5 s latency takes two frames: after the first the clock has
  // advanced 0.25 s and the callback is still pending, after the second it has advanced 0.5 s and
  // the callback is due.
  settings.latency.start = 0.5;
  Use(settings);
  h.SetStep(0.25);
  bool called = false;
  bool onWorker = false;
  MobileAds::Initialize([&](const std::optional<InitializationStatus>& status) {
    called = status.has_value();
    onWorker = SimulatedAds::OnWorkerThread() && std::this_thread::get_id() != std::thread::id();
  });
  EXPECT_FALSE(SimulatedAds::OnWorkerThread());
  h.Frames(1);  // 0.25 s
  EXPECT_FALSE(called);
  EXPECT_EQ(SimulatedAds::Pending(), 1);
  h.Frames(1);  // 0.5 s
  EXPECT_TRUE(called);
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(SimulatedAds::GetStats().callbacksDelivered, 1);
}

TEST_F(AdsTest, BackgroundDeliveryRunsWithoutTheMainThread) {
  // No frame runs and nothing is flushed here, so the answer can only come from the worker itself.
  // The promise carries it across threads, and the five second limit turns a lost callback into a
  // failure instead of a hang.
  settings.delivery = Delivery::Background;
  Use(settings);
  std::promise<bool> arrived;
  MobileAds::Initialize([&](const std::optional<InitializationStatus>& s) { arrived.set_value(s.has_value()); });
  auto f = arrived.get_future();
  ASSERT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(f.get());
}

TEST_F(AdsTest, StartCallbackAnswersAsConfigured) {
  struct Case {
    StartCallback answer;
    int calls;
    bool status;
  };
  // Failed still calls back, but with an empty status; Missing never calls back, so Flush has to
  // return without an answer and calls stays 0.
  for (Case c : {Case{StartCallback::Ok, 1, true}, Case{StartCallback::Failed, 1, false},
                 Case{StartCallback::Missing, 0, false}}) {
    settings.startCallback = c.answer;
    Use(settings);
    int calls = 0;
    bool status = false;
    MobileAds::Initialize([&](const std::optional<InitializationStatus>& s) {
      ++calls;
      status = s.has_value();
    });
    SimulatedAds::Flush();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(status, c.status);
  }
  // Start requests are counted, not answers: the Missing case counts too, and the Configure
  // between cases does not reset the number.
  EXPECT_EQ(SimulatedAds::GetStats().startCalls, 3);
}

TEST_F(AdsTest, ConsentFollowsTheSettings) {
  // canBefore is read after the update was requested but before its answer is delivered, canAfter
  // once everything was delivered. forms counts the forms really shown, so a form that fails to
  // load leaves it at 0.
  struct Case {
    const char* name;
    bool given, required, allows;
    std::string updateError, formError;
    bool canBefore, canAfter;
    bool updateFails, formFails;
    int forms;
  };
  // Consent from an earlier run allows ads at once and survives a failed update. Without it, ads
  // need a successful update and then either no required form or an accepted one. For "form
  // accepted" that reads: not allowed before the flush, one form shown, allowed after it.
  const Case cases[] = {
      {"earlier run", true, true, true, "", "", true, true, false, false, 0},
      {"form accepted", false, true, true, "", "", false, true, false, false, 1},
      {"form declined", false, true, false, "", "", false, false, false, false, 1},
      {"not required", false, false, true, "", "", false, true, false, false, 0},
      {"update error", false, true, true, "offline", "", false, false, true, false, 0},
      {"update error, earlier consent", true, true, true, "offline", "", true, true, true, false, 0},
      {"form error", false, true, true, "", "no form", false, false, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected form counts are per case, so each case needs fresh statistics. The settings
    // must be applied after this, since the restart replaces them.
    h.Restart();
    settings.consentGiven = c.given;
    settings.formRequired = c.required;
    settings.formAllowsAds = c.allows;
    settings.updateError = c.updateError;
    settings.formError = c.formError;
    Use(settings);
    std::optional<AdError> updateError, formError;
    bool updated = false, dismissed = false;
    ConsentInformation::Update({.tagForUnderAgeOfConsent = true}, [&](const std::optional<AdError>& e) {
      updated = true;
      updateError = e;
      // The form is requested from inside the update's callback, so the single Flush below must
      // also deliver work queued while it runs. After a failed update no form is requested, which
      // is why dismissed is expected to be the opposite of updateFails.
      if (!e)
        ConsentForm::LoadAndShowConsentFormIfRequired([&](const std::optional<AdError>& fe) {
          dismissed = true;
          formError = fe;
        });
    });
    EXPECT_EQ(ConsentInformation::CanRequestAds(), c.canBefore);
    SimulatedAds::Flush();
    EXPECT_TRUE(updated);
    EXPECT_EQ(updateError.has_value(), c.updateFails);
    if (c.updateFails) { EXPECT_EQ(updateError->message, c.updateError); }
    EXPECT_EQ(dismissed, !c.updateFails);
    EXPECT_EQ(formError.has_value(), c.formFails);
    if (c.formFails) { EXPECT_EQ(formError->message, c.formError); }
    EXPECT_EQ(ConsentInformation::CanRequestAds(), c.canAfter);
    EXPECT_EQ(SimulatedAds::GetStats().formsShown, c.forms);
    // The tag is recorded from the request, so it is there even in the cases where the update
    // fails.
    EXPECT_TRUE(SimulatedAds::GetStats().lastUpdateTaggedUnderAge);
  }
}

TEST_F(AdsTest, RequestConfigurationIsCopied) {
  RequestConfiguration rc{ChildDirectedTreatment::True, MaxAdContentRating::G, {"A1", "B2"}};
  MobileAds::SetRequestConfiguration(rc);
  // Changing the caller's object after the call must not reach the SDK: the list read back still
  // has two ids, without C3.
  rc.testDeviceIds.push_back("C3");
  const RequestConfiguration got = MobileAds::GetRequestConfiguration();
  EXPECT_EQ(got.tagForChildDirectedTreatment, ChildDirectedTreatment::True);
  EXPECT_EQ(got.maxAdContentRating, MaxAdContentRating::G);
  EXPECT_EQ(got.testDeviceIds, (std::vector<std::string>{"A1", "B2"}));
}

TEST_F(AdsTest, BannerLoadsShowsHidesAndFails) {
  Device::SetScreenSize(720, 1280);
  BannerView view(std::string(MobileAds::TestBannerUnit), AdSize::Banner(), AdPosition::Top);
  int loaded = 0;
  view.SetListener({.onLoaded = [&] { ++loaded; }});
  view.LoadAd({});
  // LoadAd only queues the request. The banner appears by itself when the load is delivered in the
  // next frame, with no call to Show.
  EXPECT_FALSE(view.IsShowing());
  h.Frames(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(view.IsShowing());
  EXPECT_TRUE(SimulatedAds::BannerShowing());
  // The scale is 720 / 360 = 2, so 320 x 50 dp becomes 640 x 100 pixels, centred at x = (720 -
  // 640) / 2 = 40. The y axis points up, so touching the top means yMax equals the screen height.
  const Rect r = SimulatedAds::BannerRect();
  EXPECT_FLOAT_EQ(r.yMax(), 1280.0f);  // at the top of the screen
  EXPECT_FLOAT_EQ(r.width, 640.0f);    // 320 dp at 720 / 360 pixels per dp
  EXPECT_FLOAT_EQ(r.height, 100.0f);
  EXPECT_FLOAT_EQ(r.x, 40.0f);
  // Hiding keeps the loaded ad, so Show brings it back at once without another load; the request
  // count at the end would otherwise be higher than 2.
  view.Hide();
  EXPECT_FALSE(SimulatedAds::BannerShowing());
  view.Show();
  EXPECT_TRUE(SimulatedAds::BannerShowing());
  view.Destroy();
  EXPECT_FALSE(SimulatedAds::BannerShowing());

  settings.bannerLoadError = "No fill.";
  Use(settings);
  BannerView failing("unit", AdSize::Banner(), AdPosition::Top);
  std::string message;
  failing.SetListener({.onLoadFailed = [&](const AdError& e) { message = e.message; }});
  failing.LoadAd({});
  SimulatedAds::Flush();
  EXPECT_EQ(message, "No fill.");
  EXPECT_FALSE(failing.IsLoaded());
  const auto stats = SimulatedAds::GetStats();
  EXPECT_EQ(stats.bannerRequests, 2);
  EXPECT_EQ(stats.bannerUnits, (std::vector<std::string>{std::string(MobileAds::TestBannerUnit), "unit"}));
}

TEST_F(AdsTest, ADestroyedBannerHearsNothing) {
  int events = 0;
  {
    // The view leaves its scope with the load still queued. The flush after it must neither call
    // the dead view's listener nor put the strip on the screen.
    BannerView view("unit", AdSize::Banner(), AdPosition::Top);
    view.SetListener({.onLoaded = [&] { ++events; }});
    view.LoadAd({});
  }
  SimulatedAds::Flush();
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(SimulatedAds::BannerShowing());
}

// Loads one interstitial and hands it over.
InterstitialAd LoadOne(std::optional<AdError>* errorOut = nullptr) {
  // The callback writes to this local by reference, which works because Flush delivers it before
  // the function returns. If the load fails or the answer is empty, the returned ad is not valid.
  InterstitialAd held;
  InterstitialAd::Load("unit", {}, [&](InterstitialAd ad, const std::optional<AdError>& e) {
    held = std::move(ad);
    // Written on success too, as an empty optional, so the caller can tell an answer without an ad
    // and without an error from a failed load.
    if (errorOut) *errorOut = e;
  });
  SimulatedAds::Flush();
  return held;
}

TEST_F(AdsTest, InterstitialOpensClosesAndShowsOnce) {
  InterstitialAd ad = LoadOne();
  ASSERT_TRUE(ad.Valid());
  EXPECT_EQ(ad.adUnitId(), "unit");
  std::vector<std::string> events;
  ad.SetListener({.onOpened = [&] { events.push_back("opened"); },
                  .onClosed = [&] { events.push_back("closed"); },
                  .onFailedToShow = [&](const AdError& e) { events.push_back("failed: " + e.message); }});
  EXPECT_TRUE(ad.CanShowAd());
  ad.Show();
  EXPECT_TRUE(SimulatedAds::InterstitialShowing());
  // The ad is spent as soon as Show is called, before its opened event has been delivered.
  EXPECT_FALSE(ad.CanShowAd());
  SimulatedAds::Flush();
  EXPECT_TRUE(SimulatedAds::CloseInterstitial());
  // With no card left to close, the call returns false and adds no second closed event.
  EXPECT_FALSE(SimulatedAds::CloseInterstitial());
  SimulatedAds::Flush();
  // Showing a spent ad reports through onFailedToShow and is not counted as a show, so
  // interstitialShows stays at 1.
  ad.Show();
  SimulatedAds::Flush();
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed", "failed: The ad has already been shown."}));
  EXPECT_EQ(SimulatedAds::GetStats().interstitialShows, 1);
}

TEST_F(AdsTest, InterstitialFailuresAsConfigured) {
  settings.interstitialLoadError = "No fill.";
  Use(settings);
  std::optional<AdError> error;
  EXPECT_FALSE(LoadOne(&error).Valid());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "No fill.");

  settings.interstitialLoadError.clear();
  // The answer can hold neither an ad nor an error. Code that looks only at the error would take
  // this for a success, so the ad's validity has to be checked as well.
  settings.interstitialEmptyAnswer = true;
  Use(settings);
  error.reset();
  EXPECT_FALSE(LoadOne(&error).Valid());
  EXPECT_FALSE(error);

  settings.interstitialEmptyAnswer = false;
  // Here the load succeeds and the failure comes only from Show, through the ad's own listener.
  settings.showError = "Renderer gone.";
  Use(settings);
  InterstitialAd ad = LoadOne();
  std::string failed;
  ad.SetListener({.onFailedToShow = [&](const AdError& e) { failed = e.message; }});
  ad.Show();
  SimulatedAds::Flush();
  EXPECT_EQ(failed, "Renderer gone.");
  EXPECT_FALSE(SimulatedAds::InterstitialShowing());

  settings.showError.clear();
  settings.canShow = false;
  Use(settings);
  EXPECT_FALSE(LoadOne().CanShowAd());
  // One load for each of the four parts above, including the one that failed and the one answered
  // empty.
  EXPECT_EQ(SimulatedAds::GetStats().interstitialLoads, 4);
}

TEST_F(AdsTest, ADestroyedInterstitialHearsNothingAndLeavesTheScreen) {
  InterstitialAd ad = LoadOne();
  int events = 0;
  ad.SetListener({.onOpened = [&] { ++events; }, .onClosed = [&] { ++events; }});
  ad.Show();
  // Destroyed between Show and the delivery of its opened event: that event is dropped, and taking
  // the card away reports no closed event either.
  ad.Destroy();
  SimulatedAds::Flush();
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(SimulatedAds::InterstitialShowing());
}

TEST_F(AdsTest, ATapOnTheCloseButtonClosesTheCard) {
  Device::SetScreenSize(540, 960);
  InterstitialAd ad = LoadOne();
  bool closed = false;
  ad.SetListener({.onClosed = [&] { closed = true; }});
  ad.Show();
  h.Frames(1);
  // Read after a frame with the card up; the width check below makes sure there is a real button
  // to aim at.
  const Rect button = SimulatedAds::CloseButtonRect();
  ASSERT_GT(button.width, 0);
  EXPECT_LE(button.xMax(), 540.0f);
  EXPECT_LE(button.yMax(), 960.0f);
  Input::Push({RawInputKind::PointerDown, 0, {button.x - 5, button.y - 5}});  // beside it
  h.Frames(1);
  EXPECT_TRUE(SimulatedAds::InterstitialShowing());
  Input::Push({RawInputKind::PointerDown, 0, button.center()});
  Input::Push({RawInputKind::PointerUp, 0, button.center()});
  h.Frames(2);  // the tap closes it; the closed event comes at the next frame's start
  EXPECT_FALSE(SimulatedAds::InterstitialShowing());
  EXPECT_TRUE(closed);
}

// Counts what the app gets while the card is up: updates, routine steps.
class Latido : public Component {
 public:
  void OnUpdate() override { ++updates; }
  int updates = 0;
};

// Adds one for each frame the routine is resumed, never at its start, because the wait comes
// first. It never ends and keeps a reference, so the counter must outlive it.
Routine Pasos(int& pasos) {
  for (;;) {
    co_await NextFrame{};
    ++pasos;
  }
}

TEST_F(AdsTest, AShownCardPausesTheAppAndHoldsItsScenesUntilItCloses) {
  Device::SetScreenSize(540, 960);
  auto* latido = Object::Create("app")->AddComponent<Latido>();
  int pasos = 0, toques = 0, retrasadas = 0;
  latido->StartRoutine(Pasos(pasos));
  // Stands for the app's event system: an input hook of the app's own.
  const int hook = Engine::AddPhaseHook(FramePhase::Input, [&] {
    for (const RawInput& e : Input::FrameEvents()) toques += e.kind == RawInputKind::PointerDown;
  });
  std::vector<bool> pausas;
  auto pausa = Device::onPause().Subscribe([&](bool p) { pausas.push_back(p); });
  InterstitialAd ad = LoadOne();
  ad.Show();
  h.Frames(1);
  ASSERT_TRUE(Engine::Covered());
  EXPECT_EQ(pausas, (std::vector<bool>{true}));
  // Taken once the card covers the app, so whatever ran before that is not counted against the
  // pause.
  const int updates = latido->updates, antes = pasos;
  // Due after 0.01 s, far less than the ten frames below, so it stays silent only if the app's
  // timers are held while the card is up.
  Timers::After(0.01, [&] { ++retrasadas; });
  const Rect button = SimulatedAds::CloseButtonRect();
  Input::Push({RawInputKind::PointerDown, 0, {20, 20}});  // on the card, over the app
  h.Frames(10);
  EXPECT_EQ(latido->updates, updates);
  EXPECT_EQ(pasos, antes);
  EXPECT_EQ(retrasadas, 0);
  EXPECT_EQ(toques, 0);
  // The close tap closes the card and reaches nothing under it either.
  Input::Push({RawInputKind::PointerDown, 0, button.center()});
  h.Frames(1);
  EXPECT_EQ(toques, 0);
  Input::Push({RawInputKind::PointerUp, 0, button.center()});
  h.Frames(1);
  EXPECT_FALSE(SimulatedAds::InterstitialShowing());
  EXPECT_FALSE(Engine::Covered());
  EXPECT_EQ(pausas, (std::vector<bool>{true, false}));
  // The timer was held, not dropped: it fires once the card is gone, and exactly once.
  h.Frames(2);
  EXPECT_GT(latido->updates, updates);
  EXPECT_GT(pasos, antes);
  EXPECT_EQ(retrasadas, 1);
  // The same spot that reached nothing while covered now reaches the app's hook.
  Input::Push({RawInputKind::PointerDown, 1, {20, 20}});
  h.Frames(1);
  EXPECT_EQ(toques, 1);
  // The hook captures locals of this test by reference, so it must be gone before they are.
  Engine::RemovePhaseHook(hook);
}

TEST_F(AdsTest, APauseFromTheSystemIsNotLiftedByTheCard) {
  // Paused before the card opens. Closing the card uncovers the engine but must leave this pause
  // in place, so Covered and Paused end up different.
  Device::RaisePause(true);
  InterstitialAd ad = LoadOne();
  ad.Show();
  h.Frames(1);
  EXPECT_TRUE(Engine::Covered());
  SimulatedAds::CloseInterstitial();
  h.Frames(2);
  EXPECT_FALSE(Engine::Covered());
  EXPECT_TRUE(Device::Paused());
  Device::RaisePause(false);
}

TEST_F(AdsTest, AutoCloseAfterTheConfiguredSeconds) {
  settings.interstitialAutoClose = 1;
  Use(settings);
  // Four steps of 0.25 s make the configured second: at 0.75 s the card is still up, and the
  // fourth frame closes it.
  h.SetStep(0.25);
  InterstitialAd ad = LoadOne();
  ad.Show();
  h.Frames(3);
  EXPECT_TRUE(SimulatedAds::InterstitialShowing());
  h.Frames(1);
  EXPECT_FALSE(SimulatedAds::InterstitialShowing());
}

TEST_F(AdsTest, DeviceScale) {
  std::string error;
  Device::SetDpi(0);
  EXPECT_FALSE(MobileAds::DeviceScale(&error));
  EXPECT_EQ(error, "the display reports no density");
  // Density is relative to 160 dpi, so 480 / 160 = 3. A configured displayScale replaces this
  // value, and a configured error wins over both: the last part fails although displayScale is
  // still 2.5.
  Device::SetDpi(480);
  EXPECT_FLOAT_EQ(MobileAds::DeviceScale().value_or(0), 3.0f);
  settings.displayScale = 2.5f;
  Use(settings);
  EXPECT_FLOAT_EQ(MobileAds::DeviceScale().value_or(0), 2.5f);
  settings.displayScaleError = "metrics unavailable";
  Use(settings);
  EXPECT_FALSE(MobileAds::DeviceScale(&error));
  EXPECT_EQ(error, "metrics unavailable");
}

TEST_F(AdsTest, EngineStartDropsPendingWorkAndRestoresTheBaseSettings) {
  Settings base;
  base.delivery = Delivery::Lockstep;
  base.bannerLoadError = "base";
  SimulatedAds::SetBaseSettings(base);
  // Ten seconds of latency keep the start callback pending until the restart.
  settings.latency.start = 10;
  Use(settings);
  bool called = false;
  MobileAds::Initialize([&](const std::optional<InitializationStatus>&) { called = true; });
  ConsentInformation::Update({}, {});
  h.Restart();
  EXPECT_EQ(SimulatedAds::Pending(), 0);
  EXPECT_EQ(SimulatedAds::GetStats().startCalls, 0);
  EXPECT_EQ(SimulatedAds::Current().bannerLoadError, "base");
  // Shows that the old callback was dropped and not merely delayed past the restart.
  SimulatedAds::Flush();
  EXPECT_FALSE(called);
  // Base settings outlast an engine start, so without this line the "base" load error would carry
  // over into later tests.
  SimulatedAds::SetBaseSettings({});
}

TEST_F(AdsTest, SettingsFile) {
  const std::string path = h.TempFolder() + "/ads.json";
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // it is loaded.
  std::ofstream(path) << R"({"consentGiven": true, "startCallback": "missing", "delivery": "lockstep",
    "bannerLoadError": "none", "latency": {"start": 2, "banner": 0.25}, "displayScale": 2})";
  auto s = SimulatedAds::LoadSettingsFile(path);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->consentGiven);
  EXPECT_EQ(s->startCallback, StartCallback::Missing);
  EXPECT_EQ(s->delivery, Delivery::Lockstep);
  // The error text is taken literally: "none" is a message like any other and does not mean that
  // there is no error.
  EXPECT_EQ(s->bannerLoadError, "none");
  EXPECT_DOUBLE_EQ(s->latency.start, 2);
  EXPECT_DOUBLE_EQ(s->latency.banner, 0.25);
  // Keys the file leaves out keep their defaults, inside latency as well as at the top level.
  EXPECT_DOUBLE_EQ(s->latency.consentForm, Settings{}.latency.consentForm);
  EXPECT_FLOAT_EQ(s->displayScale, 2);
  EXPECT_TRUE(s->formRequired);

  EXPECT_FALSE(SimulatedAds::LoadSettingsFile(h.TempFolder() + "/missing.json"));
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Ads] Cannot read the ads settings " + h.TempFolder() +
                                              "/missing.json: No such file or directory"));
  // Valid JSON, but an array at the top level rejects the whole file, unlike a single bad key.
  std::ofstream(path) << "[1, 2]";
  EXPECT_FALSE(SimulatedAds::LoadSettingsFile(path));
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Ads] Cannot parse the ads settings " + path + ": not a JSON object"));
}

// A warning holding part.
bool WarnedWith(const Testing::Harness& h, const std::string& part) {
  // Searches the whole log since it was last cleared, for part anywhere in the text, so part must
  // be specific enough not to match another warning.
  for (const auto& l : h.Log())
    if (l.level == LogLevel::Warning && l.text.find(part) != std::string::npos) return true;
  return false;
}

// Every wrong-typed or out-of-range value keeps its default, and a warning names the key.
TEST_F(AdsTest, SettingsNameEveryKeyTheyIgnore) {
  // Types are not converted: 1 is no boolean, and null counts as a wrong value, not as a missing
  // key. 1e39 fits a double but lies beyond the largest float, about 3.4e38, and is refused as out
  // of range.
  const std::string text = R"({"consentGiven": "yes", "formRequired": 1, "updateError": 5,
    "startCallback": "later", "delivery": 3, "interstitialAutoClose": -1, "displayScale": -2,
    "canShow": null, "latency": {"start": -0.5, "banner": "soon", "show": 1e39, "consentForm": 0.2}})";
  auto s = SimulatedAds::ParseSettings(text);
  ASSERT_TRUE(s);
  const Settings d;
  EXPECT_EQ(s->consentGiven, d.consentGiven);
  EXPECT_EQ(s->formRequired, d.formRequired);
  EXPECT_EQ(s->startCallback, d.startCallback);
  EXPECT_EQ(s->delivery, d.delivery);
  EXPECT_DOUBLE_EQ(s->interstitialAutoClose, d.interstitialAutoClose);
  EXPECT_FLOAT_EQ(s->displayScale, d.displayScale);
  EXPECT_DOUBLE_EQ(s->latency.start, d.latency.start);
  EXPECT_DOUBLE_EQ(s->latency.banner, d.latency.banner);
  EXPECT_DOUBLE_EQ(s->latency.consentForm, 0.2);  // a good value beside them still counts
  // Nested keys are named by their dotted path, so a bad latency can be told from a key at the top
  // level.
  for (const char* key :
       {"consentGiven", "formRequired", "updateError", "startCallback", "delivery", "interstitialAutoClose",
        "displayScale", "canShow", "latency.start", "latency.banner", "latency.show"}) {
    EXPECT_TRUE(WarnedWith(h, std::string("[Ads] Ignored \"") + key + "\" in the ads settings: ")) << key;
  }
  EXPECT_TRUE(WarnedWith(h,
                         "\"startCallback\" in the ads settings: expected one of \"ok\", \"failed\", "
                         "\"missing\"; the default stays."));
  h.ClearLog();
  ASSERT_TRUE(SimulatedAds::ParseSettings(R"({"latency": [1]})"));
  EXPECT_TRUE(WarnedWith(h, "[Ads] Ignored \"latency\" in the ads settings: expected an object"));
}

// A folder or a FIFO at the settings path, and latencies nested 10,000 levels deep: a warning,
// never an exception, a wait or a stack overflow.
TEST_F(AdsTest, SettingsFileThatIsNoFileOrTooDeep) {
  const std::string folder = h.TempFolder() + "/carpeta.json";
  std::filesystem::create_directories(folder);
  const std::string fifo = h.TempFolder() + "/tubo.json";
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here, so
  // the loader has to look at the kind of file before it reads.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(SimulatedAds::LoadSettingsFile(folder));
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Ads] Cannot read the ads settings " + folder + ": Is a directory"));
  EXPECT_FALSE(SimulatedAds::LoadSettingsFile(fifo));
  EXPECT_TRUE(
      h.Logged(LogLevel::Warning, "[Ads] Cannot read the ads settings " + fifo + ": not a regular file (a FIFO)"));

  const std::string deep = h.TempFolder() + "/hondo.json";
  // The brackets are balanced, so depth is the only reason to refuse this text. It rejects the
  // whole file, where a latency that is merely of the wrong type is just ignored.
  std::ofstream(deep) << R"({"latency": )" << std::string(10000, '[') << std::string(10000, ']') << "}";
  EXPECT_FALSE(SimulatedAds::LoadSettingsFile(deep));
  EXPECT_TRUE(WarnedWith(h, "[Ads] Cannot parse the ads settings " + deep + ": nested deeper than 64 levels"));
}

}  // namespace
}  // namespace platform
