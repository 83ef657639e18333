// UTF-8 decoding for text layout. Malformed bytes decode to U+FFFD so a bad string still lays out.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes the code point at pos and moves pos past it (at least one byte). pos must be < text.size().
[[nodiscard]] char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 encoding of c (invalid code points become U+FFFD).
void AppendUtf8(std::string& out, char32_t c);

// Number of code points in text, malformed bytes counting as one each.
[[nodiscard]] std::size_t CountUtf8(std::string_view text);

}  // namespace platform
