/*
 * Plays a text script against the running app. Each line's first word picks a function from a
 * table of verbs and the remaining words become its arguments; the function sets a device fact,
 * pushes input, runs engine frames or writes a file. The constructor fills the table and AddVerb
 * can replace an entry, so a caller may put its own version under a built-in name. A verb reports
 * failure as false plus a message, which RunText prefixes with the script's name and line number
 * before it stops. A pending boot function runs once, ahead of the first line that is not setup,
 * so that line finds the app booted. The verbs that run frames share one step length, which the
 * step verb changes for the lines after it.
 */
#include "app/runner.h"

#include <cxxabi.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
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

namespace Fenlora::App {
namespace {

using Args = std::vector<std::string>;

// A finite decimal number ("0.25", "-3", "1e-3"); "nan", "inf" and trailing text are refused.
bool ToDouble(const std::string& s, double& out) {
  // from_chars stops at the first character it cannot use, so "12px" parses as 12 with r.ptr at
  // the "p"; comparing r.ptr with the end refuses it.
  const char* b = s.data();
  auto r = std::from_chars(b, b + s.size(), out);
  return r.ec == std::errc() && r.ptr == b + s.size() && std::isfinite(out);
}

// The whole word must be the integer: "1.5" stops at the dot and an overflowing number sets r.ec.
// On false, out may still have been written, as 12 for "12x".
bool ToInt(const std::string& s, long long& out) {
  const char* b = s.data();
  auto r = std::from_chars(b, b + s.size(), out);
  return r.ec == std::errc() && r.ptr == b + s.size();
}

// Both bounds are inclusive. Verbs call this before they index into the arguments, since a short
// line would otherwise read past the end.
bool Need(const Args& a, std::size_t lo, std::size_t hi, std::string& error) {
  if (a.size() < lo || a.size() > hi) {
    error = "wrong number of arguments";
    return false;
  }
  return true;
}

// %g keeps messages short: 2000 prints as "2000" and 1e6 as "1e+06", where std::to_string would
// add six decimals.
std::string Text(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// Each argument a number within [lo, hi].
bool Numbers(const Args& a, std::vector<double>& out, std::string& error, double lo = -1e6, double hi = 1e6) {
  out.clear();
  for (const auto& s : a) {
    double v;
    if (!ToDouble(s, v)) {
      error = "not a number: " + s;
      return false;
    }
    if (v < lo || v > hi) {
      error = "out of range [" + Text(lo) + ", " + Text(hi) + "]: " + s;
      return false;
    }
    out.push_back(v);
  }
  return true;
}

// An integer within [lo, hi].
bool Integer(const std::string& s, long long lo, long long hi, long long& out, std::string& error) {
  if (!ToInt(s, out)) {
    error = "not an integer: " + s;
    return false;
  }
  // out already holds the value here, so callers must go by the return value. The bounds also let
  // them narrow the result to int without loss.
  if (out < lo || out > hi) {
    error = "out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]: " + s;
    return false;
  }
  return true;
}

// Exactly n digits at s[at..] as a number within [lo, hi].
bool Digits(std::string_view s, std::size_t at, std::size_t n, int lo, int hi, int& out) {
  if (at + n > s.size()) return false;
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  // out is set even when the range test fails; ParseClock returns false then, and its caller drops
  // the half-filled time.
  return v >= lo && v <= hi;
}

// "YYYY-MM-DD" and "HH:MM:SS" or "HH:MM:SS.mmm", a real date and time.
bool ParseClock(std::string_view date, std::string_view time, platform::LocalTime& t) {
  // The lengths are checked before the separators, so the fixed positions read below lie inside
  // both strings.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  if ((time.size() != 8 && time.size() != 12) || time[2] != ':' || time[5] != ':') return false;
  if (!Digits(date, 0, 4, 1970, 9999, t.year) || !Digits(date, 5, 2, 1, 12, t.month)) return false;
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month was limited to 1..12 above, which keeps this index inside the table. February 2024
  // gets 28 + 1 = 29 days; 2100 divides by 100 but not by 400, so its February keeps 28.
  const int days = Days[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
  if (!Digits(date, 8, 2, 1, days, t.day)) return false;
  if (!Digits(time, 0, 2, 0, 23, t.hour) || !Digits(time, 3, 2, 0, 59, t.minute) ||
      !Digits(time, 6, 2, 0, 59, t.second))
    return false;
  // A time of eight characters means the whole second. With twelve, as in "12:30:05.250", the
  // three digits from position 9 give 250.
  t.millisecond = 0;
  if (time.size() == 12 && (time[8] != '.' || !Digits(time, 9, 3, 0, 999, t.millisecond))) return false;
  return true;
}

// Splits on runs of whitespace, with no quoting, so an argument cannot contain a space. A blank
// line gives an empty list.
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
// Kept outside Runner because the log sink captures nothing and reads the path from here at each
// logged line. A sink of 0 means none has been added.
LogFile logFile;

// "Fenlora::UI::BotonRebote" rather than the mangled name.
std::string TypeName(const platform::Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. If it fails, the
  // mangled name is used instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// Walks the tree depth first. The keys rect, text, sprite, skeleton, color and alpha appear only
// when the object has the matching part, so a reader of the dump must test for them; children is
// present even when empty.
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
    // The animation state is asked for only once the graphic is initialized. Until then the dump
    // shows an empty animation name, loop false and time 0.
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

// The flip is done in window units, before the conversion to screen pixels, because the two sizes
// can differ. In a window 1000 high, y = 100 from the top becomes 900 from the bottom.
platform::Vec2 FromWindow(float x, float y) {
  return platform::Device::WindowToScreen({x, platform::Device::WindowSize().y - y});
}

std::string DumpTree() {
  nlohmann::json root;
  root["scene"] = platform::Scenes::Current();
  nlohmann::json objs = nlohmann::json::array();
  for (platform::Object* r : platform::Object::Roots()) {
    nlohmann::json j = DumpObject(*r);
    // Roots that survive scene changes belong to no single scene, so they carry an empty scene
    // name.
    j["scene"] = r->keptAcrossScenes() ? "" : platform::Scenes::Current();
    objs.push_back(j);
  }
  root["objects"] = objs;
  return root.dump(1);
}

bool ScreenSize(const std::vector<std::string>& a, int& width, int& height, std::string& error) {
  long long w = 0, h = 0;
  if (!Need(a, 2, 2, error) || !Integer(a[0], Runner::MinScreenSide, Runner::MaxScreenSide, w, error) ||
      !Integer(a[1], Runner::MinScreenSide, Runner::MaxScreenSide, h, error))
    return false;
  // 1242 by 2688 passes, as 2688 is under 4 * 1242 = 4968; 64 by 8192 fails, as 8192 is over 256.
  // The outputs are written only after this test, so a refused size leaves the caller's values
  // alone.
  if (std::max(w, h) > Runner::MaxScreenAspect * std::min(w, h)) {
    error = "screen shape out of range (the long side at most " + std::to_string(Runner::MaxScreenAspect) +
            " times the short one): " + a[0] + " " + a[1];
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool CheckOutputPath(const std::string& path, std::string& error) {
  const std::filesystem::path p(path);
  // A bare name such as "out.png" has no parent path, so the current folder is checked.
  const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "no folder for " + path;
    return false;
  }
  // A path that stat cannot find passes, since the file may be created later. stat follows
  // symbolic links, so a link is judged by its target.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "not a regular file: " + path;
    return false;
  }
  return true;
}

// The check names the usual mistakes; the writer refuses anything but a regular file again at
// open time, so something swapped in after the check is not written to either.
bool WriteOutput(const std::string& path, std::string_view text, bool append, std::string& error) {
  if (!CheckOutputPath(path, error)) return false;
  std::string why;
  if (!platform::WriteTextFile(path, text, append, &why)) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  return true;
}

// Several verbs capture this, so they act on this very object: a copied Runner's verbs would still
// change the original's step, quit flag and finger positions.
Runner::Runner() {
  using platform::Device;
  AddVerb("screen", [](const Args& a, std::string& e) {
    int w = 0, h = 0;
    if (!ScreenSize(a, w, h, e)) return false;
    Device::SetScreenSize(w, h);
    return true;
  });
  AddVerb("dpi", [](const Args& a, std::string& e) {
    std::vector<double> n;
    if (!Need(a, 1, 1, e) || !Numbers(a, n, e, 0, 2000)) return false;
    Device::SetDpi(static_cast<float>(n[0]));
    return true;
  });
  AddVerb("safe-area", [](const Args& a, std::string& e) {
    std::vector<double> n;
    if (!Need(a, 4, 4, e) || !Numbers(a, n, e, 0, 1e6)) return false;
    // The insets are measured against the current screen size, so a script that sets both needs
    // its screen line first.
    if (n[0] + n[2] >= Device::ScreenWidth() || n[1] + n[3] >= Device::ScreenHeight()) {
      e = "the insets leave no screen";
      return false;
    }
    // LEFT BOTTOM RIGHT TOP insets in pixels.
    float w = static_cast<float>(Device::ScreenWidth()), h = static_cast<float>(Device::ScreenHeight());
    // The area is passed as left, bottom, width and height. On a 1242 by 2688 screen, insets 0 100
    // 0 132 give 0, 100, 1242 and 2688 - 232 = 2456.
    Device::SetSafeArea({static_cast<float>(n[0]), static_cast<float>(n[1]), w - static_cast<float>(n[0] + n[2]),
                         h - static_cast<float>(n[1] + n[3])});
    return true;
  });
  AddVerb("lang", [](const Args& a, std::string& e) {
    if (!Need(a, 1, 1, e)) return false;
    // A language code: two or three letters, optionally a region ("pt-BR").
    const std::string& c = a[0];
    const std::size_t letters = c.find_first_of("-_") == std::string::npos ? c.size() : c.find_first_of("-_");
    bool ok = letters >= 2 && letters <= 3 && c.size() <= 16;
    // For "pt-BR" letters is 2: positions 0 and 1 must be letters, position 2 is the separator and
    // needs something after it, and the rest may be letters or digits. "pt-" and a code with a
    // second separator are refused.
    for (std::size_t i = 0; i < c.size() && ok; ++i)
      ok = std::isalpha(static_cast<unsigned char>(c[i])) ||
           (i > letters && std::isalnum(static_cast<unsigned char>(c[i]))) || (i == letters && c.size() > letters + 1);
    if (!ok) {
      e = "not a language code: " + c;
      return false;
    }
    Device::SetLanguage(c);
    return true;
  });
  AddVerb("seed", [](const Args& a, std::string& e) {
    if (!Need(a, 1, 1, e)) return false;
    std::uint64_t v = 0;
    const char* b = a[0].data();
    // Parsed here rather than through Integer, because a seed may use the full unsigned 64-bit
    // range, beyond what long long holds. A minus sign is refused for an unsigned type.
    auto r = std::from_chars(b, b + a[0].size(), v);
    if (r.ec != std::errc() || r.ptr != b + a[0].size()) {
      e = "not a seed (0 to 18446744073709551615): " + a[0];
      return false;
    }
    platform::Random::Seed(v);
    return true;
  });
  AddVerb("clock", [](const Args& a, std::string& e) {
    if (!Need(a, 2, 2, e)) return false;
    platform::LocalTime t;
    if (!ParseClock(a[0], a[1], t)) {
      e = "expected a date and time YYYY-MM-DD HH:MM:SS.mmm: " + a[0] + " " + a[1];
      return false;
    }
    Device::SetClock(t);
    return true;
  });
  AddVerb("data", [](const Args& a, std::string& e) {
    if (!Need(a, 1, 1, e)) return false;
    std::error_code ec;
    std::filesystem::create_directories(a[0], ec);
    // The folder itself is tested, not the result of creating it, so one that already existed is
    // accepted.
    if (!std::filesystem::is_directory(a[0], ec)) {
      e = "not a folder: " + a[0];
      return false;
    }
    // A FIFO or device in the preferences' place would be refused at every read: say so now.
    if (auto why = platform::CheckRegularFile(a[0] + "/preferences.json"); why && !why->missing) {
      // A missing preferences file does not get here: a new data folder has none yet.
      e = a[0] + "/preferences.json: " + why->message;
      return false;
    }
    // The data folder also holds the preferences file, so one folder is one device's storage.
    platform::DataFolder::SetRoot(a[0]);
    platform::Preferences::SetFile(a[0] + "/preferences.json");
    return true;
  });
  AddVerb("step", [this](const Args& a, std::string& e) {
    std::vector<double> n;
    // Up to a second a frame: the headless mixer renders a step's worth of samples every frame.
    if (!Need(a, 1, 1, e) || !Numbers(a, n, e, 0, MaxStep)) return false;
    // The range check above lets 0 through, and wait divides by the step, so zero is refused here.
    if (n[0] <= 0) {
      e = "step must be positive";
      return false;
    }
    step_ = n[0];
    return true;
  });
  AddVerb("frames", [this](const Args& a, std::string& e) {
    long long v;
    if (!Need(a, 1, 1, e) || !Integer(a[0], 0, MaxFrames, v, e)) return false;
    RunFrames(static_cast<int>(v));
    return true;
  });
  AddVerb("wait", [this](const Args& a, std::string& e) {
    std::vector<double> n;
    if (!Need(a, 1, 1, e) || !Numbers(a, n, e, 0, 1e6)) return false;
    // Rounds up to whole frames. At 1/60 s a frame, 0.51 s is 30.6 frames and runs 31; the small
    // margin stops a rounding error just above a whole number from adding a frame. The limit is
    // tested while this is still a double, before the cast to int could overflow.
    const double frames = std::ceil(n[0] / step_ - 1e-6);
    if (frames > MaxFrames) {
      e = "more than " + std::to_string(MaxFrames) + " frames: " + a[0];
      return false;
    }
    // Even "wait 0" runs one frame.
    RunFrames(frames < 1 ? 1 : static_cast<int>(frames));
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
  // Builds press, move and release from one body. With hasXY the words are X Y and an optional
  // finger, so "press 100 200 3" uses finger 3; without it the finger is the only word, as in
  // "release 3". The finger defaults to 0.
  auto pointer = [this](platform::RawInputKind kind, bool hasXY) {
    return [this, kind, hasXY](const Args& a, std::string& e) {
      std::vector<double> n;
      std::size_t xy = hasXY ? 2 : 0;
      if (!Need(a, xy, xy + 1, e) || !Numbers(Args(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(xy)), n, e))
        return false;
      long long finger = 0;
      // MaxFinger is 15 and lastPos_ has 16 entries, so this check keeps the index in bounds;
      // change the two together.
      if (a.size() > xy && !Integer(a[xy], 0, MaxFinger, finger, e)) return false;
      platform::Vec2 p;
      if (hasXY) {
        p = FromWindow(static_cast<float>(n[0]), static_cast<float>(n[1]));
        lastPos_[finger] = p;
      } else {
        // A release happens where the finger was last pressed or moved to. tap does not record its
        // position here.
        p = lastPos_[finger];
      }
      platform::Input::Push({kind, static_cast<int>(finger), p});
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
    const platform::Vec2 p = FromWindow(static_cast<float>(n[0]), static_cast<float>(n[1]));
    platform::Input::Push({platform::RawInputKind::PointerDown, 0, p});
    // A frame runs between the press and the release, so the two reach the engine in separate
    // frames.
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
    if (!WriteOutput(a[0], DumpTree() + "\n", /*append=*/false, e)) return false;
    return true;
  });
  AddVerb("log", [](const Args& a, std::string& e) {
    if (!Need(a, 1, 1, e)) return false;
    // Emptying the file first proves it can be written; on failure the earlier log stays in place.
    if (!WriteOutput(a[0], "", /*append=*/false, e)) return false;
    // The sinks read the shared path, so an old one left registered would write each line to the
    // new file a second time.
    if (logFile.sink) platform::RemoveLogSink(logFile.sink);
    logFile.path = a[0];
    logFile.sink = platform::AddLogSink([](platform::LogLevel level, std::string_view line) {
      // Appends stay on regular files: something swapped in at the path is not written to.
      (void)platform::WriteTextFile(logFile.path,
                                    std::string(platform::LogLevelName(level)) + ": " + std::string(line) + "\n",
                                    /*append=*/true);
    });
    return true;
  });
  AddVerb("quit", [this](const Args& a, std::string& e) {
    if (!Need(a, 0, 0, e)) return false;
    // Only sets a flag: RunText tests it before reading the next line and then returns success.
    quit_ = true;
    return true;
  });
}

void Runner::AddVerb(std::string name, Verb verb) { verbs_[std::move(name)] = std::move(verb); }

void Runner::SetBoot(std::function<void()> boot) { boot_ = std::move(boot); }

// Goes by the word alone, so a verb replaced through AddVerb keeps its setup status. A verb listed
// here can run before boot, so it must not run frames or need a loaded scene.
bool Runner::IsSetup(std::string_view verb) {
  for (std::string_view s : {"data", "screen", "lang", "dpi", "safe-area", "seed", "clock"})
    if (verb == s) return true;
  return false;
}

void Runner::BootIfPending() {
  if (!boot_) return;
  // Taken out and cleared before the call, so boot cannot run twice, even if it leads back here.
  // The explicit nullptr is needed because a moved-from std::function is not guaranteed to be
  // empty.
  auto boot = std::move(boot_);
  boot_ = nullptr;
  boot();
}

// Does not trigger a pending boot, so a direct caller must have started the engine. Each frame
// gets the fixed step instead of measured time, and a count of 0 does nothing.
void Runner::RunFrames(int n) {
  for (int i = 0; i < n; ++i) platform::Engine::Frame(step_, 0);
}

bool Runner::RunFile(const std::string& path, std::string& error) {
  platform::FileError why;
  // 16 << 20 is 16 MiB, the largest script passed for reading.
  auto text = platform::ReadTextFile(path, &why, /*maxBytes=*/16 << 20);
  if (!text) {
    error = path + ": cannot read the script: " + why.message;
    return false;
  }
  return RunText(*text, path, error);
}

bool Runner::RunText(const std::string& text, const std::string& name, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (!quit_ && std::getline(in, line)) {
    ++number;
    auto hash = line.find('#');
    // A "#" starts a comment wherever it stands, even inside a word, so a path containing one is
    // cut there. Lines are counted before this, so the numbers in messages match the file.
    if (hash != std::string::npos) line.erase(hash);
    auto words = Split(line);
    if (words.empty()) continue;
    auto it = verbs_.find(words[0]);
    std::string why;
    // Setup lines before the first line that runs frames apply before the app boots.
    if (it == verbs_.end() || !IsSetup(words[0])) BootIfPending();
    if (it == verbs_.end()) {
      why = "unknown command \"" + words[0] + "\"";
    } else {
      Args args(words.begin() + 1, words.end());
      if (it->second(args, why)) continue;
    }
    // A refused setup line returns with boot still pending, while an unknown command has already
    // triggered it.
    error = name + ":" + std::to_string(number) + ": " + why;
    return false;
  }
  // Reached at the end of the script or after quit; it boots here if only setup, blank or comment
  // lines were read.
  BootIfPending();
  return true;
}

}  // namespace Fenlora::App
