// Window backend: SDL2 with an OpenGL ES 3 context (desktop GL 3.3 core when the driver has no
// ES). SDL events become platform::Input raw events and Device notifications.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "platform/backend/backend_factories.h"
#include "platform/core/device.h"
#include "platform/core/event.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/render/render_internal.h"

namespace platform::Detail {
namespace {

// Init opens the window and context and attaches the renderer; after that the object runs on
// PumpEvents, NextDelta and Present. Two units meet here: SDL reports the window and mouse in
// window points, while width_ and height_ hold drawable pixels, so each position or size is
// converted before it goes to Input, Device or the renderer.
class SdlBackend final : public Backend {
 public:
  // The order matters: the renderer lets go while its context still exists, and the context goes
  // before its window. The checks let the same code undo an Init that stopped halfway.
  ~SdlBackend() override {
    Renderer::Detach();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool Init(const BackendConfig& config) {
    // Touches also produce mouse events, marked SDL_TOUCH_MOUSEID, which Handle drops; the mouse
    // produces no finger events. So one press reaches Input once. The third hint makes Android's
    // back button arrive as the key SDLK_AC_BACK.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Mesa's software rasteriser starts a thread per core; a phone-shaped window, even maximised,
    // keeps the display's rate on a few, and every further thread is fed and woken each frame for
    // nothing. A value set by the user wins; other drivers ignore it.
    setenv("LP_NUM_THREADS", "4", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      LogError(std::string("[Backend] Cannot start SDL video: ") + SDL_GetError());
      return false;
    }
    initialised_ = true;
    int w = std::max(1, config.width), h = std::max(1, config.height);
    // Usable bounds leave out areas the system keeps, such as a taskbar. If the query fails, the
    // configured size stands.
    if (config.fitDisplay) {
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const WindowSize fit = FitWindow(w, h, usable.w, usable.h);
        w = fit.width;
        h = fit.height;
      }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;

    // The preferred API is tried first and the other one once. From here on desktop names the API
    // that worked, and the renderer is told that one, not the configured one.
    bool desktop = config.desktopGl;
    if (!CreateWindowAndContext(config.title, w, h, flags, desktop)) {
      LogWarning(desktop ? "[Backend] No desktop OpenGL 3.3 core context; trying OpenGL ES 3"
                         : "[Backend] No OpenGL ES 3 context; trying desktop OpenGL 3.3 core");
      desktop = !desktop;
      if (!CreateWindowAndContext(config.title, w, h, flags, desktop)) return false;
    }
    // True only if vsync was asked for, accepted and reads back as 1. In every other case,
    // including vsync switched off in the config, Present paces the frames itself.
    vsync_ = SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) == 0 && config.vsync && SDL_GL_GetSwapInterval() == 1;
    if (config.vsync && !vsync_)
      LogWarning(std::string("[Backend] Vsync unavailable, pacing frames to the display's refresh: ") + SDL_GetError());
    ReadRefreshRate();

    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0) Device::SetDpi(ddpi);
    if (!Renderer::Attach({.screenWidth = width_,
                           .screenHeight = height_,
                           .offscreenScreen = false,
                           .screenFramebuffer = 0,
                           .desktopGl = desktop}))
      return false;
    // Must be set before the two calls below: both the resize and ReadLargestScreen use the screen
    // rule.
    portraitScreen_ = config.portraitScreen;
    Renderer::ResizeWindow(width_, height_, portraitScreen_);
    ReadLargestScreen();
    // A quit raised through Device sets the same flag as closing the window.
    quitSubscription_ = Device::onQuit().Subscribe([this] { quit_ = true; });
    last_ = std::chrono::steady_clock::now();
    return true;
  }

  [[nodiscard]] bool IsHeadless() const override { return false; }

  void PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
  }

  // With vsync the swap does the waiting; without it Pace sleeps after the swap.
  void Present() override {
    SDL_GL_SwapWindow(window_);
    if (!vsync_) Pace();
  }

  // Device::Paused covers a mobile app in the background, where neither window flag need be set.
  [[nodiscard]] bool Asleep() const override { return minimised_ || hidden_ || Device::Paused(); }

  void WaitEvents(double seconds) override {
    SDL_Event e;
    // SDL takes whole milliseconds: 0.25 s becomes 250, and 0.0004 s would become 0, so it is
    // raised to 1. The wait removes one event from the queue, which is why it is handled here
    // before PumpEvents drains the rest.
    if (SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(seconds * 1000)))) Handle(e);
    PumpEvents();
    // The time asleep is no reason to rush the frames after it.
    deadline_ = {};
  }

  // Real time since the previous call, with no upper limit, so the first delta after a long wait
  // contains that wait. The very first call has no earlier frame to measure from and reports 1/60
  // s.
  [[nodiscard]] double NextDelta() override {
    const auto now = std::chrono::steady_clock::now();
    const double d = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return first_ ? (first_ = false, 1.0 / 60.0) : d;
  }

  void SetScreenSize(int width, int height) override {
    // The window takes points; the drawable may be larger on high-dpi displays.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Points per pixel, taken from the present window: 400 points drawn with 800 pixels give 0.5,
    // so a request for 1000 pixels sets 500 points. A side of zero falls back to 1.
    const float sx = width_ > 0 ? static_cast<float>(ww) / static_cast<float>(width_) : 1.0f;
    const float sy = height_ > 0 ? static_cast<float>(wh) / static_cast<float>(height_) : 1.0f;
    SDL_SetWindowSize(window_, std::max(1, static_cast<int>(static_cast<float>(width) * sx)),
                      std::max(1, static_cast<int>(static_cast<float>(height) * sy)));
    // Takes the new size at once instead of waiting for the resize event; when that event comes
    // with the same size, it changes nothing.
    ApplyDrawableSize();
  }

  [[nodiscard]] bool QuitRequested() const override { return quit_; }
  void MakeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
  [[nodiscard]] std::string ContextDescription() const override {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(v ? v : "?") + " / " + (r ? r : "?") + " (SDL " + SDL_GetCurrentVideoDriver() + ")";
  }

 private:
  // One attempt at a window with its context. If only the context fails, the window stays in
  // window_, where the next attempt or the destructor destroys it.
  bool CreateWindowAndContext(const std::string& title, int w, int h, Uint32 flags, bool desktopGl) {
    // The attributes are global to SDL and are read when the window and context are made, so they
    // are cleared of an earlier attempt and set before both.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        desktopGl ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktopGl ? 3 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A window left by a failed attempt was made for the other API's attributes, so it is not
    // reused.
    if (window_) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
      LogError(std::string("[Backend] Cannot open a window: ") + SDL_GetError());
      return false;
    }
    // Creating the context also makes it current on this thread, so Init can go on to GL work
    // without calling MakeCurrent.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      LogWarning(std::string("[Backend] Cannot create a GL context: ") + SDL_GetError());
      return false;
    }
    return true;
  }

  // Sleeps until one refresh period after the previous frame's slot; a late frame does not make
  // the next ones hurry to catch up.
  void Pace() {
    using Clock = std::chrono::steady_clock;
    // ReadRefreshRate never leaves the rate at zero, so the division holds; 60 Hz gives about 16.7
    // ms.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / refreshRate_));
    const auto now = Clock::now();
    // A cleared deadline, or a frame more than one period late, starts a new rhythm from now. At
    // 60 Hz a frame 5 ms late keeps its slot and sleeps about 11.7 ms; one 20 ms late sleeps a
    // full 16.7 ms.
    if (deadline_ == Clock::time_point{} || now - deadline_ > period) deadline_ = now;
    deadline_ += period;
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
  }

  void ReadRefreshRate() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives 0 for an unknown rate; that and a failed query both count as 60, since Pace
    // divides by this.
    refreshRate_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
  }

  // The largest the app's screen can get in this run: the largest display (the window cannot
  // outgrow it), in drawable pixels, under the screen rule. Pictures are stored no larger.
  void ReadLargestScreen() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Drawable pixels per window point: a 400-point window drawn with 800 pixels gives 2, so a
    // display 1920 points wide counts as 3840 pixels.
    const double sx = ww > 0 ? static_cast<double>(width_) / ww : 1.0,
                 sy = wh > 0 ? static_cast<double>(height_) / wh : 1.0;
    // Starting from the current drawable keeps the result at least that large, even when a display
    // query fails.
    int w = width_, h = height_;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect bounds{};
      if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
      w = std::max(w, static_cast<int>(std::ceil(bounds.w * sx)));
      h = std::max(h, static_cast<int>(std::ceil(bounds.h * sy)));
    }
    // Width and height are maximised separately, so displays of 1920x1080 and 1080x1920 give
    // 1920x1920, which the portrait rule then narrows to 1440x1920.
    const Rect screen =
        portraitScreen_ ? Device::ScreenInWindow(w, h) : Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    Device::SetLargestScreen(static_cast<int>(screen.width), static_cast<int>(screen.height));
  }

  void ApplyDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // One resize can send both window events; the second finds the size unchanged and stops here.
    // An empty drawable keeps the last real size, so the renderer is never given zero.
    if (w <= 0 || h <= 0 || (w == width_ && h == height_)) return;
    width_ = w;
    height_ = h;
    Renderer::ResizeWindow(width_, height_, portraitScreen_);
  }

  // Window points (top-left origin) to screen pixels (bottom-left origin, the app's screen inside the window).
  Vec2 FromWindow(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = static_cast<float>(width_) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(height_) / static_cast<float>(std::max(1, wh));
    // The flip is done in pixels, after scaling. With a 400x800-point window and an 800x1600
    // drawable, the point (100, 50) becomes (200, 1500), and Device then subtracts the screen's
    // corner.
    return Device::WindowToScreen({x * sx, static_cast<float>(height_) - y * sy});
  }

  // Touch coordinates are normalised to the window (top-left origin).
  Vec2 FromTouch(float x, float y) const {
    return Device::WindowToScreen({x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)});
  }

  // SDL's 64-bit finger ids become the smallest free small integer, stable while the finger is down.
  int FingerId(SDL_FingerID id, bool create) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    // A move or release of a finger whose press was not seen; callers ignore negative ids.
    if (!create) return -2;
    int small = 0;
    // Tries 0, 1, 2 and so on until no finger that is down holds the number: with 0 and 2 taken,
    // the next finger gets 1.
    for (bool taken = true; taken;) {
      taken = false;
      for (const auto& [k, v] : fingers_)
        if (v == small) taken = true;
      if (taken) ++small;
    }
    fingers_[id] = small;
    return small;
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        // Close: the app gets its pause notification first (it saves there), then quits.
        if (!Device::Paused()) Device::RaisePause(true);
        quit_ = true;
        Device::RaiseQuit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: ApplyDrawableSize(); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            (e.window.event == SDL_WINDOWEVENT_HIDDEN ? hidden_ : minimised_) = true;
            // Minimising and hiding can follow each other; the check keeps that to one pause
            // notification.
            if (!Device::Paused()) Device::RaisePause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            (e.window.event == SDL_WINDOWEVENT_SHOWN ? hidden_ : minimised_) = false;
            // Resumes only when the window is neither minimised nor hidden, so undoing one of the
            // two is not enough. After a quit the app stays paused, as it has already had its last
            // notification.
            if (Device::Paused() && !quit_ && !minimised_ && !hidden_) Device::RaisePause(false);
            break;
          case SDL_WINDOWEVENT_DISPLAY_CHANGED: ReadRefreshRate(); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Device::RaiseFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Device::RaiseFocus(false); break;
          default: break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        if (!Device::Paused()) Device::RaisePause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (Device::Paused()) Device::RaisePause(false);
        break;
      case SDL_KEYDOWN:
        // Key repeats are dropped, so holding the key gives one BackKey.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
          Input::Push({RawInputKind::BackKey, 0, {}});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events made from touches are skipped, as the finger events below already report
        // them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Input::Push({e.type == SDL_MOUSEBUTTONDOWN ? RawInputKind::PointerDown : RawInputKind::PointerUp,
                     MousePointerId, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // The scroll is placed at the pointer's position, asked from SDL in window points.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        // A flipped wheel reports its values with the sign reversed; multiplying by -1 restores
        // the usual direction.
        float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        RawInput wheel{RawInputKind::Scroll, MousePointerId,
                       FromWindow(static_cast<float>(mx), static_cast<float>(my))};
        wheel.scroll = {e.wheel.preciseX * dir, e.wheel.preciseY * dir};
        Input::Push(wheel);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::Push({RawInputKind::PointerMove, MousePointerId,
                     FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
        break;
      case SDL_FINGERDOWN:
        // Only a press hands out a number; moves and releases look it up.
        Input::Push(
            {RawInputKind::PointerDown, FingerId(e.tfinger.fingerId, true), FromTouch(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERMOTION: {
        const int id = FingerId(e.tfinger.fingerId, false);
        if (id >= 0) Input::Push({RawInputKind::PointerMove, id, FromTouch(e.tfinger.x, e.tfinger.y)});
        break;
      }
      case SDL_FINGERUP: {
        const int id = FingerId(e.tfinger.fingerId, false);
        if (id >= 0) Input::Push({RawInputKind::PointerUp, id, FromTouch(e.tfinger.x, e.tfinger.y)});
        // Erased after the lookup above, which needs it; from here the number is free for the next
        // finger.
        fingers_.erase(e.tfinger.fingerId);
        break;
      }
      default: break;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool initialised_ = false;
  // Drawable pixels, not window points.
  int width_ = 0, height_ = 0;
  bool portraitScreen_ = false;  // the app's rule for wide windows (BackendConfig)
  bool quit_ = false;
  bool first_ = true;
  bool vsync_ = false;
  // Kept apart because a window can be both, and each is undone by its own events.
  bool minimised_ = false, hidden_ = false;
  int refreshRate_ = 60;
  // Zero means no slot yet: Pace starts counting from the current frame.
  std::chrono::steady_clock::time_point deadline_{};
  std::chrono::steady_clock::time_point last_;
  std::map<SDL_FingerID, int> fingers_;
  Subscription quitSubscription_;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const BackendConfig& config) {
  auto b = std::make_unique<SdlBackend>();
  // Destroying the half-built backend releases whatever Init had already opened.
  if (!b->Init(config)) return nullptr;
  return b;
}

}  // namespace platform::Detail
