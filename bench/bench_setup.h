// What every app-level benchmark sets up once: a quiet log, its own preferences file and data
// folder under the temp folder, and the app's boot table as the tests boot it (app/boot.h).
#pragma once
#include <filesystem>
#include <string>

#include "app/boot.h"
#include "platform/core/log.h"
#include "platform/io/data_folder.h"
#include "platform/io/preferences.h"

namespace Fenlora::Bench {

inline void PrepareEngine(const std::string& name) {
  platform::SetLogToStderr(false);
  auto dir = std::filesystem::temp_directory_path() / ("fenlora-bench-" + name);
  std::filesystem::create_directories(dir / "data");
  platform::Preferences::SetFile((dir / "preferences.json").string());
  platform::DataFolder::SetRoot((dir / "data").string());
  Fenlora::App::BootForTests();
}

}  // namespace Fenlora::Bench
