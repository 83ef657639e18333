/*
 * Decides when a full-screen ad may appear and passes banner wishes on to the manager's banner.
 * Pausa and Siempre pass the same time gate, which reads the mark that AnuncioVisto sets. Banner
 * calls meet in AplicarBanner, which does nothing once the app is quitting or while no manager or
 * banner exists. At a scene load the unit ids go from the app record into the ad objects.
 */
#include "shell/ads/anuncios.h"

#include "platform/ads/ads.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/banner.h"
#include "shell/ads/interstitial.h"
#include "shell/ads/show_interstitial_on_init.h"
#include "shell/core/ficha_app.h"

namespace Fenlora {

void Anuncios::Pausa() {
  if (PuedeSalirOtro()) ShowInterstitialOnInit::Intentar();
}

void Anuncios::Siempre() {
  if (!PuedeSalirOtro()) return;
  AdmobManager* admob = AdmobManager::Instance();
  if (!admob) return;
  if (Interstitial* i = admob->InterstitialAd.Get()) i->ShowNow();
}

void Anuncios::AnuncioVisto() { ultimoAnuncio = platform::Time::RealTime(); }

double Anuncios::DesdeElUltimo() { return platform::Time::RealTime() - ultimoAnuncio; }

bool Anuncios::PuedeSalirOtro() {
  // Fixed frame steps do not sum exactly: "at least" allows the clock's rounding.
  constexpr double e = platform::Time::Epsilon;
  // An ad closed at 50 s blocks the next until 80 s. Before the first ad the mark is minus
  // infinity, so only the launch limit counts.
  return platform::Time::RealTime() + e >= SegundosSinAnunciosAlEmpezar && DesdeElUltimo() + e >= SegundosEntreAnuncios;
}

void Anuncios::Banner(bool mostrar) {
  bannerQuerido = mostrar;
  AplicarBanner(mostrar);
}

// Leaves bannerQuerido alone, so uncovering restores the screen's last wish: a banner it did not
// want stays hidden.
void Anuncios::BannerTapado(bool tapado) { AplicarBanner(!tapado && bannerQuerido); }

void Anuncios::AplicarBanner(bool mostrar) {
  if (saliendo) return;
  AdmobManager* admob = AdmobManager::Instance();
  if (!admob) return;
  Fenlora::Banner* banner = admob->BannerAd.Get();
  if (!banner) return;
  // The banner records the wish, so one that loads later shows or stays hidden accordingly.
  if (mostrar)
    banner->Show();
  else
    banner->Hide();
}

void Anuncios::Reiniciar() {
  ultimoAnuncio = -std::numeric_limits<double>::infinity();
  bannerQuerido = true;
}

void Anuncios::OirSalida() {
  saliendo = false;
  // Assigning drops the previous subscription, so the handler is never there twice.
  salida = platform::Device::onQuit().Subscribe([] { AlSalir(); });
}

void Anuncios::AlSalir() { saliendo = true; }

void Anuncios::EscucharEscenas() {
  escenas = platform::Scenes::onLoaded().Subscribe([](const std::string& escena) { CodigosDeLaFicha(escena); });
}

// Setting the ids starts no request: LoadAd reads Android when it builds one, so a changed id
// counts from the next load.
void Anuncios::CodigosDeLaFicha(const std::string&) {
  AdmobManager* admob = AdmobManager::Instance();
  if (!admob) return;
  const FichaApp& ficha = FichaApp::Actual();
  if (Fenlora::Banner* banner = admob->BannerAd.Get()) banner->Android = FichaApp::Limpio(ficha.banner);
  if (Interstitial* interstitial = admob->InterstitialAd.Get())
    interstitial->Android = FichaApp::Limpio(ficha.intersticial);
}

}  // namespace Fenlora
