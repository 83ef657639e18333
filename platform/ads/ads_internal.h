// Internals of the simulated ads SDK, shared by its source files. Not for app code.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/ads/simulated_ads.h"

namespace platform::Detail {

struct BannerState {
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
  bool loaded = false;
  bool visible = true;
  bool destroyed = false;
  int request = 0;  // serial of the last LoadAd: answers to older requests are dropped
  BannerListener listener;
};

struct InterstitialState {
  std::string adUnitId;
  bool shown = false;
  bool destroyed = false;
  double shownAt = 0;
  InterstitialListener listener;

  static InterstitialAd Wrap(std::shared_ptr<InterstitialState> state) { return InterstitialAd(std::move(state)); }
};

// Everything the SDK knows, under one mutex (callbacks are copied out and run unlocked).
struct AdsState {
  std::mutex mutex;
  SimulatedAds::Settings settings;
  SimulatedAds::Settings base;
  RequestConfiguration configuration;
  ConsentStatus consent = ConsentStatus::Unknown;
  SimulatedAds::Stats stats;
  std::vector<std::weak_ptr<BannerState>> banners;
  std::shared_ptr<InterstitialState> showing;
};
AdsState& Ads();

// ---- the worker thread (ads_worker.cpp) ----
// Queues fn to run on the worker once latency seconds of engine real time have passed.
void WorkerSchedule(double latency, std::function<void()> fn);
// Main thread, start of each frame: publishes the engine's real time; in lockstep also runs the
// due callbacks on the worker and waits for them.
void WorkerPublishTime(double now);
void WorkerSetDelivery(Delivery delivery);
// Runs everything pending, whatever its due time, and waits.
void WorkerFlush();
// Drops everything pending and waits for a running callback to end; the clock goes back to 0.
void WorkerReset();
[[nodiscard]] int WorkerPending();
[[nodiscard]] int WorkerDelivered();
[[nodiscard]] bool OnWorker();

// The engine's real time as last published (the clock latencies count on).
[[nodiscard]] double WorkerNow();

// ---- presentation (ads_presentation.cpp) ----
[[nodiscard]] Rect BannerRectOf(AdSize size, AdPosition position);
[[nodiscard]] Rect CloseButtonRectOnScreen();

}  // namespace platform::Detail
