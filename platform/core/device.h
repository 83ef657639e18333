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
  // The app's screen is not always the whole window: a window wider than 3:4 (a landscape
  // desktop window) shows the app in a centred portrait screen of the window's full height and
  // 3:4 shape, with the backdrop (the wallpaper) filling the sides. Every screen of the app
  // follows from this one rule; none lays itself out in landscape.
  // The screen's place in a window of that size, in window pixels (bottom-left origin).
  [[nodiscard]] static Rect ScreenInWindow(int windowWidth, int windowHeight);
  // Backends: the window's size in pixels; the screen becomes ScreenInWindow of it.
  // (SetScreenSize makes window and screen one.)
  static void SetWindowSize(int width, int height);
  [[nodiscard]] static Vec2 WindowSize();
  // The screen's bottom-left corner in the window, pixels.
  [[nodiscard]] static Vec2 ScreenOrigin();
  // Window pixels (bottom-left origin) to screen pixels.
  [[nodiscard]] static Vec2 WindowToScreen(Vec2 windowPixel);
  static void SetDpi(float dpi);
  // The largest the app's screen can get in this run (the display's size under the screen rule),
  // pixels; zero when unknown, as headless. Backends set it; read-only pictures are stored no
  // larger than this needs (Resources::MarkScreenPicture).
  [[nodiscard]] static Vec2 LargestScreen();
  static void SetLargestScreen(int width, int height);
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
