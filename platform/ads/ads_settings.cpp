// The simulated SDK's settings file.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/ads/simulated_ads.h"
#include "platform/core/log.h"
#include "platform/io/json.h"

namespace platform {

std::optional<SimulatedAds::Settings> SimulatedAds::ParseSettings(std::string_view json, std::string* error) {
  std::string why;
  auto root = ParseJson(json, &why);
  if (!root || !root->IsObject()) {
    if (error) *error = root ? "not a JSON object" : why;
    return std::nullopt;
  }
  const Json& j = *root;
  Settings s;
  s.consentGiven = j.GetBool("consentGiven", s.consentGiven);
  s.formRequired = j.GetBool("formRequired", s.formRequired);
  s.formAllowsAds = j.GetBool("formAllowsAds", s.formAllowsAds);
  s.updateError = j.GetString("updateError", s.updateError);
  s.formError = j.GetString("formError", s.formError);
  const std::string start = j.GetString("startCallback", "ok");
  s.startCallback = start == "missing" ? StartCallback::Missing
                    : start == "failed" ? StartCallback::Failed
                                        : StartCallback::Ok;
  s.bannerLoadError = j.GetString("bannerLoadError", s.bannerLoadError);
  s.interstitialLoadError = j.GetString("interstitialLoadError", s.interstitialLoadError);
  s.interstitialEmptyAnswer = j.GetBool("interstitialEmptyAnswer", s.interstitialEmptyAnswer);
  s.showError = j.GetString("showError", s.showError);
  s.canShow = j.GetBool("canShow", s.canShow);
  s.interstitialAutoClose = j.GetDouble("interstitialAutoClose", s.interstitialAutoClose);
  s.displayScale = j.GetFloat("displayScale", s.displayScale);
  s.displayScaleError = j.GetString("displayScaleError", s.displayScaleError);
  s.delivery = j.GetString("delivery", "background") == "lockstep" ? Delivery::Lockstep : Delivery::Background;
  const Json l = j.Get("latency");
  Latencies& t = s.latency;
  t.consentUpdate = l.GetDouble("consentUpdate", t.consentUpdate);
  t.consentForm = l.GetDouble("consentForm", t.consentForm);
  t.start = l.GetDouble("start", t.start);
  t.banner = l.GetDouble("banner", t.banner);
  t.interstitialLoad = l.GetDouble("interstitialLoad", t.interstitialLoad);
  t.show = l.GetDouble("show", t.show);
  return s;
}

std::optional<SimulatedAds::Settings> SimulatedAds::LoadSettingsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogWarning("[Ads] Cannot read the ads settings " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string why;
  auto s = ParseSettings(text, &why);
  if (!s) LogWarning("[Ads] Cannot parse the ads settings " + path + ": " + why);
  return s;
}

}  // namespace platform
