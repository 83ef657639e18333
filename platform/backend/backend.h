// Backends: the window (SDL2) or no display at all (EGL surfaceless), each with a GL ES 3
// context that the renderer draws through. The same renderer code runs on both.
//
// Creating a backend makes its context current, sets the Device screen facts and attaches the
// Renderer (Renderer::Attach); destroying it detaches the Renderer first. One backend at a time.
//
// Main loop shape (app/):
//   auto backend = platform::CreateBackend({.headless = false, .fitDisplay = true});
//   while (!backend->QuitRequested()) platform::RunFrame(*backend);
// RunFrame drains the events (raw input, resize, pause, quit), runs Engine::Frame (its render
// phase draws) and presents, which paces the window to the display; asleep it only waits.
#pragma once
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace platform {

struct BackendConfig {
  bool headless = false;
  // Screen (headless) or window size in pixels; portrait like a phone.
  int width = 540, height = 1170;
  std::string title = "Fenlora";
  bool vsync = true;               // window only
  bool resizable = true;           // window only
  float dpi = 0;                   // headless: the Device dpi (0: unknown); the window reads the display's
  Rect safeArea{};                 // headless: the Device safe area (empty: whole screen)
  double fixedDelta = 1.0 / 60.0;  // headless frame clock, seconds per frame
  // Window: open at the largest size of width x height's shape that fits the display's usable
  // area (FitWindow), instead of width x height itself.
  bool fitDisplay = false;
  // Ask for desktop OpenGL 3.3 core instead of OpenGL ES 3 (the window's fallback for drivers
  // without ES; the shaders are adapted). The window falls back to ES if that fails.
  bool desktopGl = false;
  // The app's rule for wide windows (Device::ScreenInWindow): a window wider than 3:4 shows the
  // app in a centred portrait screen. Off, the screen is the whole window.
  bool portraitScreen = false;
  // Headless: the driver loads and the context is made on a worker thread while the caller goes
  // on (the Device facts are set at once); the Renderer attaches at Backend::FinishStart, which
  // must run before anything draws. Loading the driver is most of a start-up.
  bool startAhead = false;
};

class Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  virtual ~Backend() = default;

  [[nodiscard]] virtual bool IsHeadless() const = 0;
  // For a backend started ahead (BackendConfig::startAhead): waits for its context, makes it
  // current on the calling thread and attaches the Renderer. False, logged, when no context could
  // be made. True at once for a backend created whole, and on later calls.
  [[nodiscard]] virtual bool FinishStart() { return true; }
  // Drains platform events: pushes platform::Input raw events, applies resizes to Device and the
  // renderer, raises Device pause and quit. Headless: nothing to drain (tests push input).
  virtual void PumpEvents() = 0;
  // Shows the frame. The window swaps on vsync; without vsync it sleeps until the display's next
  // refresh (60 Hz when unknown), so a frame never comes sooner. Headless: finishes GL work.
  virtual void Present() = 0;
  // True while nothing would be seen: the window minimised or hidden, or the app paused.
  // Headless: never.
  [[nodiscard]] virtual bool Asleep() const = 0;
  // Blocks until a platform event arrives or `seconds` pass, then drains events as PumpEvents.
  // Headless: returns at once.
  virtual void WaitEvents(double seconds) = 0;
  // Seconds for the next frame: the fixed step headless, the monotonic real delta in the window.
  [[nodiscard]] virtual double NextDelta() = 0;
  // Resizes the screen (the window, or the headless framebuffer) in pixels.
  virtual void SetScreenSize(int width, int height) = 0;
  // True once the platform asked to close (after the pause notification ran).
  [[nodiscard]] virtual bool QuitRequested() const = 0;
  // Makes the backend's GL context current on the calling thread.
  virtual void MakeCurrent() = 0;
  // "OpenGL ES 3.2 Mesa ..." and the renderer string, for logs.
  [[nodiscard]] virtual std::string ContextDescription() const = 0;
};

// How long an asleep loop waits for an event before it looks again (a few turns a second).
inline constexpr double AsleepWaitSeconds = 0.25;

// One turn of the main loop: drains the events, then runs and presents one frame; while the
// backend is asleep it draws nothing and waits on events instead. True when a frame ran.
bool RunFrame(Backend& backend, float gameDeltaCap = 1.0f / 3.0f);

// The largest size of the shapeWidth x shapeHeight shape that fits 90 % of a usable area of
// usableWidth x usableHeight (the window's opening size); the shape itself when the area is unknown.
struct WindowSize {
  int width = 0, height = 0;
  constexpr bool operator==(const WindowSize&) const = default;
};
[[nodiscard]] WindowSize FitWindow(int shapeWidth, int shapeHeight, int usableWidth, int usableHeight);

// Creates the window or headless backend. Logs "[Backend] ..." and returns null when no
// context can be made (no display, no EGL).
[[nodiscard]] std::unique_ptr<Backend> CreateBackend(const BackendConfig& config);

}  // namespace platform
