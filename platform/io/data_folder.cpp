/*
 * Turns relative names into checked paths under a configurable root and runs file operations on
 * them. Calls that touch the disk first hand the name to Resolve, which checks its spelling,
 * follows symlinks to see where it leads, and gives back the path as written for the operation to
 * use. ListFiles then filters what it finds through MatchesPattern. The shared state is the root
 * setting, read afresh under its mutex whenever a name is resolved; the lock is released before
 * the operation, so SetRoot affects later calls but not one already resolved.
 */
#include "platform/io/data_folder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/io/detail/files.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct DataFolderState {
  std::mutex mutex;
  std::string root;  // empty: the default
};

DataFolderState& State() {
  static DataFolderState state;
  return state;
}

// Returns a copy, so callers keep no reference into the guarded state. The default is worked out
// again on each call rather than stored.
fs::path RootPath() {
  DataFolderState& s = State();
  std::lock_guard lock(s.mutex);
  return s.root.empty() ? Detail::UserDataDir() / "data" : fs::path(s.root);
}

// Printable form of a name for log lines (NUL bytes shown as \0).
std::string Printable(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

// What is wrong with a name, or an empty string when it is fine.
std::string NameProblem(std::string_view name) {
  // Must come first: front() below is undefined on an empty view.
  if (name.empty()) return "the name is empty";
  if (name.find('\0') != std::string_view::npos) return "it contains a NUL byte";
  if (name.find('\\') != std::string_view::npos) return "it contains a backslash";
  if (name.front() == '/') return "it is an absolute path";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find('/', start);
    // The last segment has no slash after it and takes the rest of the name. "a//b" and "a/" both
    // yield an empty segment and are refused.
    const std::string_view segment = name.substr(start, end == std::string_view::npos ? name.npos : end - start);
    if (segment.empty()) return "it has an empty segment";
    if (segment == ".") return "it has a \".\" segment";
    if (segment == "..") return "it has a \"..\" segment";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {};
}

// Compares whole path elements, not characters, so "/x/data2" is not inside "/x/data". It is
// purely lexical: both paths must already be resolved. A path counts as inside itself, which is
// why Resolve also tests for equality.
bool IsInside(const fs::path& inner, const fs::path& outer) {
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  // A trailing empty element ("dir/") on outer does not count.
  return o == outer.end() || (std::next(o) == outer.end() && o->empty());
}

struct Resolved {
  fs::path root;  // the root, symlinks resolved
  fs::path path;  // root / name as written: the link itself when the name is a symlink
};

// Checks a name and resolves it under the root. Logs and returns nullopt when refused.
// allowRoot lets "" stand for the root itself (listing).
std::optional<Resolved> Resolve(std::string_view name, std::string_view action, bool allowRoot = false,
                                std::string* error = nullptr) {
  auto fail = [error](const std::string& line, std::string why) -> std::optional<Resolved> {
    LogError(line);
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // An empty name skips the spelling check only with allowRoot; otherwise NameProblem refuses it,
  // so the empty-name return further down serves listings alone.
  if (!(allowRoot && name.empty())) {
    if (std::string problem = NameProblem(name); !problem.empty())
      return fail("[Datos] Refused to " + std::string(action) + " \"" + Printable(name) + "\": " + problem + ".",
                  problem);
  }
  std::error_code ec;
  const fs::path root = RootPath();
  fs::path resolvedRoot = fs::weakly_canonical(fs::absolute(root, ec), ec);
  if (ec) return fail("[Datos] Cannot resolve the data folder " + root.string() + ": " + ec.message(), ec.message());
  // Drops a trailing slash ("/x/data/" becomes "/x/data"), so the equality test against the target
  // works. The filesystem root "/" stays as it is.
  if (!resolvedRoot.has_filename() && resolvedRoot.has_parent_path()) resolvedRoot = resolvedRoot.parent_path();
  if (name.empty()) return Resolved{resolvedRoot, resolvedRoot};
  // Resolve through the unresolved root so a symlinked root still compares equal.
  fs::path target = fs::weakly_canonical(fs::absolute(root, ec) / fs::path(name), ec);
  if (ec)
    return fail("[Datos] Cannot resolve \"" + std::string(name) + "\" under " + root.string() + ": " + ec.message(),
                ec.message());
  if (!IsInside(target, resolvedRoot) || target == resolvedRoot)
    return fail("[Datos] Refused to " + std::string(action) + " \"" + std::string(name) +
                    "\": it leads outside the data folder (" + target.string() + ").",
                "it leads outside the data folder");
  // The resolved target served only for the check. Handing back the unresolved path lets the
  // delete calls act on a link instead of on what it points at.
  return Resolved{resolvedRoot, fs::absolute(root, ec) / fs::path(name)};
}

// Advances one UTF-8 character (a lead byte and its continuation bytes).
std::size_t NextChar(std::string_view s, std::size_t i) {
  // Needs i < s.size(). For "ñ" (bytes C3 B1) it goes from 0 to 2; a cut-off sequence stops at the
  // end of the text.
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Logs the line and hands the message back when asked; the call then fails.
bool Fail(std::string* error, const std::string& line, const std::string& message) {
  LogError(line + message);
  if (error) *error = message;
  return false;
}

}  // namespace

void DataFolder::SetRoot(std::string path) {
  DataFolderState& s = State();
  std::lock_guard lock(s.mutex);
  s.root = std::move(path);
}

std::string DataFolder::Root() { return RootPath().string(); }

bool DataFolder::IsValidName(std::string_view name) { return NameProblem(name).empty(); }

bool DataFolder::MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy matching with one backtrack point: the last "*" seen.
  std::size_t n = 0, p = 0;
  // Retrying the last star is enough, since earlier ones already took the shortest run that works.
  // For "casa.png" against "*a.png", the "a" at index 1 matches but "s" is not ".", so the star
  // grows until the "a" at index 3 fits.
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // The wildcards are tested before the literal comparison, so a "*" or "?" that occurs in the
    // name itself cannot use up the pattern's wildcard as a plain character.
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      n = NextChar(name, n);
      ++p;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++n;
      ++p;
    } else if (starP != std::string_view::npos) {
      // The star takes one more whole character and the pattern restarts just after it. Stepping
      // by bytes could leave a following "?" in the middle of a character.
      p = starP + 1;
      starN = NextChar(name, starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Leftover stars match nothing, so "abc" fits "abc**"; any other leftover pattern text means the
  // name was too short.
  return p == pattern.size();
}

bool DataFolder::CreateFolder(std::string_view name, std::string* error) {
  auto r = Resolve(name, "create the folder", false, error);
  if (!r) return false;
  std::error_code ec;
  // The return value is ignored because it is false for a folder that already existed, which
  // counts as success here.
  fs::create_directories(r->path, ec);
  const std::string line = "[Datos] Cannot create the folder " + r->path.string() + ": ";
  if (ec) return Fail(error, line, ec.message());
  if (!fs::is_directory(r->path, ec)) return Fail(error, line, "a file of that name exists.");
  return true;
}

// An empty result can mean no match, a missing folder or a failure; *error is written only on
// failure, so clear it beforehand to tell them apart.
std::vector<std::string> DataFolder::ListFiles(std::string_view folder, std::string_view pattern, std::string* error) {
  std::vector<std::string> names;
  if (pattern.find('/') != std::string_view::npos || pattern.find('\0') != std::string_view::npos) {
    Fail(error,
         "[Datos] Refused the pattern \"" + Printable(pattern) + "\": ", "a pattern matches names inside one folder.");
    return names;
  }
  auto r = Resolve(folder, "list", /*allowRoot=*/true, error);
  if (!r) return names;
  std::error_code ec;
  const fs::file_status status = fs::status(r->path, ec);
  // Tested before ec, because a missing path may set ec as well and would then be reported as a
  // failure.
  if (status.type() == fs::file_type::not_found) return names;
  const std::string line = "[Datos] Cannot list " + r->path.string() + ": ";
  if (ec || status.type() != fs::file_type::directory) {
    Fail(error, line, ec ? ec.message() : std::string("it is not a folder"));
    return names;
  }
  fs::directory_iterator it(r->path, ec);
  if (ec) {
    Fail(error, line, ec.message());
    return names;
  }
  // A failing increment turns the iterator into the end iterator, so the loop stops and the names
  // gathered so far are still returned, with the error logged below.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string fileName = it->path().filename().string();
    if (Detail::IsTemporaryName(fileName) || !MatchesPattern(fileName, pattern)) continue;
    // Kept apart from ec so that one unreadable entry is skipped without being taken for a failure
    // of the whole listing.
    std::error_code entryEc;
    if (!it->is_regular_file(entryEc)) continue;
    // A symlink to somewhere outside the root is not ours to show.
    if (it->is_symlink(entryEc) && !IsInside(fs::weakly_canonical(it->path(), entryEc), r->root)) continue;
    names.push_back(fileName);
  }
  if (ec) Fail(error, "[Datos] Error while listing " + r->path.string() + ": ", ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

bool DataFolder::Exists(std::string_view name) {
  auto r = Resolve(name, "look for");
  if (!r) return false;
  std::error_code ec;
  // Follows symlinks, so a dangling link gives false, as does a status error.
  return fs::exists(r->path, ec);
}

std::optional<std::vector<std::uint8_t>> DataFolder::ReadFile(std::string_view name) {
  auto r = Resolve(name, "read");
  if (!r) return std::nullopt;
  FileError error;
  // The qualifier is needed: plain ReadFile would find this class's own member.
  auto bytes = platform::ReadFile(r->path, &error);
  if (!bytes) LogError("[Datos] Cannot read " + r->path.string() + ": " + error.message);
  return bytes;
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) {
  auto bytes = ReadFile(name);
  if (!bytes) return std::nullopt;
  // The bytes are copied unchanged, with no encoding check, and NUL bytes are kept.
  return std::string(bytes->begin(), bytes->end());
}

bool DataFolder::WriteFile(std::string_view name, std::span<const std::uint8_t> bytes, std::string* error) {
  auto r = Resolve(name, "write", false, error);
  if (!r) return false;
  std::error_code ec;
  fs::create_directories(r->root, ec);
  if (ec) return Fail(error, "[Datos] Cannot create the data folder " + r->root.string() + ": ", ec.message());
  std::string message;
  // The final rename acts on the name itself: if that is a symlink to a file, the link is replaced
  // and its old target keeps its contents.
  if (!Detail::WriteFileAtomic(r->path, bytes, &message))
    return Fail(error, "[Datos] Cannot write " + r->path.string() + ": ", message);
  return true;
}

bool DataFolder::WriteFile(std::string_view name, std::string_view text) {
  // The span selects the byte overload. No error pointer is passed, so the reason for a failure
  // appears only in the log.
  return WriteFile(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool DataFolder::DeleteFile(std::string_view name, std::string* error) {
  auto r = Resolve(name, "delete", false, error);
  if (!r) return false;
  std::error_code ec;
  // Does not follow links, so a link to a folder passes and the link is removed. Real folders must
  // be stopped here because fs::remove would delete an empty one.
  const fs::file_status status = fs::symlink_status(r->path, ec);
  if (status.type() == fs::file_type::directory)
    return Fail(error, "[Datos] Refused to delete " + r->path.string() + ": ", "it is a folder.");
  // Removing something absent returns false without setting ec, so the message for ENOENT is
  // supplied by hand.
  if (!fs::remove(r->path, ec) || ec)
    return Fail(error, "[Datos] Cannot delete " + r->path.string() + ": ",
                ec ? ec.message() : Detail::SystemMessage(ENOENT));
  return true;
}

bool DataFolder::DeleteFolder(std::string_view name, std::string* error) {
  auto r = Resolve(name, "delete the folder", false, error);
  if (!r) return false;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(r->path, ec);
  const std::string line = "[Datos] Cannot delete the folder " + r->path.string() + ": ";
  if (status.type() == fs::file_type::not_found) return Fail(error, line, Detail::SystemMessage(ENOENT));
  if (ec) return Fail(error, line, ec.message());
  if (status.type() == fs::file_type::symlink) {
    // The link is what the name names; what it points at is not ours to empty.
    if (!fs::is_directory(r->path, ec)) return Fail(error, line, "it is not a folder.");
    if (!fs::remove(r->path, ec) || ec) return Fail(error, line, ec ? ec.message() : Detail::SystemMessage(ENOENT));
    return true;
  }
  if (status.type() != fs::file_type::directory) return Fail(error, line, "it is not a folder.");
  // remove_all does not follow symlinks inside: their targets stay.
  fs::remove_all(r->path, ec);
  // The removal may have stopped partway, so after a failure some of the contents can already be
  // gone.
  if (ec) return Fail(error, line, ec.message());
  return true;
}

// Says nothing about existence: a valid name with no file behind it still gives a path.
std::optional<std::string> DataFolder::FullPath(std::string_view name) {
  auto r = Resolve(name, "reach");
  if (!r) return std::nullopt;
  return r->path.string();
}

}  // namespace platform
