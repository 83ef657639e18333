#include "app/runner.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/io/data_folder.h"
#include "platform/io/preferences.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/text/text.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_testing.h"

namespace fenlora_app {
namespace {

using Args = std::vector<std::string>;

bool ToDouble(const std::string& s, double& out) {
  const char* b = s.data();
  auto r = std::from_chars(b, b + s.size(), out);
  return r.ec == std::errc() && r.ptr == b + s.size();
}

bool ToInt(const std::string& s, long long& out) {
  const char* b = s.data();
  auto r = std::from_chars(b, b + s.size(), out);
  return r.ec == std::errc() && r.ptr == b + s.size();
}

bool Need(const Args& a, std::size_t lo, std::size_t hi, std::string& error) {
  if (a.size() < lo || a.size() > hi) {
    error = "wrong number of arguments";
    return false;
  }
  return true;
}

bool Numbers(const Args& a, std::vector<double>& out, std::string& error) {
  out.clear();
  for (const auto& s : a) {
    double v;
    if (!ToDouble(s, v)) {
      error = "not a number: " + s;
      return false;
    }
    out.push_back(v);
  }
  return true;
}

std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

struct LogFile {
  std::string path;
  int sink = 0;
};
LogFile logFile;

// "Fenlora::UI::BotonRebote" rather than the mangled name.
std::string TypeName(const platform::Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

nlohmann::json DumpObject(platform::Object& o) {
  nlohmann::json j;
  j["path"] = o.Path();
  j["name"] = o.name();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  nlohmann::json comps = nlohmann::json::array();
  for (const auto& c : o.components()) comps.push_back(TypeName(*c));
  j["components"] = comps;
  if (dynamic_cast<platform::RectTransform*>(&o.transform())) {
    platform::UiTesting::CanvasRect r = platform::UiTesting::RectInCanvas(o);
    nlohmann::json corners = nlohmann::json::array();
    for (const platform::Vec3& c : r.worldCorners) corners.push_back({c.x, c.y});
    j["rect"] = {{"center", {r.center.x, r.center.y}}, {"size", {r.size.x, r.size.y}}, {"worldCorners", corners}};
  }
  if (auto* text = o.GetComponent<platform::Text>()) j["text"] = text->text();
  if (auto* image = o.GetComponent<platform::Image>()) {
    if (image->sprite()) j["sprite"] = image->sprite().name();
  }
  if (auto* sk = o.GetComponent<platform::SkeletonGraphic>()) {
    nlohmann::json js;
    js["data"] = sk->skeletonData() ? sk->skeletonData()->name() : std::string();
    const platform::AnimationState* st = sk->initialized() ? sk->animationState() : nullptr;
    js["animation"] = st ? std::string(st->currentName()) : std::string();
    js["loop"] = st && st->current().loop;
    js["time"] = st ? st->AnimationTime() : 0.f;
    j["skeleton"] = js;
  }
  if (auto* g = o.GetComponent<platform::Graphic>()) {
    platform::Color c = g->color();
    j["color"] = {c.r, c.g, c.b, c.a};
    j["alpha"] = c.a;
  }
  nlohmann::json kids = nlohmann::json::array();
  for (platform::Object* c : o.children()) kids.push_back(DumpObject(*c));
  j["children"] = kids;
  return j;
}

}  // namespace

float FlipY(float y) { return static_cast<float>(platform::Device::ScreenHeight()) - y; }

std::string DumpTree() {
  nlohmann::json root;
  root["scene"] = platform::Scenes::Current();
  nlohmann::json objs = nlohmann::json::array();
  for (platform::Object* r : platform::Object::Roots()) {
    nlohmann::json j = DumpObject(*r);
    j["scene"] = r->keptAcrossScenes() ? "" : platform::Scenes::Current();
    objs.push_back(j);
  }
  root["objects"] = objs;
  return root.dump(1);
}

Runner::Runner() {
  using platform::Device;
  AddVerb("screen", [](const Args& a, std::string& e) {
    std::vector<double> n;
    if (!Need(a, 2, 2, e) || !Numbers(a, n, e)) return false;
    Device::SetScreenSize(static_cast<int>(n[0]), static_cast<int>(n[1]));
    return true;
  });
  AddVerb("dpi", [](const Args& a, std::string& e) {
    std::vector<double> n;
    if (!Need(a, 1, 1, e) || !Numbers(a, n, e)) return false;
    Device::SetDpi(static_cast<float>(n[0]));
    return true;
  });
  AddVerb("safe-area", [](const Args& a, std::string& e) {
    std::vector<double> n;
    if (!Need(a, 4, 4, e) || !Numbers(a, n, e)) return false;
    // LEFT BOTTOM RIGHT TOP insets in pixels.
    float w = static_cast<float>(Device::ScreenWidth()), h = static_cast<float>(Device::ScreenHeight());
    Device::SetSafeArea({static_cast<float>(n[0]), static_cast<float>(n[1]), w - static_cast<float>(n[0] + n[2]),
                         h - static_cast<float>(n[1] + n[3])});
    return true;
  });
  AddVerb("lang", [](const Args& a, std::string& e) {
    if (!Need(a, 1, 1, e)) return false;
    Device::SetLanguage(a[0]);
    return true;
  });
  AddVerb("seed", [](const Args& a, std::string& e) {
    long long v;
    if (!Need(a, 1, 1, e)) return false;
    if (!ToInt(a[0], v)) {
      e = "not an integer: " + a[0];
      return false;
    }
    platform::Random::Seed(static_cast<std::uint64_t>(v));
    return true;
  });
  AddVerb("clock", [](const Args& a, std::string& e) {
    if (!Need(a, 2, 2, e)) return false;
    platform::LocalTime t;
    int n = std::sscanf((a[0] + " " + a[1]).c_str(), "%d-%d-%d %d:%d:%d.%d", &t.year, &t.month, &t.day, &t.hour,
                        &t.minute, &t.second, &t.millisecond);
    if (n < 6) {
      e = "expected YYYY-MM-DD HH:MM:SS.mmm";
      return false;
    }
    Device::SetClock(t);
    return true;
  });
  AddVerb("data", [](const Args& a, std::string& e) {
    if (!Need(a, 1, 1, e)) return false;
    // The data folder also holds the preferences file, so one folder is one device's storage.
    platform::DataFolder::SetRoot(a[0]);
    platform::Preferences::SetFile(a[0] + "/preferences.json");
    return true;
  });
  AddVerb("step", [this](const Args& a, std::string& e) {
    std::vector<double> n;
    if (!Need(a, 1, 1, e) || !Numbers(a, n, e)) return false;
    if (n[0] <= 0) {
      e = "step must be positive";
      return false;
    }
    step_ = n[0];
    return true;
  });
  AddVerb("frames", [this](const Args& a, std::string& e) {
    long long v;
    if (!Need(a, 1, 1, e)) return false;
    if (!ToInt(a[0], v) || v < 0) {
      e = "not a frame count: " + a[0];
      return false;
    }
    RunFrames(static_cast<int>(v));
    return true;
  });
  AddVerb("wait", [this](const Args& a, std::string& e) {
    std::vector<double> n;
    if (!Need(a, 1, 1, e) || !Numbers(a, n, e)) return false;
    int frames = static_cast<int>(n[0] / step_ + 0.999999);
    RunFrames(frames < 1 ? 1 : frames);
    return true;
  });
  AddVerb("key", [this](const Args& a, std::string& e) {
    if (!Need(a, 1, 1, e)) return false;
    if (a[0] != "back") {
      e = "unknown key: " + a[0];
      return false;
    }
    platform::Input::Push({platform::RawInputKind::BackKey, 0, {}});
    RunFrames(1);
    return true;
  });
  auto pointer = [this](platform::RawInputKind kind, bool hasXY) {
    return [this, kind, hasXY](const Args& a, std::string& e) {
      std::vector<double> n;
      std::size_t xy = hasXY ? 2 : 0;
      if (!Need(a, xy, xy + 1, e) || !Numbers(a, n, e)) return false;
      int finger = a.size() > xy ? static_cast<int>(n[xy]) : 0;
      platform::Vec2 p;
      if (hasXY) {
        p = {static_cast<float>(n[0]), FlipY(static_cast<float>(n[1]))};
        lastPos_[finger & 15] = p;
      } else {
        p = lastPos_[finger & 15];
      }
      platform::Input::Push({kind, finger, p});
      RunFrames(1);
      return true;
    };
  };
  AddVerb("press", pointer(platform::RawInputKind::PointerDown, true));
  AddVerb("move", pointer(platform::RawInputKind::PointerMove, true));
  AddVerb("release", pointer(platform::RawInputKind::PointerUp, false));
  AddVerb("tap", [this](const Args& a, std::string& e) {
    std::vector<double> n;
    if (!Need(a, 2, 2, e) || !Numbers(a, n, e)) return false;
    platform::Vec2 p{static_cast<float>(n[0]), FlipY(static_cast<float>(n[1]))};
    platform::Input::Push({platform::RawInputKind::PointerDown, 0, p});
    RunFrames(1);
    platform::Input::Push({platform::RawInputKind::PointerUp, 0, p});
    RunFrames(1);
    return true;
  });
  AddVerb("tap-object", [this](const Args& a, std::string& e) {
    if (!Need(a, 1, 1, e)) return false;
    if (!platform::UiTesting::TapObject(a[0], 0, step_)) {
      e = "no object with a rect at " + a[0];
      return false;
    }
    return true;
  });
  AddVerb("dump", [](const Args& a, std::string& e) {
    if (!Need(a, 1, 1, e)) return false;
    std::ofstream out(a[0]);
    if (!out) {
      e = "cannot write " + a[0];
      return false;
    }
    out << DumpTree() << "\n";
    return true;
  });
  AddVerb("log", [](const Args& a, std::string& e) {
    if (!Need(a, 1, 1, e)) return false;
    std::ofstream(a[0], std::ios::trunc);
    if (logFile.sink) platform::RemoveLogSink(logFile.sink);
    logFile.path = a[0];
    logFile.sink = platform::AddLogSink([](platform::LogLevel level, std::string_view line) {
      std::ofstream out(logFile.path, std::ios::app);
      out << platform::LogLevelName(level) << ": " << line << "\n";
    });
    return true;
  });
  AddVerb("quit", [this](const Args& a, std::string& e) {
    if (!Need(a, 0, 0, e)) return false;
    quit_ = true;
    return true;
  });
}

void Runner::AddVerb(std::string name, Verb verb) { verbs_[std::move(name)] = std::move(verb); }

void Runner::RunFrames(int n) {
  for (int i = 0; i < n; ++i) platform::Engine::Frame(step_, 0);
}

bool Runner::RunFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the script";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return RunText(ss.str(), path, error);
}

bool Runner::RunText(const std::string& text, const std::string& name, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (!quit_ && std::getline(in, line)) {
    ++number;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    auto words = Split(line);
    if (words.empty()) continue;
    auto it = verbs_.find(words[0]);
    std::string why;
    if (it == verbs_.end()) {
      why = "unknown command \"" + words[0] + "\"";
    } else {
      Args args(words.begin() + 1, words.end());
      if (it->second(args, why)) continue;
    }
    error = name + ":" + std::to_string(number) + ": " + why;
    return false;
  }
  return true;
}

}  // namespace fenlora_app
