// The full-screen ad with its own pacing: a time rule for the pauses, a request counter, and a
// reload after every close or failure to show.
//
// NOTE: the SDK answers a load on its own thread. The answer is handed to the main thread
// through the SDK's executor before it touches `loading` or the held ad, so both are only ever
// read and written on the main thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/ads.h"
#include "platform/core/object.h"

namespace Fenlora {

class Interstitial : public platform::Component {
 public:
  static constexpr std::string_view AndroidTestAdUnit = platform::MobileAds::TestInterstitialUnit;

  // Asks for a new ad (after readiness, never while a load is under way).
  void LoadAd();
  // The time rule of every chance: the first starts the clock; later ones show a loaded ad
  // once secondsToShow (unscaled seconds) passed since the last mark.
  void ShowByOffestTime();
  // Shows a loaded ad at once; when shown the time rule's mark moves to now.
  void ShowNow();
  // Counts a request; at timesToShow requests a loaded ad shows and the count restarts.
  void Show();
  // Releases the loaded ad.
  void DestroyAd();

  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] bool loaded() const { return interstitial_.has_value() && interstitial_->Valid(); }
  // An ad of ours is on screen (shown, not yet closed or failed).
  [[nodiscard]] bool showing() const { return showing_; }
  [[nodiscard]] int m_times() const { return m_times_; }
  // Unscaled seconds of the time rule's last mark; -1 before the first chance.
  [[nodiscard]] double lastTime() const { return lastTime_; }

  std::string Android;  // overwritten from the app record at every scene load
  std::string IOS;      // not used on this platform
  bool AutoLoad = true;
  int timesToShow = 1;
  float secondsToShow = 30;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  bool TryShow();
  void Loaded(platform::InterstitialAd ad, const std::optional<platform::AdError>& error);
  void Ended(bool reload);

  std::optional<platform::InterstitialAd> interstitial_;
  bool loading_ = false;
  bool showing_ = false;
  int m_times_ = 0;
  double lastTime_ = -1;
};

}  // namespace Fenlora
