// Key-value preferences: integers and texts kept in one JSON file in the user's data folder.
// Main thread. Changes live in memory until Save, which writes the file atomically.
#pragma once
#include <string>
#include <string_view>

namespace platform {

class Preferences {
 public:
  // The stored integer, or defaultValue when the key is absent or holds a text.
  [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  // The stored text, or defaultValue when the key is absent or holds an integer.
  [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);

  [[nodiscard]] static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every preference to the file (temporary file, fsync, rename); false and an error
  // line on failure, leaving the old file in place.
  // NOTE: text that is not valid UTF-8 is stored with U+FFFD in place of the bad bytes.
  [[nodiscard]] static bool Save();

  // Points the service at another file and loads it now; empty restores the default file.
  static void SetFile(std::string path);
  // The file in use: the one set, else $XDG_DATA_HOME/fenlora/preferences.json
  // (~/.local/share/fenlora/preferences.json when XDG_DATA_HOME is unset).
  [[nodiscard]] static std::string File();

  // Forgets the in-memory values (unsaved changes are lost); the file in use is kept and is
  // read again on next use, as after a restart of the app.
  static void Reset();
};

}  // namespace platform
