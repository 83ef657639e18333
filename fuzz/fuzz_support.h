// Shared by the fuzz targets: quiet logs and a private scratch folder.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace Fenlora::Fuzz {

// Logs stay off stderr: every damaged input warns, and the fuzzer's output must stay readable.
inline void QuietLogs() { platform::SetLogToStderr(false); }

// A folder of this process's own, made once and removed at exit: in memory (/dev/shm) where
// there is one, since some targets write a file for every input.
inline const std::filesystem::path& Scratch() {
  struct Folder {
    std::filesystem::path path;
    Folder() {
      std::error_code ec;
      const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                      : std::filesystem::temp_directory_path();
      path = base / ("fenlora-fuzz-" + std::to_string(::getpid()));
      std::filesystem::create_directories(path);
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

inline void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace Fenlora::Fuzz
