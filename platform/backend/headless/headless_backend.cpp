// Headless backend: a GL ES 3 context on EGL's surfaceless platform (Mesa llvmpipe on a machine
// without GPU or display). There is no window surface: the renderer draws the screen into a
// framebuffer of its own, so screenshots show exactly what a window would.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>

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
  EGLContext context = EGL_NO_CONTEXT;
  EGLContext uploads = EGL_NO_CONTEXT;  // shares `context`'s objects (Detail::UploadContext)
  std::string warning;
  std::string error;
};

// Loading the driver (eglInitialize) is most of it: on llvmpipe, libLLVM's start and the
// rasteriser's threads. With a share group, a second context sharing the first's objects is made
// and handed to the renderer for textures decoded ahead to upload from their own threads.
OpenedContext OpenContexts(bool desktop, unsigned shareGroup) {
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
  EGLConfig cfg = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(o.display, attribs, &cfg, 1, &count) || count == 0) {
    o.error = "[Backend] No EGL config for OpenGL ES 3: " + EglErrorText();
    return o;
  }
  const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  const EGLint glAttribs[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  o.context = eglCreateContext(o.display, cfg, EGL_NO_CONTEXT, desktop ? glAttribs : esAttribs);
  if (o.context == EGL_NO_CONTEXT) {
    o.error = std::string("[Backend] Cannot create an ") + (desktop ? "OpenGL 3.3 core" : "OpenGL ES 3") +
              " context: " + EglErrorText();
    return o;
  }
  if (shareGroup != 0) {
    // Without it every texture still uploads on the main thread, as on any other backend.
    o.uploads = eglCreateContext(o.display, cfg, o.context, desktop ? glAttribs : esAttribs);
    if (o.uploads != EGL_NO_CONTEXT) {
      const EGLDisplay display = o.display;
      const EGLContext uploads = o.uploads;
      Detail::SetUploadContext(Detail::UploadContext{
          .bind =
              [display, uploads, desktop] {
                eglBindAPI(desktop ? EGL_OPENGL_API : EGL_OPENGL_ES_API);
                return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, uploads) == EGL_TRUE;
              },
          .unbind = [display] { eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); },
          .shareGroup = shareGroup});
    }
  }
  return o;
}

OpenedContext OpenContext(bool desktop, unsigned shareGroup) {
  OpenedContext o = OpenContexts(desktop, shareGroup);
  // Whatever happened, uploads waiting for the context stop waiting.
  if (shareGroup != 0 && o.uploads == EGL_NO_CONTEXT) Detail::SetUploadContext(std::nullopt);
  return o;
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
    // A start still on its way is waited for, so its context does not outlive the backend.
    if (opening_.valid()) Take(opening_.get());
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
      opening_ = std::async(std::launch::async, OpenContext, desktop_, shareGroup_);
      // The screen facts now, for what starts before the first frame; the renderer takes them
      // again when it attaches.
      Device::SetDpi(config.dpi);
      Renderer::ResizeWindow(width_, height_, portraitScreen_);
      Device::SetSafeArea(config.safeArea);
    } else {
      if (!Take(OpenContext(desktop_, 0)) || !AttachRenderer()) return false;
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
    uploads_ = opened.uploads;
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

  std::future<OpenedContext> opening_;  // a start ahead, until FinishStart takes it
  EGLContext uploads_ = EGL_NO_CONTEXT;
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
