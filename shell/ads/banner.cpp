/*
 * Holds one SDK banner view and keeps the wanted visibility apart from it, so Show and Hide also
 * work before a view exists. The first frame queues LoadAd for readiness, and LoadAd builds the
 * view.
 */
#include "shell/ads/banner.h"

#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "shell/ads/admob_manager.h"

namespace Fenlora {

void Banner::LoadAd() {
  if (!AdmobManager::IsReady()) return;
  DestroyAd();
  const std::string id = AdmobManager::AdUnitId(Android, IOS, AndroidTestAdUnit);
  platform::LogInfo("[Ads] Requesting banner " + id);
  bannerView_.emplace(id, platform::AdSize::Banner(), platform::AdPosition::Top);
  // These run on the SDK's thread: they only log. A failed banner is not asked for again this run.
  bannerView_->SetListener({
      .onLoaded = [] { platform::LogInfo("[Ads] Banner loaded."); },
      .onLoadFailed =
          [](const platform::AdError& e) { platform::LogWarning("[Ads] Banner failed to load: " + e.message); },
  });
  bannerView_->LoadAd({});
  // Hide may have been called before this view existed; here the new view learns of it.
  if (!visible_) bannerView_->Hide();
}

void Banner::Show() {
  visible_ = true;
  if (bannerView_) bannerView_->Show();
}

void Banner::Hide() {
  visible_ = false;
  if (bannerView_) bannerView_->Hide();
}

void Banner::DestroyAd() { bannerView_.reset(); }

void Banner::OnFirstFrame() {
  if (!AutoLoad) return;
  // The queued action may run after the component is gone, so it holds a Ref and checks it.
  platform::Ref<Banner> self = this;
  AdmobManager::WhenReady([self] {
    if (Banner* b = self.Get()) b->LoadAd();
  });
}

void Banner::OnDestroy() { DestroyAd(); }

}  // namespace Fenlora
