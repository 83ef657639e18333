// fenlora: the app. With --headless it runs without a display (for tests and screenshots).
//   fenlora                         a window
//   fenlora --headless --script F   plays a script of taps, keys and waits (see README)
//   fenlora --headless --frames N [--screenshot out.png]
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/boot.h"
#include "app/memory_policy.h"
#include "app/runner.h"
#include "platform/backend/backend.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/jobs.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/draw_list.h"
#include "platform/resources/resources.h"

namespace {

struct Args {
  bool headless = false;
  std::string script;
  long long frames = -1;
  std::string screenshot;
};

bool Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    auto next = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (s == "--headless") {
      a.headless = true;
    } else if (s == "--script") {
      if (!next(a.script)) return false;
    } else if (s == "--frames") {
      if (!next(v)) return false;
      const char* b = v.data();
      auto r = std::from_chars(b, b + v.size(), a.frames);
      if (r.ec != std::errc() || r.ptr != b + v.size() || a.frames < 0 || a.frames > Fenlora::App::Runner::MaxFrames) {
        std::fprintf(stderr, "not a frame count (0 to %lld): %s\n", Fenlora::App::Runner::MaxFrames, v.c_str());
        return false;
      }
    } else if (s == "--screenshot") {
      if (!next(a.screenshot)) return false;
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", s.c_str());
      return false;
    }
  }
  return true;
}

// Logs once that the first scene's first frame is drawn: start-up benchmarks time the line.
class FirstFrameLog {
 public:
  FirstFrameLog() {
    loaded_ = platform::Scenes::onLoaded().Subscribe([this](const std::string& name) {
      if (name == Fenlora::App::FirstScene) shown_ = true;
    });
    // After the frame's end (at 900): a render after the load drew the scene.
    hook_ = platform::Engine::AddPhaseHook(
        platform::FramePhase::Render,
        [this] {
          if (!shown_ || logged_) return;
          logged_ = true;
          platform::Renderer::Finish();
          platform::LogInfo("[App] First frame drawn: " + std::string(Fenlora::App::FirstScene));
          Fenlora::App::FixMmapThreshold();
        },
        950);
  }
  FirstFrameLog(const FirstFrameLog&) = delete;
  FirstFrameLog& operator=(const FirstFrameLog&) = delete;
  ~FirstFrameLog() { platform::Engine::RemovePhaseHook(hook_); }

 private:
  platform::Subscription loaded_;
  int hook_ = 0;
  bool shown_ = false;
  bool logged_ = false;
};

int RunHeadless(const Args& args) {
  // The headless screen follows the Device facts the script sets (screen, dpi, safe area). Its
  // driver loads on a worker thread while the app boots and starts decoding the first scene.
  auto backend = platform::CreateBackend(
      {.headless = true, .width = 1242, .height = 2688, .portraitScreen = true, .startAhead = true});
  if (!backend) return 1;
  Fenlora::App::Runner runner;
  FirstFrameLog firstFrame;
  // The first scene is built while the driver still loads: its first frame draws nothing anyway.
  auto boot = [&] {
    Fenlora::App::Boot({.headless = true});
    platform::Scenes::Prefetch(Fenlora::App::FirstScene);
    platform::Engine::Start();
    platform::Scenes::Load(Fenlora::App::FirstScene);
    runner.RunFrames(1);
    if (!backend->FinishStart()) std::exit(1);  // logged; nothing could be drawn
  };
  runner.AddVerb("screen", [&](const std::vector<std::string>& a, std::string& e) {
    int w = 0, h = 0;
    if (!Fenlora::App::ScreenSize(a, w, h, e)) return false;
    backend->SetScreenSize(w, h);
    return true;
  });
  runner.AddVerb("shot", [&](const std::vector<std::string>& a, std::string& e) {
    if (a.size() != 1) {
      e = "wrong number of arguments";
      return false;
    }
    if (!Fenlora::App::CheckOutputPath(a[0], e)) return false;
    if (!platform::Renderer::Screenshot(a[0])) {
      e = "cannot write " + a[0];
      return false;
    }
    return true;
  });
  int rc = 0;
  if (!args.script.empty()) {
    // Setup lines at the top of the script (data, screen, lang, ...) apply before the app boots.
    std::string error;
    runner.SetBoot(boot);
    if (!runner.RunFile(args.script, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      rc = 1;
    }
  } else {
    boot();
    runner.RunFrames(args.frames < 0 ? 60 : static_cast<int>(args.frames));
  }
  std::string error;
  if (rc == 0 && !args.screenshot.empty() &&
      (!Fenlora::App::CheckOutputPath(args.screenshot, error) || !platform::Renderer::Screenshot(args.screenshot))) {
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    rc = 1;
  }
  platform::Engine::Shutdown();
  platform::Resources::UnloadAll();  // the driver need not copy the store's textures back at exit
  return rc;
}

int RunWindow(const Args& args) {
  // A phone's portrait shape, as large as the display allows.
  auto backend = platform::CreateBackend({.headless = false, .fitDisplay = true, .portraitScreen = true});
  if (!backend) return 1;
  FirstFrameLog firstFrame;
  Fenlora::App::Boot({.headless = false});
  platform::Engine::Start();
  platform::Scenes::Load(Fenlora::App::FirstScene);
  int frames = 0;
  while (!backend->QuitRequested() && (args.frames < 0 || frames < args.frames))
    if (platform::RunFrame(*backend, platform::Time::MaxGameDelta)) ++frames;
  platform::Engine::Shutdown();
  platform::Resources::UnloadAll();  // the driver need not copy the store's textures back at exit
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(stderr, "usage: fenlora [--headless] [--script FILE] [--frames N] [--screenshot FILE.png]\n");
    return 2;
  }
  // Before the driver loads: threads made while it loads wait for it.
  platform::Jobs::Start();
  bool headless = args.headless || !args.script.empty() || !args.screenshot.empty();
  return headless ? RunHeadless(args) : RunWindow(args);
}
