// Ad pacing and banner wishes: the only way screens touch ads.
#pragma once
#include <limits>
#include <string>

#include "platform/core/event.h"

namespace Fenlora {

class Anuncios {
 public:
  // Seconds between full-screen ads, and after launch before the first one (real time).
  static constexpr double SegundosEntreAnuncios = 30;
  static constexpr double SegundosSinAnunciosAlEmpezar = 30;

  // A natural pause in play: when PuedeSalirOtro, one chance of an interstitial.
  static void Pausa();
  // When PuedeSalirOtro and the interstitial exists: a loaded one shows at once, with no count.
  static void Siempre();
  // A full-screen ad opened or closed now (real seconds since launch).
  static void AnuncioVisto();
  // Real seconds since the last full-screen ad opened or closed; infinite before the first.
  [[nodiscard]] static double DesdeElUltimo();
  // At least 30 s since launch and since the last full-screen ad.
  [[nodiscard]] static bool PuedeSalirOtro();

  // The current screen wants the banner (true) or not; stored, then applied.
  static void Banner(bool mostrar);
  // A full-screen window covers (true) or uncovers the banner; the wish is kept.
  static void BannerTapado(bool tapado);
  // Whether the current screen wants the banner (the home layout leaves room for it).
  [[nodiscard]] static bool BannerQuerido() { return bannerQuerido; }
  // The app is quitting: banner calls are ignored.
  [[nodiscard]] static bool Saliendo() { return saliendo; }

  // Engine start: no full-screen ad yet; the banner wanted, as at launch.
  static void Reiniciar();
  // Engine start: not quitting, and AlSalir listens to the quitting notification (once).
  static void OirSalida();
  // Engine start, before the first scene: CodigosDeLaFicha runs at every scene load (once).
  static void EscucharEscenas();

 private:
  static void AplicarBanner(bool mostrar);
  static void AlSalir();
  static void CodigosDeLaFicha(const std::string& escena);

  inline static double ultimoAnuncio = -std::numeric_limits<double>::infinity();
  inline static bool bannerQuerido = true;
  inline static bool saliendo = false;
  inline static platform::Subscription salida;
  inline static platform::Subscription escenas;
};

}  // namespace Fenlora
