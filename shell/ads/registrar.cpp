/*
 * Ties the ad layer's static state to the engine start, so pacing, subscriptions, manager state
 * and the chance count are set afresh instead of carrying over from an earlier start.
 */
#include "shell/ads/registrar.h"

#include "platform/core/engine.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/anuncios.h"
#include "shell/ads/show_interstitial_on_init.h"

namespace Fenlora::Publicidad {

void Registrar() {
  platform::Engine::AddStartHook("Fenlora.Anuncios", [] {
    Anuncios::Reiniciar();
    Anuncios::OirSalida();
    Anuncios::EscucharEscenas();
  });
  platform::Engine::AddStartHook("Fenlora.AdmobManager", [] { AdmobManager::ResetStatics(); });
  platform::Engine::AddStartHook("Fenlora.ShowInterstitialOnInit", [] { ShowInterstitialOnInit::ResetStatics(); });
}

}  // namespace Fenlora::Publicidad
