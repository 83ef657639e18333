// The mobile ads SDK and its consent SDK, in the real one's asynchronous shape.
//
// This build has no network SDK: the backend is a simulation (simulated_ads.cpp) whose behaviour
// comes from SimulatedAds::Settings (see simulated_ads.h). Nothing leaves the machine; on the
// desktop the banner is a test strip at the top of the window and an interstitial a full-window
// test card with a close button.
//
// Threads: every call here is made from the main thread. Callbacks and ad events arrive on the
// SDK's worker thread, after the configured latencies, as the real SDK's may: they must not touch
// engine objects. Hand work to the main thread with MobileAds::RunOnMainThread.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An SDK error: a code of the SDK and its message.
struct AdError {
  int code = 0;
  std::string message;
};

enum class ChildDirectedTreatment { Unspecified, False, True };
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

// Applies to every later request.
struct RequestConfiguration {
  ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
  MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
  std::vector<std::string> testDeviceIds{};  // hashed ids that always receive test ads
};

// What the start callback brings: the state of each mediation adapter.
struct InitializationStatus {
  std::map<std::string, bool> adapterReady;
};

// A request for one ad (the simulation needs no targeting).
struct AdRequest {
  std::vector<std::string> keywords{};
};

// Size in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  // The standard banner, 320 x 50.
  [[nodiscard]] static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

class MobileAds {
 public:
  // The SDK's published test ids (Android): they always serve test ads.
  static constexpr std::string_view TestAppId = "ca-app-pub-3940256099942544~3347511713";
  static constexpr std::string_view TestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
  static constexpr std::string_view TestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";

  // Copies the configuration; later requests follow it.
  static void SetRequestConfiguration(const RequestConfiguration& configuration);
  [[nodiscard]] static RequestConfiguration GetRequestConfiguration();

  // Starts the SDK. onComplete runs once on the worker thread with the adapters' status, or with
  // nullopt when the start failed; it may also never run (the caller needs its own time-out).
  static void Initialize(std::function<void(const std::optional<InitializationStatus>&)> onComplete);

  // Device pixels per density-independent pixel; nullopt (and the reason in error) when the
  // device does not tell.
  [[nodiscard]] static std::optional<float> DeviceScale(std::string* error = nullptr);

  // The SDK's main-thread executor: thread-safe; fn runs at the start of the next frame.
  static void RunOnMainThread(std::function<void()> fn);
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

// Consent information, kept by the consent SDK across runs.
class ConsentInformation {
 public:
  // Asks for fresh consent information; onDone runs on the worker thread with an error or nullopt.
  static void Update(const ConsentRequestParameters& parameters,
                     std::function<void(const std::optional<AdError>&)> onDone);
  // True when consent was obtained or is not required (also from an earlier run).
  [[nodiscard]] static bool CanRequestAds();
  [[nodiscard]] static ConsentStatus Status();
};

class ConsentForm {
 public:
  // Loads and shows the form when the last update said one is required; onDismissed runs on the
  // worker thread when it was answered or not needed, with an error when it could not be shown.
  // May be called from the worker thread (from inside an update callback).
  static void LoadAndShowConsentFormIfRequired(std::function<void(const std::optional<AdError>&)> onDismissed);
};

namespace Detail {
struct BannerState;
struct InterstitialState;
}  // namespace Detail

// Banner events, delivered on the worker thread.
struct BannerListener {
  std::function<void()> onLoaded{};
  std::function<void(const AdError&)> onLoadFailed{};
};

// A banner view of the SDK. Move-only; destroying it removes the banner from the screen.
class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(BannerView&& other) noexcept;
  BannerView& operator=(BannerView&& other) noexcept;
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Replaces the listener; events already on their way may still reach the old one.
  void SetListener(BannerListener listener);
  // Requests an ad; the view shows it once loaded unless hidden.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Releases the view (also done by the destructor). Idempotent.
  void Destroy();

  [[nodiscard]] const std::string& adUnitId() const;
  [[nodiscard]] bool IsLoaded() const;
  [[nodiscard]] bool IsVisible() const;
  // Loaded, visible and not destroyed: on screen.
  [[nodiscard]] bool IsShowing() const;

 private:
  std::shared_ptr<Detail::BannerState> state_;
};

// Full-screen events, delivered on the worker thread.
struct InterstitialListener {
  std::function<void()> onOpened{};
  std::function<void()> onClosed{};
  std::function<void(const AdError&)> onFailedToShow{};
};

// A loaded interstitial. Move-only; an empty one (Valid() false) holds no ad.
class InterstitialAd {
 public:
  using LoadCallback = std::function<void(InterstitialAd ad, const std::optional<AdError>& error)>;

  // Loads one ad. The callback runs once on the worker thread with the ad (or an empty one) and
  // an error (or nullopt); it owns the ad it gets.
  static void Load(std::string adUnitId, const AdRequest& request, LoadCallback callback);

  InterstitialAd() = default;
  ~InterstitialAd();
  InterstitialAd(InterstitialAd&& other) noexcept;
  InterstitialAd& operator=(InterstitialAd&& other) noexcept;
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  [[nodiscard]] bool Valid() const { return static_cast<bool>(state_); }
  void SetListener(InterstitialListener listener);
  // Loaded, not shown yet, not destroyed, and the SDK allows it now.
  [[nodiscard]] bool CanShowAd() const;
  // Shows the ad full-screen (an ad shows once); opened or failed-to-show follows.
  void Show();
  // Releases the ad; no event reaches its listener afterwards. Idempotent.
  void Destroy();
  [[nodiscard]] const std::string& adUnitId() const;

 private:
  friend struct Detail::InterstitialState;
  explicit InterstitialAd(std::shared_ptr<Detail::InterstitialState> state) : state_(std::move(state)) {}
  std::shared_ptr<Detail::InterstitialState> state_;
};

// Registers the SDK's engine hooks: the reset at every engine start, the callback delivery at the
// start of each frame, the close button's input and the drawing of the test banner and card.
// Idempotent. The first call also reads the settings file named by FENLORA_ADS_SETTINGS, if set.
void InstallAds();

}  // namespace platform
