/*
 * Keeps a process-wide table of int and text settings in memory, backed by one JSON file. Get, set
 * and delete calls lock the shared state's mutex, then go through Loaded, which reads the file on
 * first use; after that they touch memory only. Changes reach the disk only when Save serialises
 * the whole table and replaces the file. If Load found the file corrupt, Save first copies it
 * aside, and refuses to write when that copy fails. SetFile and Reset drop the values in memory,
 * including changes not yet saved.
 */
#include "platform/io/preferences.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <variant>

#include "platform/core/device.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/io/detail/files.h"
#include "platform/io/detail/json_depth.h"

namespace platform {
namespace {

using Value = std::variant<int, std::string>;

// The one shared state. Fields other than the mutex are read and written only while it is held.
struct PreferencesState {
  std::mutex mutex;
  std::string file;  // empty: the default file
  bool loaded = false;
  bool corrupt = false;  // the file could not be parsed; kept as a copy before the first save over it
  // std::less<> lets find take a string_view without building a std::string for each lookup.
  std::map<std::string, Value, std::less<>> values;
};

PreferencesState& State() {
  static PreferencesState state;
  return state;
}

std::filesystem::path FilePath(const PreferencesState& s) {
  return s.file.empty() ? Detail::UserDataDir() / "preferences.json" : std::filesystem::path(s.file);
}

// Reads the file into s.values. A missing file is empty preferences; an unreadable or corrupt one
// is too, with a warning. The file itself is left alone until the next Save.
void Load(PreferencesState& s) {
  // Set before reading, so a missing or broken file is tried once and warned about once, not on
  // each later access.
  s.loaded = true;
  s.corrupt = false;
  s.values.clear();
  const std::filesystem::path path = FilePath(s);
  if (const std::size_t stale = Detail::RemoveStaleTemporaries(path)) {
    LogInfo("[Preferences] Removed " + std::to_string(stale) + " unfinished save(s) beside " + path.string() + ".");
  }
  FileError error;
  auto bytes = ReadFile(path, &error);
  if (!bytes) {
    // A missing file is normal before the first save, so it gives no warning.
    if (!error.missing) {
      LogWarning("[Preferences] Cannot read " + path.string() + ": " + error.message +
                 "; starting with no preferences.");
    }
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // Checked on the raw text, so a document nested too deep is refused before the parser builds a
  // tree from it.
  if (Detail::NestsDeeperThan(text, Detail::MaxJsonDepth)) {
    LogWarning("[Preferences] Corrupt file " + path.string() + ": nested deeper than " +
               std::to_string(Detail::MaxJsonDepth) + " levels; starting with no preferences.");
    s.corrupt = true;
    return;
  }
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    LogWarning("[Preferences] Corrupt file " + path.string() + ": not valid JSON; starting with no preferences.");
    s.corrupt = true;
    return;
  }
  if (!doc.is_object()) {
    LogWarning("[Preferences] Corrupt file " + path.string() +
               ": the top level is not an object; starting with no preferences.");
    s.corrupt = true;
    return;
  }
  for (auto& [key, value] : doc.items()) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test has to come first. 3000000000 lands here, exceeds 2147483647 and falls
    // through to the warning; -5 takes the signed branch.
    if (value.is_number_unsigned()) {
      // Read as unsigned: a value past INT64_MAX must not wrap into range (2^64 - 1 is not -1).
      const auto n = value.get<std::uint64_t>();
      if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        s.values.emplace(key, static_cast<int>(n));
        continue;
      }
    } else if (value.is_number_integer()) {
      const auto n = value.get<std::int64_t>();
      if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
        s.values.emplace(key, static_cast<int>(n));
        continue;
      }
    } else if (value.is_string()) {
      s.values.emplace(key, value.get<std::string>());
      continue;
    }
    // True for signed and unsigned integers alike, so 3000000000 is reported as out of range,
    // while 1.5, true or null is reported as the wrong type.
    const bool number = value.is_number_integer();
    LogWarning("[Preferences] Skipped \"" + key + "\" in " + path.string() +
               (number ? ": the integer is out of range." : ": not an integer or a text."));
  }
}

// Copies a corrupt file beside itself under a dated name ("preferences.json.corrupt-20261227-200416"),
// so what it held can still be recovered after the save replaces it.
bool KeepCorruptCopy(const std::filesystem::path& path) {
  const LocalTime t = Device::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  const std::string base = path.string() + ".corrupt-" + stamp;
  std::filesystem::path copy = base;
  std::error_code ec;
  // Two copies within one second would share a name, so the second gets "-2", the next "-3", up to
  // "-999". symlink_status does not follow links, so a dangling link also counts as taken. If
  // every name is taken, the copy below fails and the save is refused.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(copy, ec)) && n < 1000; ++n)
    copy = base + "-" + std::to_string(n);
  // Never replaces an existing file (the copy is created exclusively).
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::none, ec);
  if (ec) {
    LogError("[Preferences] Cannot keep a copy of the corrupt file " + path.string() + ": " + ec.message() +
             "; not saving over it.");
    return false;
  }
  LogWarning("[Preferences] Kept the corrupt file " + path.string() + " as " + copy.string() +
             " before saving over it.");
  return true;
}

// The caller must already hold the mutex. It is not recursive, so the public methods, which lock
// it themselves, must not call one another.
PreferencesState& Loaded() {
  PreferencesState& s = State();
  if (!s.loaded) Load(s);
  return s;
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(State().mutex);
  auto& values = Loaded().values;
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  // A key that holds text gives the default; the text is not converted, and the stored value
  // stays.
  return v ? *v : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) {
  std::lock_guard lock(State().mutex);
  // Replaces whatever the key held, even a value of the other type.
  Loaded().values.insert_or_assign(std::string(key), value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(State().mutex);
  auto& values = Loaded().values;
  auto it = values.find(key);
  if (it == values.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(State().mutex);
  Loaded().values.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
  std::lock_guard lock(State().mutex);
  auto& values = Loaded().values;
  return values.find(key) != values.end();
}

void Preferences::DeleteKey(std::string_view key) {
  std::lock_guard lock(State().mutex);
  auto& values = Loaded().values;
  if (auto it = values.find(key); it != values.end()) values.erase(it);
}

void Preferences::DeleteAll() {
  // Loads first even though the values are then dropped; otherwise a later first access would read
  // the old ones back from the file.
  std::lock_guard lock(State().mutex);
  Loaded().values.clear();
}

bool Preferences::Save() {
  std::lock_guard lock(State().mutex);
  PreferencesState& s = Loaded();
  // Built from the table alone, so entries that Load skipped are absent from the new file.
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& entry : s.values) {
    // Not a structured binding: clang does not let a lambda capture one.
    std::visit([&doc, &key = entry.first](const auto& v) { doc[key] = v; }, entry.second);
  }
  // With the replace handler, invalid UTF-8 in a stored string becomes U+FFFD; the default handler
  // would throw here.
  const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const std::filesystem::path path = FilePath(s);

  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    LogError("[Preferences] Cannot create the folder of " + path.string() + ": " + ec.message());
    return false;
  }
  if (s.corrupt) {
    std::error_code gone;
    // If the file has vanished since it was loaded, there is nothing to keep and the save goes on.
    if (std::filesystem::exists(path, gone) && !KeepCorruptCopy(path)) return false;
    // Cleared once the copy exists, so later saves do not make another.
    s.corrupt = false;
  }
  std::string error;
  if (!Detail::WriteFileAtomic(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, &error)) {
    LogError("[Preferences] Cannot save " + path.string() + ": " + error);
    return false;
  }
  return true;
}

void Preferences::SetFile(std::string path) {
  std::lock_guard lock(State().mutex);
  PreferencesState& s = State();
  s.file = std::move(path);
  // Reads the new file at once, rather than on the next access.
  Load(s);
}

std::string Preferences::File() {
  std::lock_guard lock(State().mutex);
  // Works out the path without loading the file.
  return FilePath(State()).string();
}

void Preferences::Reset() {
  std::lock_guard lock(State().mutex);
  PreferencesState& s = State();
  // The next access reads the file again; a path given to SetFile stays in force.
  s.loaded = false;
  s.values.clear();
}

}  // namespace platform
