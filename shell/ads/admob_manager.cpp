/*
 * Brings the ads SDK up once and tells waiting code when ads may load. OnWake claims the single
 * manager slot, sets the request configuration and asks for consent; consent leads to
 * InitializeAds, directly or through initializePending, which OnUpdate polls. OnUpdate then waits
 * for the SDK's answer or a timeout, and MarkReady runs the queued actions. This state is shared
 * by the whole class, and the SDK callbacks reach it through flags.
 */
#include "shell/ads/admob_manager.h"

#include <algorithm>
#include <cstdio>

#include "platform/ads/ads.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "shell/ads/banner.h"
#include "shell/ads/interstitial.h"

namespace Fenlora {

const std::vector<std::string>& AdmobManager::OurTestDevices() {
  static const std::vector<std::string> ids = {"3E7A90C4B1D25F68E0A4C7B93D1F5A26", "C0FFEE00D15EA5E0B0BA0FE11A5C0DE5",
                                               "5EED5EED0123456789ABCDEF76543210"};
  return ids;
}

AdmobManager* AdmobManager::Place(const AdObjectsSetup& setup) {
  // Built inactive, so that the manager wakes with the scene's values and its children in place.
  platform::Object* root = platform::Object::Create("AdmobManager", setup.parent);
  root->SetActive(false);
  auto* banner = platform::Object::Create("Banner", root)->AddComponent<Banner>();
  banner->AutoLoad = setup.bannerAutoLoad;
  auto* interstitial = platform::Object::Create("Interstitial", root)->AddComponent<Interstitial>();
  interstitial->AutoLoad = setup.interstitialAutoLoad;
  interstitial->timesToShow = setup.timesToShow;
  interstitial->secondsToShow = setup.secondsToShow;
  auto* manager = root->AddComponent<AdmobManager>();
  manager->TestAds = setup.testAds;
  root->SetActive(true);
  return manager;
}

// Runs the action at once when ads are ready, otherwise queues it for MarkReady in order of
// arrival. Empty actions are dropped, since calling one would throw.
void AdmobManager::WhenReady(std::function<void()> action) {
  if (!action) return;
  if (isReady) {
    action();
    return;
  }
  onReady.push_back(std::move(action));
}

std::string AdmobManager::AdUnitId(std::string_view android, std::string_view, std::string_view androidTestId) {
  // Test mode wins over a real id, and an empty id falls back to the test unit too, so the result
  // is empty only if androidTestId is.
  if (testads) return std::string(androidTestId);
  if (android.empty()) {
    platform::LogWarning("[Ads] No ad unit id set: using Google's test unit " + std::string(androidTestId));
    return std::string(androidTestId);
  }
  // Ids from the app record arrive trimmed at every scene load; others are used as given.
  return std::string(android);
}

void AdmobManager::ResetStatics() {
  admob.Reset();
  testads = false;
  isReady = false;
  onReady.clear();
  initializeCalled = false;
  initializePending.store(false);
  sdkInitialized.store(false);
  // Negative means that initialization has not started, which keeps the timeout in OnUpdate from
  // running.
  initializeTime = -1;
}

void AdmobManager::OnWake() {
  // The first manager wins. A later one leaves before it touches the shared state or asks for
  // consent again.
  if (AdmobManager* other = admob.Get(); other && other != this) {
    object().SetActive(false);
    platform::Object::Destroy(&object());
    return;
  }
  admob = this;
  // AdUnitId reads this shared copy, so it has to be set before unit ids are asked for.
  testads = TestAds;
  platform::Object::KeepAcrossScenes(&object());

  if (!BannerAd) BannerAd = object().GetComponentInChildren<Banner>(true);
  if (!InterstitialAd) InterstitialAd = object().GetComponentInChildren<Interstitial>(true);

  for (const std::string& id : OurTestDevices())
    if (std::find(TestDeviceHashedIds.begin(), TestDeviceHashedIds.end(), id) == TestDeviceHashedIds.end())
      TestDeviceHashedIds.push_back(id);

  // Has to come before GatherConsent, which may start the SDK within the same call.
  platform::MobileAds::SetRequestConfiguration({
      .tagForChildDirectedTreatment = platform::ChildDirectedTreatment::True,
      .maxAdContentRating = platform::MaxAdContentRating::G,
      .testDeviceIds = TestDeviceHashedIds,
  });
  platform::LogInfo(std::string("[Ads] Test ads: ") + (TestAds ? "ON (Google test units)" : "off (real units)") +
                    ", test devices: " + std::to_string(TestDeviceHashedIds.size()));
  GatherConsent();
}

// The consent callbacks run on the SDK's thread: they only log, chain the form and raise the
// pending flag; the per-frame step starts the SDK on the main thread.
void AdmobManager::GatherConsent() {
  platform::ConsentInformation::Update(
      {.tagForUnderAgeOfConsent = true}, [](const std::optional<platform::AdError>& error) {
        if (error) {
          platform::LogWarning("[Ads] Consent info update failed: " + error->message);
          // A failed update does not block ads if the SDK still reports that requests are allowed.
          if (platform::ConsentInformation::CanRequestAds()) initializePending.store(true);
          return;
        }
        platform::ConsentForm::LoadAndShowConsentFormIfRequired([](const std::optional<platform::AdError>& formError) {
          if (formError) platform::LogWarning("[Ads] Consent form failed: " + formError->message);
          const bool can = platform::ConsentInformation::CanRequestAds();
          platform::LogInfo(std::string("[Ads] Consent ready. Can request ads: ") + (can ? "True" : "False"));
          if (can) initializePending.store(true);
        });
      });
  // Consent from an earlier run: no need to wait for the answer.
  if (platform::ConsentInformation::CanRequestAds()) InitializeAds();
}

void AdmobManager::InitializeAds() {
  // Stored consent and a later callback can both lead here, so the second request is ignored.
  if (initializeCalled) return;
  initializeCalled = true;
  initializeTime = platform::Time::RealTime();
  platform::LogInfo("[Ads] Initializing Mobile Ads SDK...");
  platform::MobileAds::Initialize([](const std::optional<platform::InitializationStatus>& status) {
    if (status)
      sdkInitialized.store(true);
    else
      platform::LogWarning("[Ads] Mobile Ads SDK failed to initialize (loading ads anyway after the timeout).");
  });
}

void AdmobManager::OnUpdate() {
  // Reads and clears the flag in one atomic step, so a request raised by another thread in between
  // is not lost.
  if (initializePending.exchange(false)) InitializeAds();
  if (isReady || initializeTime < 0) return;
  if (sdkInitialized.load()) {
    platform::LogInfo("[Ads] Mobile Ads SDK initialized.");
    MarkReady();
  } else if (platform::Time::RealTime() - initializeTime > InitTimeout + platform::Time::Epsilon) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", InitTimeout);
    platform::LogWarning(std::string("[Ads] SDK init callback did not arrive in ") + seconds +
                         " s: loading ads anyway.");
    MarkReady();
  }
}

void AdmobManager::MarkReady() {
  if (isReady) return;
  isReady = true;
  platform::LogInfo("[Ads] Ads ready: the banner and the interstitial load now.");
  // The list is moved out and isReady is already true, so an action that calls WhenReady runs its
  // new action at once and cannot grow the list during the loop.
  auto actions = std::move(onReady);
  onReady.clear();
  for (auto& action : actions) action();
}

}  // namespace Fenlora
