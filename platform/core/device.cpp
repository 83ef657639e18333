/*
 * Keeps one process-wide record of the device: language, clock, screen and window geometry, and
 * the pause state. The setters and Raise functions fill it in, and the getters and events pass it
 * on. The screen is a part of the window: SetWindowSize derives its size and origin, and
 * WindowToScreen uses that origin. The clock is either the system's or a fixed start that runs on
 * with real time.
 */
#include "platform/core/device.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/core/time.h"

namespace platform {
namespace {
struct DeviceState {
  std::string language;  // override; empty = locale
  std::optional<LocalTime> fixedClock;
  // Time::RealTime when the clock was fixed; meaningful only while fixedClock is set.
  double fixedAtReal = 0;
  int width = 1242, height = 2688;
  int windowWidth = 1242, windowHeight = 2688;
  Vec2 origin;  // the screen's bottom-left corner in the window
  float dpi = 0;
  Rect safeArea;                            // empty = whole screen
  int largestWidth = 0, largestHeight = 0;  // 0 = unknown (headless)
  bool paused = false;
  Event<> quit;
  Event<bool> pause;
  Event<bool> focus;
};
// Built on first use, so it is ready even for code that runs during static initialisation.
DeviceState& S() {
  static DeviceState s;
  return s;
}

std::string LocaleLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s = v;
    // These locales name no language, so the next variable is asked.
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
    std::string code;
    for (char ch : s) {
      // Stops at the first separator: pt_BR.UTF-8 gives pt, and the list de:en gives de.
      if (ch == '_' || ch == '.' || ch == '@' || ch == ':' || ch == '-') break;
      code += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    if (!code.empty()) return code;
  }
  return "en";
}

// Days from civil date (Howard Hinnant's algorithm), for adding milliseconds to a fixed clock.
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last. For 1 January 1970 the year is
  // 1969 and doy 306; the sum before the final subtraction is 719468, so the result is day 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

LocalTime CivilFromMillis(std::int64_t ms) {
  // Rounds down for times before 1970 too: -1 ms gives day -1 with 86399999 ms left, which is
  // 23:59:59.999. Plain division would give day 0 and a negative remainder.
  std::int64_t days = ms >= 0 ? ms / 86400000 : (ms - 86399999) / 86400000;
  std::int64_t rem = ms - days * 86400000;
  std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  LocalTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rem / 3600000);
  t.minute = static_cast<int>(rem / 60000 % 60);
  t.second = static_cast<int>(rem / 1000 % 60);
  t.millisecond = static_cast<int>(rem % 1000);
  return t;
}

// Takes the fields as they stand, with no time zone. CivilFromMillis undoes it the same way, so
// the zone does not matter.
std::int64_t ToMillis(const LocalTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400000 + t.hour * 3600000LL + t.minute * 60000LL +
         t.second * 1000LL + t.millisecond;
}
}  // namespace

std::string Device::Language() {
  if (!S().language.empty()) return S().language;
  return LocaleLanguage();
}
void Device::SetLanguage(std::string code) { S().language = std::move(code); }

LocalTime Device::Now() {
  DeviceState& s = S();
  if (s.fixedClock) {
    // Going through milliseconds carries over every field: 23:59:59.900 plus 200 ms is
    // 00:00:00.100 of the next day.
    auto elapsed = static_cast<std::int64_t>((Time::RealTime() - s.fixedAtReal) * 1000.0);
    return CivilFromMillis(ToMillis(*s.fixedClock) + elapsed);
  }
  auto now = std::chrono::system_clock::now();
  std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&tt, &tm);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}

void Device::SetClock(const LocalTime& at) {
  S().fixedClock = at;
  S().fixedAtReal = Time::RealTime();
}
void Device::ClearClock() { S().fixedClock.reset(); }

Vec2 Device::ScreenSize() { return {static_cast<float>(S().width), static_cast<float>(S().height)}; }
int Device::ScreenWidth() { return S().width; }
int Device::ScreenHeight() { return S().height; }
float Device::Dpi() { return S().dpi; }
Rect Device::SafeArea() {
  const DeviceState& s = S();
  // Worked out at each call, so an unset area follows later changes of the screen size.
  if (s.safeArea.width <= 0 || s.safeArea.height <= 0)
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  return s.safeArea;
}
// Makes screen and window the same, without the portrait rule that SetWindowSize applies.
void Device::SetScreenSize(int width, int height) {
  DeviceState& s = S();
  s.width = s.windowWidth = width;
  s.height = s.windowHeight = height;
  s.origin = {};
}

Rect Device::ScreenInWindow(int windowWidth, int windowHeight) {
  const int w = std::max(windowWidth, 1), h = std::max(windowHeight, 1);
  // Wider than 3:4: the widest portrait shape the app lays out, centred, the window's full height.
  if (static_cast<std::int64_t>(w) * 4 <= static_cast<std::int64_t>(h) * 3)
    return {0, 0, static_cast<float>(w), static_cast<float>(h)};
  // A 1920x1080 window gives a screen 810 wide, starting at x 555. The 64-bit products keep large
  // sizes from overflowing.
  const int sw = std::max(1, static_cast<int>(static_cast<std::int64_t>(h) * 3 / 4));
  const int x = (w - sw) / 2;  // whole pixels
  return {static_cast<float>(x), 0, static_cast<float>(sw), static_cast<float>(h)};
}

void Device::SetWindowSize(int width, int height) {
  const Rect r = ScreenInWindow(width, height);
  DeviceState& s = S();
  s.width = static_cast<int>(r.width);
  s.height = static_cast<int>(r.height);
  // The same lower limit of 1 as in ScreenInWindow, so the screen never exceeds the stored window.
  s.windowWidth = std::max(width, 1);
  s.windowHeight = std::max(height, 1);
  s.origin = {r.x, r.y};
}

Vec2 Device::WindowSize() { return {static_cast<float>(S().windowWidth), static_cast<float>(S().windowHeight)}; }
Vec2 Device::ScreenOrigin() { return S().origin; }
// Not clamped: a point beside the screen comes out negative or beyond its width.
Vec2 Device::WindowToScreen(Vec2 p) { return {p.x - S().origin.x, p.y - S().origin.y}; }
void Device::SetDpi(float dpi) { S().dpi = dpi; }
void Device::SetLargestScreen(int width, int height) {
  S().largestWidth = std::max(width, 0);
  S().largestHeight = std::max(height, 0);
}
Vec2 Device::LargestScreen() { return {static_cast<float>(S().largestWidth), static_cast<float>(S().largestHeight)}; }
void Device::SetSafeArea(Rect area) { S().safeArea = area; }

Event<>& Device::onQuit() { return S().quit; }
Event<bool>& Device::onPause() { return S().pause; }
Event<bool>& Device::onFocus() { return S().focus; }
bool Device::Paused() { return S().paused; }
void Device::RaiseQuit() { S().quit.Raise(); }
// Stored before raising, so a listener that asks Paused() sees the new value. Repeated values are
// raised again; callers that want one notification check Paused() first.
void Device::RaisePause(bool paused) {
  S().paused = paused;
  S().pause.Raise(paused);
}
void Device::RaiseFocus(bool focused) { S().focus.Raise(focused); }

// Restores the starting values but leaves the three events alone, so existing subscriptions stay.
void Device::Reset() {
  DeviceState& s = S();
  s.language.clear();
  s.fixedClock.reset();
  s.width = s.windowWidth = 1242;
  s.height = s.windowHeight = 2688;
  s.origin = {};
  s.dpi = 0;
  s.safeArea = {};
  s.largestWidth = s.largestHeight = 0;
  s.paused = false;
}

}  // namespace platform
