/*
 * Loads, shows and reloads one full-screen ad. LoadAd sends the request and its answer reaches
 * Loaded on the main thread, which keeps the ad and attaches the listener; a close or a failure to
 * show leads through Ended to the next LoadAd. ShowNow, Show and ShowByOffestTime differ in pacing
 * but share TryShow, which asks for an ad when none can be shown.
 */
#include "shell/ads/interstitial.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/anuncios.h"

namespace Fenlora {
namespace {

// The load's answer, carried from the SDK's thread to the main thread.
struct Answer {
  platform::InterstitialAd ad;
  std::optional<platform::AdError> error;
};

}  // namespace

void Interstitial::LoadAd() {
  if (!AdmobManager::IsReady() || loading_) return;
  // Set before the request, so further calls return early until Loaded clears it, on success and
  // failure alike.
  loading_ = true;
  DestroyAd();
  const std::string id = AdmobManager::AdUnitId(Android, IOS, AndroidTestAdUnit);
  platform::Ref<Interstitial> self = this;
  platform::InterstitialAd::Load(id, {},
                                 [self](platform::InterstitialAd ad, const std::optional<platform::AdError>& e) {
                                   // The shared pointer lets the ad be moved out later, although
                                   // the lambda's own captures are const.
                                   auto answer = std::make_shared<Answer>(Answer{std::move(ad), e});
                                   // An ad whose component is gone by then is released with the answer.
                                   platform::MobileAds::RunOnMainThread([self, answer] {
                                     if (Interstitial* i = self.Get()) i->Loaded(std::move(answer->ad), answer->error);
                                   });
                                 });
}

void Interstitial::Loaded(platform::InterstitialAd ad, const std::optional<platform::AdError>& error) {
  loading_ = false;
  if (!ad.Valid() || error) {
    platform::LogWarning("[Ads] Interstitial failed to load: " + (error ? error->message : std::string()));
    return;
  }
  platform::LogInfo("[Ads] Interstitial loaded.");
  interstitial_.emplace(std::move(ad));
  platform::Ref<Interstitial> self = this;
  // These run on the SDK's thread: everything but the log is handed to the main thread.
  interstitial_->SetListener({
      .onOpened = [] { platform::MobileAds::RunOnMainThread([] { Anuncios::AnuncioVisto(); }); },
      .onClosed =
          [self] {
            platform::MobileAds::RunOnMainThread([self] {
              // The pacing mark moves even when the component is gone; only the reload needs it.
              Anuncios::AnuncioVisto();
              if (Interstitial* i = self.Get()) i->Ended(true);
            });
          },
      .onFailedToShow =
          [self](const platform::AdError& e) {
            platform::LogWarning("[Ads] Interstitial failed to show: " + e.message);
            platform::MobileAds::RunOnMainThread([self] {
              if (Interstitial* i = self.Get()) i->Ended(true);
            });
          },
  });
}

void Interstitial::Ended(bool reload) {
  // Cleared here because LoadAd may return early without reaching DestroyAd.
  showing_ = false;
  if (reload) LoadAd();
}

bool Interstitial::TryShow() {
  // An ad on screen is neither shown again nor replaced: its close brings the next one.
  if (showing_) return false;
  if (interstitial_ && interstitial_->CanShowAd()) {
    showing_ = true;
    interstitial_->Show();
    return true;
  }
  LoadAd();
  return false;
}

void Interstitial::ShowByOffestTime() {
  const double now = platform::Time::RealTime();
  if (lastTime_ < 0) lastTime_ = now;
  // With secondsToShow at 30, a first chance at 40 s only sets the mark and one at 70 s may show.
  // If TryShow fails, the mark stays and the next chance tries again.
  if (now - lastTime_ + platform::Time::Epsilon >= secondsToShow && TryShow()) lastTime_ = now;
}

void Interstitial::ShowNow() {
  if (TryShow()) lastTime_ = platform::Time::RealTime();
}

void Interstitial::Show() {
  ++m_times_;
  // The count restarts only after a show: with timesToShow at 3 and no ad loaded at the third
  // request, the fourth tries again.
  if (m_times_ >= timesToShow && TryShow()) m_times_ = 0;
}

void Interstitial::DestroyAd() {
  interstitial_.reset();
  showing_ = false;
}

void Interstitial::OnFirstFrame() {
  if (!AutoLoad) return;
  platform::Ref<Interstitial> self = this;
  AdmobManager::WhenReady([self] {
    if (Interstitial* i = self.Get()) i->LoadAd();
  });
}

void Interstitial::OnDestroy() { DestroyAd(); }

}  // namespace Fenlora
