// The banner at the top of the screen, created once after the ads SDK is ready and then only
// shown or hidden.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/ads.h"
#include "platform/core/object.h"

namespace Fenlora {

class Banner : public platform::Component {
 public:
  static constexpr std::string_view AndroidTestAdUnit = platform::MobileAds::TestBannerUnit;

  // Requests a banner view (after readiness only), replacing the current one.
  void LoadAd();
  // Record the wish and apply it to the current view; called only by Anuncios.
  void Show();
  void Hide();
  void DestroyAd();

  [[nodiscard]] bool visible() const { return visible_; }
  // The SDK's view, or null before the first load.
  [[nodiscard]] const platform::BannerView* bannerView() const { return bannerView_ ? &*bannerView_ : nullptr; }

  // Unit id, overwritten from the app record at every scene load.
  std::string Android;
  std::string IOS;  // not used on this platform
  // Load as soon as ads are ready.
  bool AutoLoad = true;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  std::optional<platform::BannerView> bannerView_;
  bool visible_ = true;
};

}  // namespace Fenlora
