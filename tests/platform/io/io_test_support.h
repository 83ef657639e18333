// Shared by the io tests: a temporary folder removed afterwards, and a log capture.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace platform::IoTesting {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fenlora-io-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer. If it
    // fails, path_ stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The overload taking ec reports file errors there instead of throwing, as an exception
    // leaving a destructor ends the program.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct CapturedLine {
  LogLevel level;
  std::string text;
};

class LogCapture {
 public:
  LogCapture() {
    SetLogToStderr(false);
    // The sink holds this, so the object must stay at one address until RemoveLogSink; hence no
    // copies. The line is stored as a string because a view does not own its text.
    id_ = AddLogSink([this](LogLevel level, std::string_view line) { lines_.push_back({level, std::string(line)}); });
  }
  ~LogCapture() {
    RemoveLogSink(id_);
    SetLogToStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<CapturedLine>& lines() const { return lines_; }
  // True when some line at that level contains every one of the parts.
  [[nodiscard]] bool Has(LogLevel level, std::initializer_list<std::string_view> parts) const {
    for (const auto& l : lines_) {
      if (l.level != level) continue;
      // Starts true, so an empty parts list matches the first line at that level.
      bool all = true;
      for (auto p : parts) all = all && l.text.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  [[nodiscard]] std::string All() const {
    std::string out;
    for (const auto& l : lines_) out += std::string(LogLevelName(l.level)) + ": " + l.text + "\n";
    return out;
  }
  void Clear() { lines_.clear(); }

 private:
  int id_ = 0;
  std::vector<CapturedLine> lines_;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as "", the same as an empty one.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::filesystem::path& path, std::string_view text) {
  // Replaces old contents but creates no parent folders, and a failed open is not reported.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace platform::IoTesting
