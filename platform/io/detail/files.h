// Internal file helpers shared by the io module (not part of the public surface).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::Detail {

// The system's message for an errno value ("No such file or directory").
[[nodiscard]] std::string SystemMessage(int err);

// The user's data folder for the app: $XDG_DATA_HOME/fenlora, else ~/.local/share/fenlora.
[[nodiscard]] std::filesystem::path UserDataDir();

// Writes a whole file atomically: a temporary file in the same folder ("." + name + ".tmp-..."),
// written, flushed to disk, then renamed over the target. Readers see the old or the new
// contents, never a mix. On failure the target is untouched and *error says why.
[[nodiscard]] bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                   std::string* error);

// Removes the temporaries WriteFileAtomic left beside path when a process was killed between
// writing and renaming. Those of another process still running are kept: it may be writing.
// Gives how many were removed.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& path);

// True for the temporary names WriteFileAtomic uses, so listings can skip them.
[[nodiscard]] bool IsTemporaryName(std::string_view fileName);

}  // namespace platform::Detail
