// Headless backend: a GL ES 3 context on EGL's surfaceless platform (Mesa llvmpipe on a machine
// without GPU or display). There is no window surface: the renderer draws the screen into a
// framebuffer of its own, so screenshots show exactly what a window would.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "platform/backend/backend_factories.h"
#include "platform/core/device.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/render/render_internal.h"

namespace platform::Detail {
namespace {

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

std::string EglErrorText() {
  const EGLint e = eglGetError();
  char buf[32];
  std::snprintf(buf, sizeof buf, "EGL error 0x%04X", static_cast<unsigned>(e));
  return buf;
}

// The display and a context for the API, current on no thread. Made on any thread; what went
// wrong is carried back as text for the thread that takes it to log.
struct OpenedContext {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  std::string warning;
  std::string error;
};

const EGLint* ContextAttribs(bool desktop) {
  static const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  static const EGLint gl[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  return desktop ? gl : es;
}

// Loading the driver (eglInitialize) is most of it: on llvmpipe, libLLVM's start and the
// rasteriser's threads.
OpenedContext OpenContext(bool desktop) {
  OpenedContext o;
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
    o.display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  if (o.display == EGL_NO_DISPLAY) {
    o.warning = "[Backend] EGL surfaceless platform unavailable; trying the default EGL display";
    o.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  }
  EGLint major = 0, minor = 0;
  if (o.display == EGL_NO_DISPLAY || !eglInitialize(o.display, &major, &minor)) {
    o.error = "[Backend] Cannot initialise an EGL display for headless rendering: " + EglErrorText();
    o.display = EGL_NO_DISPLAY;
    return o;
  }
  // The bound API is the thread's: the context takes it from the thread that creates it.
  if (!eglBindAPI(desktop ? EGL_OPENGL_API : EGL_OPENGL_ES_API)) {
    o.error =
        std::string("[Backend] EGL has no ") + (desktop ? "desktop OpenGL" : "OpenGL ES") + " API: " + EglErrorText();
    return o;
  }
  // No window surface: any surface type will do (the default asks for windows).
  const EGLint attribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, desktop ? EGL_OPENGL_BIT : EGL_OPENGL_ES3_BIT,
                            EGL_RED_SIZE,     8, EGL_GREEN_SIZE,      8,
                            EGL_BLUE_SIZE,    8, EGL_ALPHA_SIZE,      8,
                            EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(o.display, attribs, &o.config, 1, &count) || count == 0) {
    o.error = "[Backend] No EGL config for OpenGL ES 3: " + EglErrorText();
    return o;
  }
  o.context = eglCreateContext(o.display, o.config, EGL_NO_CONTEXT, ContextAttribs(desktop));
  if (o.context == EGL_NO_CONTEXT) {
    o.error = std::string("[Backend] Cannot create an ") + (desktop ? "OpenGL 3.3 core" : "OpenGL ES 3") +
              " context: " + EglErrorText();
  }
  return o;
}

// A second context sharing the opened one's objects, handed to the renderer so textures decoded
// ahead upload from their own threads; without it they upload on the main thread, as on any
// other backend. Made after the first is handed over, so the main thread starts meanwhile.
// display == EGL_NO_DISPLAY: the first could not be made, so neither is this one.
EGLContext OpenUploadContext(EGLDisplay display, EGLConfig config, EGLContext shared, bool desktop,
                             unsigned shareGroup) {
  EGLContext uploads = EGL_NO_CONTEXT;
  if (display != EGL_NO_DISPLAY) {
    eglBindAPI(desktop ? EGL_OPENGL_API : EGL_OPENGL_ES_API);
    uploads = eglCreateContext(display, config, shared, ContextAttribs(desktop));
  }
  if (uploads == EGL_NO_CONTEXT) {
    Detail::SetUploadContext(std::nullopt);  // uploads waiting for it stop waiting
    return uploads;
  }
  Detail::SetUploadContext(Detail::UploadContext{
      .bind =
          [display, uploads, desktop] {
            eglBindAPI(desktop ? EGL_OPENGL_API : EGL_OPENGL_ES_API);
            return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, uploads) == EGL_TRUE;
          },
      .unbind = [display] { eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); },
      .shareGroup = shareGroup});
  return uploads;
}

// Each backend started ahead gets a group number of its own: names made under an earlier one's
// contexts are never taken as a later one's.
unsigned NextShareGroup() {
  static std::atomic<unsigned> last{0};
  return ++last;
}

class HeadlessBackend final : public Backend {
 public:
  ~HeadlessBackend() override {
    // A start still on its way is waited for, so its contexts do not outlive the backend.
    if (opening_.valid()) Take(opening_.get());
    if (opener_.joinable()) opener_.join();
    if (uploads_ != EGL_NO_CONTEXT) {
      Detail::SetUploadContext(std::nullopt);  // waits for an upload under way
      eglDestroyContext(display_, uploads_);
    }
    // Frames are flushed, not finished: the driver's threads may still be drawing the last one,
    // and must be done before the context (often at process exit) goes.
    if (display_ != EGL_NO_DISPLAY && context_ != EGL_NO_CONTEXT && attached_) glFinish();
    if (attached_) Renderer::Detach();
    if (display_ != EGL_NO_DISPLAY) {
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
      // NOTE: no eglTerminate. The display is process-wide (the next backend gets it again), and
      // terminating unloads Mesa's driver with a few of its allocations still unfreed.
    }
  }

  bool Init(const BackendConfig& config) {
    fixedDelta_ = config.fixedDelta > 0 ? config.fixedDelta : 1.0 / 60.0;
    desktop_ = config.desktopGl;
    width_ = std::max(1, config.width);
    height_ = std::max(1, config.height);
    portraitScreen_ = config.portraitScreen;
    if (config.startAhead) {
      shareGroup_ = NextShareGroup();
      Detail::ExpectUploadContext();
      std::promise<OpenedContext> opened;
      opening_ = opened.get_future();
      opener_ = std::thread([this, opened = std::move(opened), desktop = desktop_, group = shareGroup_]() mutable {
        OpenedContext o = OpenContext(desktop);
        const EGLDisplay display = o.error.empty() ? o.display : EGL_NO_DISPLAY;
        const EGLConfig config = o.config;
        const EGLContext context = o.context;
        opened.set_value(std::move(o));
        // Only this thread writes it, and the destructor reads it after joining.
        uploads_ = OpenUploadContext(display, config, context, desktop, group);
      });
      // The screen facts now, for what starts before the first frame; the renderer takes them
      // again when it attaches.
      Device::SetDpi(config.dpi);
      Renderer::ResizeWindow(width_, height_, portraitScreen_);
      Device::SetSafeArea(config.safeArea);
    } else {
      if (!Take(OpenContext(desktop_)) || !AttachRenderer()) return false;
      Device::SetDpi(config.dpi);
      Renderer::ResizeWindow(width_, height_, portraitScreen_);
      Device::SetSafeArea(config.safeArea);
    }
    quitSubscription_ = Device::onQuit().Subscribe([this] { quit_ = true; });
    return true;
  }

  bool FinishStart() override {
    if (!opening_.valid()) return attached_;
    if (!Take(opening_.get()) || !AttachRenderer()) return false;
    Renderer::ResizeWindow(width_, height_, portraitScreen_);
    return true;
  }

  [[nodiscard]] bool IsHeadless() const override { return true; }
  void PumpEvents() override {}
  void Present() override { glFlush(); }
  [[nodiscard]] bool Asleep() const override { return false; }
  void WaitEvents(double) override {}
  [[nodiscard]] double NextDelta() override { return fixedDelta_; }
  void SetScreenSize(int width, int height) override {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    Renderer::ResizeWindow(width_, height_, portraitScreen_);
  }
  [[nodiscard]] bool QuitRequested() const override { return quit_; }
  void MakeCurrent() override {
    eglBindAPI(desktop_ ? EGL_OPENGL_API : EGL_OPENGL_ES_API);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }
  [[nodiscard]] std::string ContextDescription() const override {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(v ? v : "?") + " / " + (r ? r : "?") + " (headless)";
  }

 private:
  // Keeps what was opened (for the destructor, even when half of it failed) and logs its story.
  bool Take(const OpenedContext& opened) {
    display_ = opened.display;
    context_ = opened.context;
    if (!opened.warning.empty()) LogWarning(opened.warning);
    if (!opened.error.empty()) {
      LogError(opened.error);
      return false;
    }
    return true;
  }

  bool AttachRenderer() {
    eglBindAPI(desktop_ ? EGL_OPENGL_API : EGL_OPENGL_ES_API);
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
      LogError("[Backend] Cannot make the surfaceless context current: " + EglErrorText());
      return false;
    }
    attached_ = Renderer::Attach({.screenWidth = width_,
                                  .screenHeight = height_,
                                  .offscreenScreen = true,
                                  .desktopGl = desktop_,
                                  .shareGroup = shareGroup_});
    return attached_;
  }

  std::future<OpenedContext> opening_;   // a start ahead, until FinishStart takes it
  std::thread opener_;                   // makes the contexts of a start ahead
  EGLContext uploads_ = EGL_NO_CONTEXT;  // written by opener_ only, read after it ends
  unsigned shareGroup_ = 0;
  bool attached_ = false;
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  int width_ = 0, height_ = 0;
  bool portraitScreen_ = false;  // the app's rule for wide windows (BackendConfig)
  double fixedDelta_ = 1.0 / 60.0;
  bool quit_ = false;
  bool desktop_ = false;
  Subscription quitSubscription_;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const BackendConfig& config) {
  auto b = std::make_unique<HeadlessBackend>();
  if (!b->Init(config)) return nullptr;
  return b;
}

}  // namespace platform::Detail
