// The simulated SDK's settings file.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "platform/ads/simulated_ads.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/io/json.h"

namespace platform {

namespace {

// Reads fields of the settings, naming every one it has to ignore: a wrong type or a value out
// of range keeps the default, and the user learns which key did not count.
struct SettingsReader {
  // Held by reference, so the Json must outlive the reader; ParseSettings keeps root and latency
  // in locals for that.
  const Json& object;
  std::string prefix;  // "latency." inside the latency object

  void Ignored(std::string_view key, std::string_view why) const {
    LogWarning("[Ads] Ignored \"" + prefix + std::string(key) + "\" in the ads settings: " + std::string(why) +
               "; the default stays.");
  }
  void Bool(std::string_view key, bool& out) const {
    if (!object.Has(key)) return;
    const Json v = object.Get(key);
    // Types are not converted: a 1 or a quoted "true" counts as a wrong type and leaves out as it
    // was.
    if (v.type() == Json::Type::Bool)
      out = v.AsBool();
    else
      Ignored(key, "expected true or false");
  }
  void Text(std::string_view key, std::string& out) const {
    if (!object.Has(key)) return;
    const Json v = object.Get(key);
    if (v.type() == Json::Type::String)
      out = v.AsString();
    else
      Ignored(key, "expected a text");
  }
  // Seconds or a scale: a finite number, 0 or more.
  template <typename T>
  void Amount(std::string_view key, T& out) const {
    if (!object.Has(key)) return;
    const Json v = object.Get(key);
    const double d = v.AsDouble(-1);
    // The upper bound is float's maximum even when T is double, because displayScale is a float
    // and casting a larger double to it would be undefined. So 1e39 is ignored with a warning,
    // while 1e38 is kept.
    if (v.type() == Json::Type::Number && std::isfinite(d) && d >= 0 && d <= std::numeric_limits<float>::max())
      out = static_cast<T>(d);
    else
      Ignored(key, "expected a number, 0 or more");
  }
  template <typename E>
  void Choice(std::string_view key, std::initializer_list<std::pair<std::string_view, E>> choices, E& out) const {
    if (!object.Has(key)) return;
    const Json v = object.Get(key);
    const std::string text = v.AsString();
    std::string names;
    for (const auto& [name, value] : choices) {
      // Names must match exactly, case included. The first match returns, so the warning after the
      // loop is reached just for a value that fits no name.
      if (v.type() == Json::Type::String && text == name) {
        out = value;
        return;
      }
      // Collects the names tried so far for the warning; for delivery the finished list reads
      // "background", "lockstep".
      names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    Ignored(key, "expected one of " + names);
  }
};

}  // namespace

// Fails as a whole just when the text does not parse or its root is not an object; a bad field
// warns and keeps its default while the others are still read. Keys are looked up by name below,
// so a new setting needs its own line here.
std::optional<SimulatedAds::Settings> SimulatedAds::ParseSettings(std::string_view json, std::string* error) {
  std::string why;
  auto root = ParseJson(json, &why);
  if (!root || !root->IsObject()) {
    // An empty root means the parser failed and left its reason in why; otherwise the text was
    // valid JSON of another kind, such as an array.
    if (error) *error = root ? "not a JSON object" : why;
    return std::nullopt;
  }
  const SettingsReader r{*root, ""};
  Settings s;
  r.Bool("consentGiven", s.consentGiven);
  r.Bool("formRequired", s.formRequired);
  r.Bool("formAllowsAds", s.formAllowsAds);
  r.Text("updateError", s.updateError);
  r.Text("formError", s.formError);
  r.Choice<StartCallback>(
      "startCallback",
      {{"ok", StartCallback::Ok}, {"failed", StartCallback::Failed}, {"missing", StartCallback::Missing}},
      s.startCallback);
  r.Text("bannerLoadError", s.bannerLoadError);
  r.Text("interstitialLoadError", s.interstitialLoadError);
  r.Bool("interstitialEmptyAnswer", s.interstitialEmptyAnswer);
  r.Text("showError", s.showError);
  r.Bool("canShow", s.canShow);
  r.Amount("interstitialAutoClose", s.interstitialAutoClose);
  r.Amount("displayScale", s.displayScale);
  r.Text("displayScaleError", s.displayScaleError);
  r.Choice<Delivery>("delivery", {{"background", Delivery::Background}, {"lockstep", Delivery::Lockstep}}, s.delivery);
  if (root->Has("latency")) {
    const Json latency = root->Get("latency");
    if (!latency.IsObject()) {
      r.Ignored("latency", "expected an object of seconds");
    } else {
      // The prefix makes a warning name the full key, such as "latency.banner".
      const SettingsReader l{latency, "latency."};
      Latencies& t = s.latency;
      l.Amount("consentUpdate", t.consentUpdate);
      l.Amount("consentForm", t.consentForm);
      l.Amount("start", t.start);
      l.Amount("banner", t.banner);
      l.Amount("interstitialLoad", t.interstitialLoad);
      l.Amount("show", t.show);
    }
  }
  return s;
}

std::optional<SimulatedAds::Settings> SimulatedAds::LoadSettingsFile(const std::string& path) {
  FileError error;
  auto text = ReadTextFile(path, &error);
  if (!text) {
    LogWarning("[Ads] Cannot read the ads settings " + path + ": " + error.message);
    return std::nullopt;
  }
  std::string why;
  auto s = ParseSettings(*text, &why);
  // ParseSettings hands its reason back instead of logging it, so the path can be added here.
  if (!s) LogWarning("[Ads] Cannot parse the ads settings " + path + ": " + why);
  return s;
}

}  // namespace platform
