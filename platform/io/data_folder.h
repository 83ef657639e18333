// The app's persistent data folder: whole files under one root, reached by checked relative names.
//
// A name is made of segments separated by "/" ("colorear/casa-mini.png"). Empty segments, "." and
// "..", backslashes, NUL bytes and absolute paths are refused with an error line and the call fails;
// so is any name whose resolved path (symlinks followed) leaves the root. Nothing outside the
// root is ever read, written or listed.
//
// Calls that can fail log an error line and, when given `error`, also hand back the system's
// message (or the reason a name was refused) for callers that report failures in their own words.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DataFolder {
 public:
  // Sets the root folder (created on first write); empty restores the default,
  // $XDG_DATA_HOME/fenlora/data (~/.local/share/fenlora/data when XDG_DATA_HOME is unset).
  static void SetRoot(std::string path);
  [[nodiscard]] static std::string Root();

  // Creates the folder and any missing parents inside the root; true when it exists afterwards.
  [[nodiscard]] static bool CreateFolder(std::string_view name, std::string* error = nullptr);
  // Names (not paths) of the files directly in folder ("" is the root) that match pattern, sorted
  // byte-wise. Pattern: "*" any run of characters, "?" exactly one; everything else literal.
  // A missing folder lists as empty.
  [[nodiscard]] static std::vector<std::string> ListFiles(std::string_view folder, std::string_view pattern = "*",
                                                          std::string* error = nullptr);
  // True when a file or folder of that name exists.
  [[nodiscard]] static bool Exists(std::string_view name);

  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view name);
  [[nodiscard]] static std::optional<std::string> ReadText(std::string_view name);
  // Writes the whole file atomically (temporary file + rename). The folder must exist,
  // except the root itself, which is created.
  [[nodiscard]] static bool WriteFile(std::string_view name, std::span<const std::uint8_t> bytes,
                                      std::string* error = nullptr);
  [[nodiscard]] static bool WriteFile(std::string_view name, std::string_view text);
  // Deletes one file (not a folder).
  [[nodiscard]] static bool DeleteFile(std::string_view name, std::string* error = nullptr);
  // Deletes a folder with everything in it (not a file, never the root). Symlinks inside are
  // removed themselves, never followed; a symlinked name removes only the link.
  [[nodiscard]] static bool DeleteFolder(std::string_view name, std::string* error = nullptr);

  // The absolute path of a checked name, for code that hands paths to other libraries.
  [[nodiscard]] static std::optional<std::string> FullPath(std::string_view name);
  // True when a name passes the checks above (no log line).
  [[nodiscard]] static bool IsValidName(std::string_view name);
  // True when a glob pattern matches a whole file name; "?" stands for one UTF-8 character.
  [[nodiscard]] static bool MatchesPattern(std::string_view fileName, std::string_view pattern);
};

}  // namespace platform
