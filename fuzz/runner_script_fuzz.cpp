// The headless runner's scripts, played on the booted app. Files a script names are relative
// to a scratch folder: inputs naming paths ("/" or "..") are passed over, so nothing outside it
// is ever written. Frame counts, waits and steps above what a script needs are passed over too:
// the run time they ask for is theirs, not a fault (the runner's own number checks bound them).
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "app/boot.h"
#include "app/runner.h"
#include "fuzz/fuzz_support.h"
#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/io/data_folder.h"
#include "platform/io/preferences.h"

namespace {

std::unique_ptr<platform::Backend> backend;

bool Playable(std::string_view script) {
  if (script.size() > 4096 || script.find('/') != std::string_view::npos ||
      script.find("..") != std::string_view::npos || script.find('\0') != std::string_view::npos) {
    return false;
  }
  std::istringstream lines{std::string(script)};
  std::string line;
  double frames = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "tap" || verb == "tap-object") frames += 2;
    bool first = true;
    for (std::string arg; words >> arg; first = false) {
      const double v = std::strtod(arg.c_str(), nullptr);
      if (!std::isfinite(v) && arg.find_first_of("0123456789") != std::string::npos) return false;
      if (verb == "frames" && first) frames += std::abs(v);
      if (verb == "wait" && first) frames += std::abs(v) * 60;
      if (verb == "step" && (std::abs(v) > 1 || std::abs(v) < 1e-4)) return false;
      if ((verb == "screen" || verb == "press" || verb == "move" || verb == "release") && std::abs(v) > 4096)
        return false;
    }
  }
  return frames <= 120;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fenlora::Fuzz::QuietLogs();
  const auto work = Fenlora::Fuzz::Scratch() / "work";
  std::filesystem::create_directories(work);
  ::setenv("XDG_DATA_HOME", (Fenlora::Fuzz::Scratch() / "xdg").c_str(), 1);
  if (::chdir(work.c_str()) != 0) std::abort();
  platform::DataFolder::SetRoot((work / "datos").string());
  platform::Preferences::SetFile((work / "preferences.json").string());
  backend = platform::CreateBackend({.headless = true, .width = 540, .height = 1170});
  if (!backend) std::abort();
  Fenlora::App::Boot({.headless = true});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (!Playable(script)) return -1;  // not kept in the corpus
  platform::DataFolder::SetRoot("datos");
  platform::Preferences::SetFile("preferences.json");
  platform::Engine::Start();
  platform::Scenes::Load(Fenlora::App::FirstScene);
  Fenlora::App::Runner runner;
  std::string error;
  (void)runner.RunText(script, "fuzz", error);
  return 0;
}
