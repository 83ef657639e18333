// The nesting bound every JSON text the engine reads is held to (internal to the io module).
#pragma once
#include <string_view>

namespace platform::Detail {

// Far beyond every record, index and settings file; deep enough texts are refused before
// parsing, so no parse, copy or dump of them can run out of stack.
inline constexpr int MaxJsonDepth = 64;

// True when arrays and objects in text nest deeper than limit (brackets inside strings do not count).
[[nodiscard]] bool NestsDeeperThan(std::string_view text, int limit);

}  // namespace platform::Detail
