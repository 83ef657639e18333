// Device facts: language, local time, screen, and the app's quit, pause and focus notifications.
// Backends set the screen facts; tests and the headless runner override any of them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"

namespace platform {

struct LocalTime {
  int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Device {
 public:
  // Two-letter lower-case language code of the device ("es", "en", "pt", ...), from the locale unless overridden.
  [[nodiscard]] static std::string Language();
  static void SetLanguage(std::string code);  // empty restores the locale's

  // Local date and time with milliseconds; the clock can be fixed for tests (it then advances with real time).
  [[nodiscard]] static LocalTime Now();
  static void SetClock(const LocalTime& at);
  static void ClearClock();

  // Screen size in pixels, dpi (0 when unknown), safe area in pixels (bottom-left origin).
  [[nodiscard]] static Vec2 ScreenSize();
  [[nodiscard]] static int ScreenWidth();
  [[nodiscard]] static int ScreenHeight();
  [[nodiscard]] static float Dpi();
  [[nodiscard]] static Rect SafeArea();
  static void SetScreenSize(int width, int height);  // also resets an unset safe area to the whole screen
  static void SetDpi(float dpi);
  // An empty rect means "the whole screen".
  static void SetSafeArea(Rect area);

  // Notifications. Pause carries true when the app goes to the background.
  static Event<>& onQuit();
  static Event<bool>& onPause();
  static Event<bool>& onFocus();
  [[nodiscard]] static bool Paused();
  static void RaiseQuit();
  static void RaisePause(bool paused);
  static void RaiseFocus(bool focused);

  // Restores every fact to its default; listeners are kept.
  static void Reset();
};

}  // namespace platform
