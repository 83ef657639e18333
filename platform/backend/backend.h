// Backends: the window (SDL2) or no display at all (EGL surfaceless), each with a GL ES 3
// context that the renderer draws through. The same renderer code runs on both.
//
// Creating a backend makes its context current, sets the Device screen facts and attaches the
// Renderer (Renderer::Attach); destroying it detaches the Renderer first. One backend at a time.
//
// Main loop shape (app/):
//   auto backend = platform::CreateBackend({.headless = false});
//   while (!backend->QuitRequested()) {
//     backend->PumpEvents();                        // raw input, resize, pause, quit
//     platform::Engine::Frame(backend->NextDelta()); // render phase: Renderer::BeginFrame/EndFrame
//     backend->Present();
//   }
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
  bool vsync = true;      // window only
  bool resizable = true;  // window only
  float dpi = 0;          // headless: the Device dpi (0: unknown); the window reads the display's
  Rect safeArea{};        // headless: the Device safe area (empty: whole screen)
  double fixedDelta = 1.0 / 60.0;  // headless frame clock, seconds per frame
  // Ask for desktop OpenGL 3.3 core instead of OpenGL ES 3 (the window's fallback for drivers
  // without ES; the shaders are adapted). The window falls back to ES if that fails.
  bool desktopGl = false;
  // The app's rule for wide windows (Device::ScreenInWindow): a window wider than 3:4 shows the
  // app in a centred portrait screen. Off, the screen is the whole window.
  bool portraitScreen = false;
};

class Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  virtual ~Backend() = default;

  [[nodiscard]] virtual bool IsHeadless() const = 0;
  // Drains platform events: pushes platform::Input raw events, applies resizes to Device and the
  // renderer, raises Device pause and quit. Headless: nothing to drain (tests push input).
  virtual void PumpEvents() = 0;
  // Shows the frame (swap; headless: finishes GL work).
  virtual void Present() = 0;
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

// Creates the window or headless backend. Logs "[Backend] ..." and returns null when no
// context can be made (no display, no EGL).
[[nodiscard]] std::unique_ptr<Backend> CreateBackend(const BackendConfig& config);

}  // namespace platform
