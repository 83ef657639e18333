// The one ad manager of the app: lives across scene changes, configures the ads SDK for a
// children's app, gathers consent and starts the SDK; its banner and interstitial load once the
// SDK counts as ready.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Fenlora {

class Banner;
class Interstitial;

// Scene data of the ad objects that AdmobManager::Place creates.
struct AdObjectsSetup {
  bool testAds = false;
  bool bannerAutoLoad = true;
  bool interstitialAutoLoad = true;
  int timesToShow = 1;
  float secondsToShow = 30;
  platform::Object* parent = nullptr;  // null: a root of the current scene
};

class AdmobManager : public platform::Component {
 public:
  // Seconds after the start was asked when the SDK counts as ready without its callback.
  static constexpr double InitTimeout = 4;
  // Hashed ids of the team's test devices, merged into TestDeviceHashedIds at wake.
  static const std::vector<std::string>& OurTestDevices();

  // Creates "AdmobManager" with the children "Banner" and "Interstitial" (scene builders of "Main").
  static AdmobManager* Place(const AdObjectsSetup& setup = {});

  // Runs action at once when ready, else queues it (in order) for readiness. Null: nothing.
  static void WhenReady(std::function<void()> action);
  // The unit id to use: the test id in test mode or when android is empty (with a warning).
  [[nodiscard]] static std::string AdUnitId(std::string_view android, std::string_view ios,
                                            std::string_view androidTestId);
  [[nodiscard]] static bool IsReady() { return isReady; }
  // The registered manager, or null.
  [[nodiscard]] static AdmobManager* Instance() { return admob.Get(); }
  // Engine start: no manager, not ready, nothing queued, start not asked.
  static void ResetStatics();

  // Use the SDK's published test units instead of the real ones (off for release builds).
  bool TestAds = false;
  // Devices that always receive test ads.
  std::vector<std::string> TestDeviceHashedIds = {"8F3B2C1D9E0A4F5B6C7D8E9F0A1B2C3D",
                                                  "1A2B3C4D5E6F708192A3B4C5D6E7F809"};
  // Found among the children (inactive ones too) when not set.
  platform::Ref<Banner> BannerAd;
  platform::Ref<Interstitial> InterstitialAd;

 protected:
  void OnWake() override;
  void OnUpdate() override;

 private:
  static void InitializeAds();
  static void MarkReady();
  static void GatherConsent();

  inline static platform::Ref<AdmobManager> admob;
  inline static bool testads = false;
  inline static bool isReady = false;
  inline static std::vector<std::function<void()>> onReady;
  inline static bool initializeCalled = false;
  // Written by the SDK's callbacks on its thread; sequentially consistent.
  inline static std::atomic<bool> initializePending{false};
  inline static std::atomic<bool> sdkInitialized{false};
  inline static double initializeTime = -1;  // unscaled clock, seconds
};

}  // namespace Fenlora
