// The simulated ads SDK: consent, start, banners and interstitials answering from the settings,
// on the worker thread, after their latencies.
#include <utility>

#include "platform/ads/ads_internal.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {
namespace Detail {

// Built on first use. The worker's own set-up calls this before it starts its thread, so the state
// is destroyed after that thread is joined. Apart from the call that builds it, code on both
// threads reaches the fields through the mutex inside.
AdsState& Ads() {
  static AdsState state;
  return state;
}

}  // namespace Detail

namespace {

using Detail::Ads;
using Detail::AdsState;
using Detail::BannerState;
using Detail::InterstitialState;

// Error codes, as the real SDK numbers them.
constexpr int InternalError = 0;
constexpr int NoFill = 3;
constexpr int AdReused = 19;
constexpr int ConsentUpdateError = 1;
constexpr int ConsentFormError = 5;

// Without earlier consent the status is Unknown, which CanRequestAds refuses until an update or a
// form has answered.
ConsentStatus StoredConsent(const SimulatedAds::Settings& s) {
  return s.consentGiven ? ConsentStatus::Obtained : ConsentStatus::Unknown;
}

// Runs an interstitial event on the worker unless the ad was destroyed meanwhile.
void FireInterstitial(const std::shared_ptr<InterstitialState>& state, int which, const AdError& error = {}) {
  // The listener's function is copied under the mutex and called after it is released: a callback
  // may call back into the SDK, whose methods take the same mutex. The copy also stays valid if
  // the listener is replaced meanwhile.
  std::function<void()> plain;
  std::function<void(const AdError&)> failed;
  {
    std::lock_guard lock(Ads().mutex);
    if (state->destroyed) return;
    // Events are 0 for opened, 1 for closed and 2 for failed to show; error is passed on just for
    // 2.
    if (which == 0) plain = state->listener.onOpened;
    if (which == 1) plain = state->listener.onClosed;
    if (which == 2) failed = state->listener.onFailedToShow;
  }
  if (plain) plain();
  if (failed) failed(error);
}

}  // namespace

// ---------- MobileAds ----------

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
  std::lock_guard lock(Ads().mutex);
  Ads().configuration = configuration;
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
  std::lock_guard lock(Ads().mutex);
  return Ads().configuration;
}

void MobileAds::Initialize(std::function<void(const std::optional<InitializationStatus>&)> onComplete) {
  StartCallback answer;
  double latency;
  {
    // The answer and its latency are fixed at the call, so a Configure made while the callback
    // waits does not change it.
    std::lock_guard lock(Ads().mutex);
    ++Ads().stats.startCalls;
    answer = Ads().settings.startCallback;
    latency = Ads().settings.latency.start;
  }
  // The call has been counted by now, but nothing is queued, so it does not show up in Pending
  // either.
  if (!onComplete || answer == StartCallback::Missing) return;
  Detail::WorkerSchedule(latency, [cb = std::move(onComplete), answer] {
    if (answer == StartCallback::Ok)
      cb(InitializationStatus{{{"simulated", true}}});
    else
      cb(std::nullopt);
  });
}

std::optional<float> MobileAds::DeviceScale(std::string* error) {
  // The banner asks every frame: the failure's text is copied only for a caller that wants it.
  bool failed = false;
  float scale = 0;
  {
    std::lock_guard lock(Ads().mutex);
    if (const std::string& failure = Ads().settings.displayScaleError; !failure.empty()) {
      failed = true;
      if (error) *error = failure;
    }
    scale = Ads().settings.displayScale;
  }
  if (!failed && scale <= 0) {
    const float dpi = Device::Dpi();
    if (dpi > 0) {
      scale = dpi / 160.0f;
    } else {
      failed = true;
      if (error) *error = "the display reports no density";
    }
  }
  if (failed) return std::nullopt;
  return scale;
}

void MobileAds::RunOnMainThread(std::function<void()> fn) { Engine::RunOnMainThread(std::move(fn)); }

// ---------- consent ----------

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(const std::optional<AdError>&)> onDone) {
  std::string failure;
  ConsentStatus answer;
  double latency;
  {
    std::lock_guard lock(Ads().mutex);
    AdsState& a = Ads();
    ++a.stats.consentUpdates;
    a.stats.lastUpdateTaggedUnderAge = parameters.tagForUnderAgeOfConsent;
    failure = a.settings.updateError;
    latency = a.settings.latency.consentUpdate;
    if (a.settings.consentGiven)
      answer = ConsentStatus::Obtained;
    else
      answer = a.settings.formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
  }
  Detail::WorkerSchedule(latency, [cb = std::move(onDone), failure, answer] {
    if (failure.empty()) {
      std::lock_guard lock(Ads().mutex);
      // Stored before cb runs, so a callback that asks CanRequestAds sees the new answer. A failed
      // update leaves the earlier consent in place, and consent already obtained can still permit
      // ads.
      Ads().consent = answer;
    }
    if (!cb) return;
    if (failure.empty())
      cb(std::nullopt);
    else
      cb(AdError{ConsentUpdateError, failure});
  });
}

bool ConsentInformation::CanRequestAds() {
  std::lock_guard lock(Ads().mutex);
  // Unknown and Required both refuse: either no update has answered yet or the form is still open.
  return Ads().consent == ConsentStatus::Obtained || Ads().consent == ConsentStatus::NotRequired;
}

ConsentStatus ConsentInformation::Status() {
  std::lock_guard lock(Ads().mutex);
  return Ads().consent;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(const std::optional<AdError>&)> onDismissed) {
  bool required;
  std::string failure;
  bool allows;
  double latency;
  {
    std::lock_guard lock(Ads().mutex);
    AdsState& a = Ads();
    // Reads what the last update stored, so the update's callback must have run first. While the
    // status is still Unknown this takes the path below that reports success without a form.
    required = a.consent == ConsentStatus::Required;
    failure = a.settings.formError;
    allows = a.settings.formAllowsAds;
    latency = a.settings.latency.consentForm;
    if (required && failure.empty()) ++a.stats.formsShown;
  }
  if (!required) {
    // Even with nothing to show, the answer goes through the worker, so the caller does not get
    // its callback from inside this call.
    Detail::WorkerSchedule(0, [cb = std::move(onDismissed)] {
      if (cb) cb(std::nullopt);
    });
    return;
  }
  Detail::WorkerSchedule(latency, [cb = std::move(onDismissed), failure, allows] {
    // A user who refuses leaves the status at Required, yet the callback still gets no error.
    // Callers have to ask CanRequestAds to learn the outcome.
    if (failure.empty() && allows) {
      std::lock_guard lock(Ads().mutex);
      Ads().consent = ConsentStatus::Obtained;
    }
    if (!cb) return;
    if (failure.empty())
      cb(std::nullopt);
    else
      cb(AdError{ConsentFormError, failure});
  });
}

// ---------- banner ----------

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : state_(std::make_shared<BannerState>()) {
  // No lock is needed for these fields: no other thread can reach the state until it joins the
  // list below.
  state_->adUnitId = std::move(adUnitId);
  state_->size = size;
  state_->position = position;
  std::lock_guard lock(Ads().mutex);
  auto& list = Ads().banners;
  // The list holds weak pointers and does not keep banners alive; clearing out the dead ones here
  // stops it from growing with each new view.
  std::erase_if(list, [](const std::weak_ptr<BannerState>& w) { return w.expired(); });
  list.push_back(state_);
}

BannerView::~BannerView() { Destroy(); }

// The moved-from view is left with a null state_, which is why the methods check it first; its
// destructor then does nothing.
BannerView::BannerView(BannerView&& other) noexcept : state_(std::move(other.state_)) {}

BannerView& BannerView::operator=(BannerView&& other) noexcept {
  if (this != &other) {
    // The old banner must be marked destroyed before its pointer is replaced. A queued load holds
    // its own reference to that state and would otherwise still call the old listener.
    Destroy();
    state_ = std::move(other.state_);
  }
  return *this;
}

void BannerView::SetListener(BannerListener listener) {
  if (!state_) return;
  std::lock_guard lock(Ads().mutex);
  state_->listener = std::move(listener);
}

void BannerView::LoadAd(const AdRequest&) {
  if (!state_) return;
  std::string failure;
  double latency;
  int request;
  {
    std::lock_guard lock(Ads().mutex);
    AdsState& a = Ads();
    if (state_->destroyed) return;
    ++a.stats.bannerRequests;
    a.stats.bannerUnits.push_back(state_->adUnitId);
    failure = a.settings.bannerLoadError;
    latency = a.settings.latency.banner;
    // Numbers the loads of this banner. If a second LoadAd comes before the first has answered,
    // the first finds its number one behind and returns silently, so just the later one reports.
    request = ++state_->request;
  }
  // Captures the shared state and not the view, which may be moved or destroyed while the answer
  // waits.
  Detail::WorkerSchedule(latency, [state = state_, failure, request] {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failed;
    {
      std::lock_guard lock(Ads().mutex);
      if (state->destroyed || state->request != request) return;
      if (failure.empty()) {
        state->loaded = true;
        loaded = state->listener.onLoaded;
      } else {
        // A failed load does not touch loaded, so a banner that an earlier request filled stays on
        // screen.
        failed = state->listener.onLoadFailed;
      }
    }
    if (loaded) loaded();
    if (failed) failed(AdError{NoFill, failure});
  });
}

void BannerView::Show() {
  if (!state_) return;
  std::lock_guard lock(Ads().mutex);
  // Independent of loading: a banner shown before its ad arrives appears once the load sets
  // loaded.
  state_->visible = true;
}

void BannerView::Hide() {
  if (!state_) return;
  std::lock_guard lock(Ads().mutex);
  state_->visible = false;
}

void BannerView::Destroy() {
  if (!state_) return;
  std::lock_guard lock(Ads().mutex);
  // The state is kept and just marked, so adUnitId still answers afterwards, a second Destroy
  // changes nothing, and queued callbacks see the mark and return.
  state_->destroyed = true;
  state_->listener = {};
}

const std::string& BannerView::adUnitId() const {
  static const std::string none;
  // Read without the mutex because the id is set in the constructor and not changed afterwards.
  return state_ ? state_->adUnitId : none;
}

bool BannerView::IsLoaded() const {
  if (!state_) return false;
  std::lock_guard lock(Ads().mutex);
  return state_->loaded && !state_->destroyed;
}

bool BannerView::IsVisible() const {
  if (!state_) return false;
  std::lock_guard lock(Ads().mutex);
  return state_->visible && !state_->destroyed;
}

bool BannerView::IsShowing() const {
  if (!state_) return false;
  std::lock_guard lock(Ads().mutex);
  return state_->loaded && state_->visible && !state_->destroyed;
}

// ---------- interstitial ----------

void InterstitialAd::Load(std::string adUnitId, const AdRequest&, LoadCallback callback) {
  std::string failure;
  bool empty;
  double latency;
  {
    std::lock_guard lock(Ads().mutex);
    AdsState& a = Ads();
    ++a.stats.interstitialLoads;
    a.stats.interstitialUnits.push_back(adUnitId);
    failure = a.settings.interstitialLoadError;
    empty = a.settings.interstitialEmptyAnswer;
    latency = a.settings.latency.interstitialLoad;
  }
  // The request still counts in the stats, but without a callback there is nobody to hand an ad
  // to.
  if (!callback) return;
  Detail::WorkerSchedule(latency, [cb = std::move(callback), unit = std::move(adUnitId), failure, empty] {
    if (!failure.empty()) {
      cb(InterstitialAd{}, AdError{NoFill, failure});
    } else if (empty) {
      cb(InterstitialAd{}, std::nullopt);
    } else {
      // Each successful load creates a fresh state owned by the ad given to the callback. An ad
      // that the callback does not move out is destroyed with its object.
      auto state = std::make_shared<InterstitialState>();
      state->adUnitId = unit;
      cb(InterstitialState::Wrap(std::move(state)), std::nullopt);
    }
  });
}

InterstitialAd::~InterstitialAd() { Destroy(); }

InterstitialAd::InterstitialAd(InterstitialAd&& other) noexcept : state_(std::move(other.state_)) {}

InterstitialAd& InterstitialAd::operator=(InterstitialAd&& other) noexcept {
  if (this != &other) {
    Destroy();
    state_ = std::move(other.state_);
  }
  return *this;
}

void InterstitialAd::SetListener(InterstitialListener listener) {
  if (!state_) return;
  std::lock_guard lock(Ads().mutex);
  state_->listener = std::move(listener);
}

bool InterstitialAd::CanShowAd() const {
  if (!state_) return false;
  std::lock_guard lock(Ads().mutex);
  // One interstitial can be on screen at a time across the whole SDK, so a second loaded ad is
  // refused until the first is closed or destroyed.
  return !state_->shown && !state_->destroyed && Ads().settings.canShow && !Ads().showing;
}

void InterstitialAd::Show() {
  if (!state_) return;
  std::string failure;
  double latency;
  {
    std::lock_guard lock(Ads().mutex);
    AdsState& a = Ads();
    if (state_->destroyed) return;
    latency = a.settings.latency.show;
    failure = a.settings.showError;
    // The first reason found is kept: the configured error, then an ad used before, then another
    // ad on screen or canShow being off.
    if (failure.empty() && state_->shown) failure = "The ad has already been shown.";
    if (failure.empty() && (a.showing || !a.settings.canShow)) failure = "The ad cannot be shown now.";
    if (failure.empty()) {
      // The screen is claimed at the call and not when onOpened runs, so another Show made within
      // the latency already fails.
      state_->shown = true;
      // Takes the worker's mutex while holding this one. That order cannot deadlock because the
      // worker releases its own mutex before it runs a callback; keep it so.
      state_->shownAt = Detail::WorkerNow();
      a.showing = state_;
      ++a.stats.interstitialShows;
    }
  }
  // The code is derived from the message, so this literal must stay equal to the one set above:
  // that text gives 19, other failures 0.
  const int code = failure.empty() ? 0 : (failure == "The ad has already been shown." ? AdReused : InternalError);
  Detail::WorkerSchedule(latency, [state = state_, failure, code] {
    if (failure.empty())
      FireInterstitial(state, 0);
    else
      FireInterstitial(state, 2, AdError{code, failure});
  });
}

void InterstitialAd::Destroy() {
  if (!state_) return;
  std::lock_guard lock(Ads().mutex);
  state_->destroyed = true;
  state_->listener = {};
  // Frees the screen for other ads. The listener is gone by now, so destroying a shown ad gives no
  // onClosed.
  if (Ads().showing == state_) Ads().showing.reset();
}

const std::string& InterstitialAd::adUnitId() const {
  static const std::string none;
  return state_ ? state_->adUnitId : none;
}

// ---------- control ----------

void SimulatedAds::Configure(const Settings& settings) {
  {
    std::lock_guard lock(Ads().mutex);
    Ads().settings = settings;
    // Replaces whatever an update or a form had stored, so consent flows start over after each
    // Configure.
    Ads().consent = StoredConsent(settings);
  }
  Detail::WorkerSetDelivery(settings.delivery);
}

SimulatedAds::Settings SimulatedAds::Current() {
  std::lock_guard lock(Ads().mutex);
  return Ads().settings;
}

void SimulatedAds::SetBaseSettings(const Settings& settings) {
  std::lock_guard lock(Ads().mutex);
  Ads().base = settings;
}

SimulatedAds::Settings SimulatedAds::BaseSettings() {
  std::lock_guard lock(Ads().mutex);
  return Ads().base;
}

SimulatedAds::Stats SimulatedAds::GetStats() {
  Stats s;
  {
    std::lock_guard lock(Ads().mutex);
    s = Ads().stats;
  }
  // This count lives in the worker, under its own mutex. It rises after a callback returns, so
  // stats read inside a callback do not include that one yet.
  s.callbacksDelivered = Detail::WorkerDelivered();
  return s;
}

void SimulatedAds::Flush() {
  PLATFORM_ASSERT(!Detail::OnWorker(), "SimulatedAds::Flush called from an ads callback");
  // The flush waits until the worker is no longer busy, and it stays busy until the current
  // callback returns. From a callback that wait would never end.
  if (Detail::OnWorker()) return;
  Detail::WorkerFlush();
}

int SimulatedAds::Pending() { return Detail::WorkerPending(); }

bool SimulatedAds::OnWorkerThread() { return Detail::OnWorker(); }

bool SimulatedAds::CloseInterstitial() {
  std::shared_ptr<InterstitialState> closing;
  {
    std::lock_guard lock(Ads().mutex);
    // Taking the pointer out under the mutex lets one caller win: a second call finds null and
    // returns false. The screen is already free when onClosed runs, so that callback can show the
    // next ad.
    closing = std::exchange(Ads().showing, nullptr);
  }
  if (!closing) return false;
  Detail::WorkerSchedule(0, [closing] { FireInterstitial(closing, 1); });
  return true;
}

bool SimulatedAds::InterstitialShowing() {
  std::lock_guard lock(Ads().mutex);
  return static_cast<bool>(Ads().showing);
}

bool SimulatedAds::BannerShowing() { return BannerRect().width > 0; }

Rect SimulatedAds::BannerRect() {
  AdSize size;
  AdPosition position = AdPosition::Top;
  bool any = false;
  {
    std::lock_guard lock(Ads().mutex);
    // The newest banner on screen wins (one banner view is the usual case).
    for (const auto& w : Ads().banners)
      if (auto b = w.lock(); b && b->loaded && b->visible && !b->destroyed) {
        // The list is in creation order and the loop does not stop at a match, so with A and then
        // B both on screen, B's values are the ones left.
        size = b->size;
        position = b->position;
        any = true;
      }
  }
  return any ? Detail::BannerRectOf(size, position) : Rect{};
}

Rect SimulatedAds::CloseButtonRect() { return InterstitialShowing() ? Detail::CloseButtonRectOnScreen() : Rect{}; }

void SimulatedAds::Reset() {
  // Must come before the mutex is taken: it waits for a running callback, which may itself need
  // that mutex. For the same reason Reset cannot be called from a callback, which would wait for
  // itself.
  Detail::WorkerReset();
  Delivery delivery;
  {
    std::lock_guard lock(Ads().mutex);
    AdsState& a = Ads();
    a.settings = a.base;
    a.configuration = {};
    a.consent = StoredConsent(a.settings);
    a.stats = {};
    for (const auto& w : a.banners)
      if (auto b = w.lock()) {
        // The app may still hold these views; marked destroyed, they ignore LoadAd and report that
        // they are not showing.
        b->destroyed = true;
        b->listener = {};
      }
    a.banners.clear();
    a.showing.reset();
    delivery = a.settings.delivery;
  }
  Detail::WorkerSetDelivery(delivery);
}

}  // namespace platform
