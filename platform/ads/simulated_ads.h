// Control of the simulated ads SDK: its behaviour, its clock of callbacks, and what it was asked.
//
// Callbacks run on one worker thread, each once its latency has passed on the engine's real-time
// clock (published at the start of every frame):
//   Delivery::Background  the worker runs them on its own, concurrently with the main thread
//                         (the app, as a real SDK would);
//   Delivery::Lockstep    at the start of each frame the main thread hands the due callbacks to the
//                         worker and waits for them (tests and headless runs: still another thread,
//                         but deterministic and never concurrent with engine code).
// Work a callback hands to the main thread (MobileAds::RunOnMainThread) runs at the next frame.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/core/math.h"

namespace platform {

enum class StartCallback { Ok, Failed, Missing };
enum class Delivery { Background, Lockstep };

class SimulatedAds {
 public:
  // Seconds from a call to its callback, on the engine's real-time clock.
  struct Latencies {
    double consentUpdate = 0.3;
    double consentForm = 0.8;  // the form "shown" until the simulated user answers
    double start = 0.5;
    double banner = 0.6;
    double interstitialLoad = 0.8;
    double show = 0.1;  // from Show to opened (or failed to show)
    [[nodiscard]] static Latencies None() { return {0, 0, 0, 0, 0, 0}; }
  };

  struct Settings {
    // Consent.
    bool consentGiven = false;  // consent obtained in an earlier run: ads may be requested at once
    bool formRequired = true;   // without earlier consent the update asks for the form
    bool formAllowsAds = true;  // the simulated user's answer to the form
    std::string updateError{};  // non-empty: the consent update fails with this message
    std::string formError{};    // non-empty: the form fails to load with this message
    // SDK start.
    StartCallback startCallback = StartCallback::Ok;
    // Ads (non-empty error texts make every request fail with them).
    std::string bannerLoadError{};
    std::string interstitialLoadError{};
    bool interstitialEmptyAnswer = false;  // the load answers with neither an ad nor an error
    std::string showError{};               // non-empty: Show fails with this message
    bool canShow = true;                   // CanShowAd of a loaded ad
    double interstitialAutoClose = 0;      // > 0: a shown ad closes itself after this many seconds
    // Display scale: > 0 is the answer; 0 derives it from the screen's dpi (dpi / 160).
    float displayScale = 0;
    std::string displayScaleError{};  // non-empty: the scale cannot be read, with this message
    Latencies latency{};
    Delivery delivery = Delivery::Background;
  };

  // What the SDK was asked so far this run.
  struct Stats {
    int consentUpdates = 0;
    bool lastUpdateTaggedUnderAge = false;
    int formsShown = 0;
    int startCalls = 0;
    int bannerRequests = 0;
    int interstitialLoads = 0;
    int interstitialShows = 0;  // Show calls that opened an ad
    int callbacksDelivered = 0;
    std::vector<std::string> bannerUnits{};        // unit id of each banner request
    std::vector<std::string> interstitialUnits{};  // unit id of each interstitial load
  };

  // The settings of this run; engine starts restore the base settings.
  static void Configure(const Settings& settings);
  [[nodiscard]] static Settings Current();
  // The settings every engine start begins with (the built-in defaults until set, or those of the
  // FENLORA_ADS_SETTINGS file).
  static void SetBaseSettings(const Settings& settings);
  [[nodiscard]] static Settings BaseSettings();
  // Reads settings from a JSON file (keys as the fields above; "latency" an object; "delivery"
  // "background" or "lockstep"; "startCallback" "ok", "failed" or "missing"). Missing keys keep
  // the defaults. Logs "[Ads] ..." and gives nullopt when the file cannot be read or parsed.
  [[nodiscard]] static std::optional<Settings> LoadSettingsFile(const std::string& path);
  [[nodiscard]] static std::optional<Settings> ParseSettings(std::string_view json, std::string* error = nullptr);

  [[nodiscard]] static Stats GetStats();
  // Runs every pending callback now on the worker, whatever its latency, and waits until none is
  // left (also those queued by the callbacks). Main thread only; never from a callback.
  static void Flush();
  // Number of callbacks waiting to be delivered.
  [[nodiscard]] static int Pending();
  // True on the SDK's worker thread.
  [[nodiscard]] static bool OnWorkerThread();

  // The simulated user closes the interstitial on screen; false when none is shown.
  static bool CloseInterstitial();
  [[nodiscard]] static bool InterstitialShowing();
  // A loaded, visible banner is on screen.
  [[nodiscard]] static bool BannerShowing();
  // Where the banner strip and the card's close button are drawn, in screen pixels (bottom-left
  // origin); empty when not on screen.
  [[nodiscard]] static Rect BannerRect();
  [[nodiscard]] static Rect CloseButtonRect();

  // Engine start: drops pending callbacks (waiting for one that runs), forgets consent of this
  // run, the start, the configuration, every ad and the stats; restores the base settings.
  static void Reset();
};

}  // namespace platform
