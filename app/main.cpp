// fenlora: the app. With --headless it runs without a display (for tests and screenshots).
//   fenlora                         a window
//   fenlora --headless --script F   plays a script of taps, keys and waits (see app/runner.h)
//   fenlora --headless --frames N [--screenshot out.png]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/boot.h"
#include "app/runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace {

struct Args {
  bool headless = false;
  std::string script;
  int frames = -1;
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
      a.frames = std::atoi(v.c_str());
    } else if (s == "--screenshot") {
      if (!next(a.screenshot)) return false;
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", s.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(stderr, "usage: fenlora [--headless] [--script FILE] [--frames N] [--screenshot FILE.png]\n");
    return 2;
  }
  fenlora_app::Boot({.headless = args.headless || !args.script.empty()});
  platform::Engine::Start();
  platform::Scenes::Load(fenlora_app::FirstScene);

  fenlora_app::Runner runner;
  if (!args.script.empty()) {
    std::string error;
    runner.RunFrames(1);
    if (!runner.RunFile(args.script, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      platform::Engine::Shutdown();
      return 1;
    }
  } else {
    runner.RunFrames(args.frames < 0 ? 60 : args.frames);
  }
  platform::Engine::Shutdown();
  return 0;
}
