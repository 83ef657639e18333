// The engine's one way to read a whole file, and to write a plain file in place.
//
// Only regular files are read: a folder, FIFO, socket or device at the path is refused (the
// open never blocks, then the descriptor is checked), the size read is bounded, and every
// failure comes back as a value with the reason in words, never as an exception.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Larger files are refused unless the caller gives its own bound.
inline constexpr std::uint64_t MaxFileBytes = std::uint64_t{256} << 20;

struct FileError {
  bool missing = false;  // nothing at the path (or a folder on the way is missing)
  std::string message;   // "No such file or directory", "Is a directory", "not a regular file (a FIFO)", ...
};

// Reads a whole regular file. On failure gives nullopt and, when error is given, why.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                                FileError* error = nullptr,
                                                                std::uint64_t maxBytes = MaxFileBytes);
// The same as text.
[[nodiscard]] std::optional<std::string> ReadTextFile(const std::filesystem::path& path, FileError* error = nullptr,
                                                      std::uint64_t maxBytes = MaxFileBytes);

// The first count bytes of a regular file (fewer when it is shorter), for header probes.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadFileHead(const std::filesystem::path& path,
                                                                    std::size_t count, FileError* error = nullptr);

// Writes text into a regular file, truncating it or appending to it, creating it when missing.
// Anything else at the path is refused and left alone. Not atomic: for logs and dumps; saved
// data goes through the io module's atomic writes.
[[nodiscard]] bool WriteTextFile(const std::filesystem::path& path, std::string_view text, bool append,
                                 std::string* error = nullptr);

// Why a path cannot be read as a regular file, or nullopt when it can be opened as one.
[[nodiscard]] std::optional<FileError> CheckRegularFile(const std::filesystem::path& path);

namespace Detail {

// Closes a descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
  [[nodiscard]] int get() const { return fd_; }
  // Closes now and reports the close error (a late write error can surface here).
  int Close();
  // Gives the descriptor up without closing it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace Detail

}  // namespace platform
