#include "platform/io/detail/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/files.h"

namespace platform::Detail {
namespace {

constexpr std::string_view TempMarker = ".tmp-";

}  // namespace

std::string SystemMessage(int err) {
  char buffer[256];
  // GNU strerror_r returns the message, which may not be in buffer.
  return strerror_r(err, buffer, sizeof buffer);
}

std::filesystem::path UserDataDir() {
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "fenlora";
  }
  std::filesystem::path home;
  if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  } else {
    home = ".";
  }
  return home / ".local" / "share" / "fenlora";
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
  // Saved data only ever replaces a regular file: a FIFO, folder or device at the path is not
  // ours to swap away, so it is refused and left as it is.
  if (struct stat st{}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    const std::optional<FileError> why = CheckRegularFile(path);
    if (error) *error = why ? why->message : "not a regular file";
    return false;
  }
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::filesystem::path temp = folder / ("." + path.filename().string() + std::string(TempMarker) +
                                               std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
  auto fail = [&](int err) {
    if (error) *error = SystemMessage(err);
    ::unlink(temp.c_str());
    return false;
  };

  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    if (error) *error = SystemMessage(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (fd.Close() != 0) return fail(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);

  // Make the rename itself durable; a failure here leaves a complete file either way.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

std::size_t RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string prefix = "." + path.filename().string() + std::string(TempMarker);
  std::error_code ec;
  std::size_t removed = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    // The writer's process id follows the marker; a live other process may be mid-write.
    const std::string rest = name.substr(prefix.size());
    char* stop = nullptr;
    const long pid = std::strtol(rest.c_str(), &stop, 10);
    const bool parsed = stop != rest.c_str() && *stop == '-' && pid > 0;
    if (parsed && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
    std::error_code removeError;
    if (std::filesystem::is_regular_file(it->symlink_status(removeError)) &&
        std::filesystem::remove(it->path(), removeError)) {
      ++removed;
    }
  }
  return removed;
}

bool IsTemporaryName(std::string_view fileName) {
  return fileName.starts_with('.') && fileName.find(TempMarker) != std::string_view::npos;
}

}  // namespace platform::Detail
