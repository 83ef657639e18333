/*
 * Scene components and Anuncios::Pausa feed one shared counter of chances here.
 */
#include "shell/ads/show_interstitial_on_init.h"

#include "shell/ads/admob_manager.h"
#include "shell/ads/interstitial.h"

namespace Fenlora {

void ShowInterstitialOnInit::Intentar() {
  AdmobManager* admob = AdmobManager::Instance();
  if (!admob) return;
  Interstitial* interstitial = admob->InterstitialAd.Get();
  if (!interstitial) return;
  // With AFTER at 1, the first chance raises TIMES to 1 and ends; the second reaches the time
  // rule.
  if (TIMES < AFTER) {
    ++TIMES;
    return;
  }
  interstitial->ShowByOffestTime();
}

void ShowInterstitialOnInit::OnEnable() {
  if (LOCAL) Intentar();
}

void ShowInterstitialOnInit::OnFirstFrame() { Intentar(); }

}  // namespace Fenlora
