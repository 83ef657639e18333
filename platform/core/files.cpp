#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string Message(int err) {
  char buffer[256];
  // GNU strerror_r returns the message, which may not be in buffer.
  return strerror_r(err, buffer, sizeof buffer);
}

std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a plain file";
}

bool Fail(FileError* error, int err) {
  if (error) *error = {err == ENOENT || err == ENOTDIR, Message(err)};
  return false;
}

// Opens without blocking (a FIFO with no writer would wait for ever) and checks what it is.
// Gives the descriptor, or -1 with *error set.
int OpenRegular(const std::filesystem::path& path, int flags, FileError* error, struct stat* st) {
  auto notRegular = [&](mode_t mode) {
    if (error) *error = {false, S_ISDIR(mode) ? Message(EISDIR) : "not a regular file (" + KindOf(mode) + ")"};
    return -1;
  };
  // A look first, so that devices are never opened at all; the descriptor is checked again.
  if (::stat(path.c_str(), st) == 0 && !S_ISREG(st->st_mode)) return notRegular(st->st_mode);
  Detail::FileDescriptor fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
  if (fd.get() < 0 || ::fstat(fd.get(), st) != 0) {
    Fail(error, errno);
    return -1;
  }
  if (!S_ISREG(st->st_mode)) return notRegular(st->st_mode);
  // Regular files ignore O_NONBLOCK; clear it anyway so reads and writes are plain.
  if (const int status = ::fcntl(fd.get(), F_GETFL); status >= 0) ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK);
  return fd.Release();
}

}  // namespace

namespace Detail {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::Close() {
  const int r = ::close(fd_);
  fd_ = -1;
  return r;
}

}  // namespace Detail

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path, FileError* error,
                                                  std::uint64_t maxBytes) {
  struct stat st {};
  Detail::FileDescriptor fd(OpenRegular(path, O_RDONLY, error, &st));
  if (fd.get() < 0) return std::nullopt;
  auto tooLarge = [&] {
    if (error) *error = {false, "larger than " + std::to_string(maxBytes) + " bytes"};
    return std::nullopt;
  };
  if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge();
  std::vector<std::uint8_t> bytes;
  bytes.reserve(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, errno);
      return std::nullopt;
    }
    if (n == 0) break;
    // A file growing while it is read is still held to the bound.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadFileHead(const std::filesystem::path& path, std::size_t count,
                                                      FileError* error) {
  struct stat st {};
  Detail::FileDescriptor fd(OpenRegular(path, O_RDONLY, error, &st));
  if (fd.get() < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, errno);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, FileError* error, std::uint64_t maxBytes) {
  auto bytes = ReadFile(path, error, maxBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool WriteTextFile(const std::filesystem::path& path, std::string_view text, bool append, std::string* error) {
  struct stat st {};
  FileError why;
  // Truncated only once it is known to be a regular file: O_TRUNC on open would act first.
  Detail::FileDescriptor fd(OpenRegular(path, O_WRONLY | O_CREAT | (append ? O_APPEND : 0), &why, &st));
  if (fd.get() < 0) {
    if (error) *error = why.message;
    return false;
  }
  if (!append && ::ftruncate(fd.get(), 0) != 0) {
    if (error) *error = Message(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = Message(errno);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<FileError> CheckRegularFile(const std::filesystem::path& path) {
  struct stat st {};
  FileError why;
  Detail::FileDescriptor fd(OpenRegular(path, O_RDONLY, &why, &st));
  if (fd.get() < 0) return why;
  return std::nullopt;
}

}  // namespace platform
