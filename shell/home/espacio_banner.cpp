/*
 * Works out how tall the ad banner is in canvas units and pushes the top edge of its rectangle
 * down by that much plus some air. After each update the screen's pixel size is compared with the
 * last one seen, and a difference leads through Recalcular to AltoBanner, ArribaPara and Poner.
 */
#include "shell/home/espacio_banner.h"

#include <optional>
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "shell/ads/anuncios.h"

namespace Fenlora::Main {

void EspacioBanner::OnWake() { platform::EnsureRectTransform(object()); }

void EspacioBanner::OnAfterUpdate() {
  const int ancho = platform::Device::ScreenWidth();
  const int alto = platform::Device::ScreenHeight();
  // OnEnable resets just the width to -1, which is enough to make this comparison fail and force a
  // new calculation.
  if (ancho == anchoVisto && alto == altoVisto) return;
  anchoVisto = ancho;
  altoVisto = alto;
  Recalcular();
}

void EspacioBanner::Recalcular() {
  float anchoCanvas = AnchoSinLienzo;
  if (const platform::Canvas* lienzo = object().GetComponentInParent<platform::Canvas>())
    anchoCanvas = lienzo->rootCanvas()->size().x;
  const float banner = Anuncios::BannerQuerido() ? AltoBanner(anchoCanvas) : 0;
  Poner(ArribaPara(banner));
}

void EspacioBanner::Poner(float arriba) {
  platform::RectTransform& rt = platform::EnsureRectTransform(object());
  const platform::Vec2 actual = rt.offsetMax();
  if (platform::Approximately(actual.y, -arriba)) return;
  rt.SetOffsetMax({actual.x, -arriba});
}

float EspacioBanner::AltoBanner(float anchoCanvas) {
  const float pixeles = static_cast<float>(platform::Device::ScreenWidth());
  if (pixeles <= 0) return 0;
  float escala = 0;
  std::string error;
  const std::optional<float> delSdk = platform::MobileAds::DeviceScale(&error);
  // A missing SDK value is logged, while a reported zero or less falls silently to the screen
  // density below.
  if (delSdk && *delSdk > 0)
    escala = *delSdk;
  else if (!delSdk)
    platform::LogWarning("[Main] No pude leer la densidad de AdMob: " + error);
  if (escala <= 0) {
    const float dpi = platform::Device::Dpi();
    escala = dpi > 0 ? dpi / 160.0f : pixeles / AnchoEditorDp;
  }
  // Pixels become canvas units here: 640 pixels at scale 2 on a 1242-unit canvas give 2 * 50 *
  // 1242 / 640 = 194, and ArribaPara turns that into 204.
  return escala * AltoBannerDp * anchoCanvas / pixeles;
}

float EspacioBanner::ArribaPara(float altoBanner) {
  if (altoBanner <= 0 || altoBanner + Aire < ArribaDiseno) return ArribaDiseno;
  return altoBanner + Aire;
}

}  // namespace Fenlora::Main
