// Letters beyond ASCII: UTF-16 code units of a UTF-8 text, lower case of Latin, Greek and Cyrillic
// letters, and the culture-aware order of names (as a contact list sorts them).
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The UTF-16 code units of a UTF-8 text: code points above U+FFFF become surrogate pairs and
// malformed bytes one U+FFFD each (so a hash over them matches one over the same text in UTF-16).
[[nodiscard]] std::u16string Utf16Units(std::string_view utf8);

// The lower case of one code point: ASCII, Latin-1, Latin Extended-A/B and Additional, Greek and
// Cyrillic letters; every other code point is its own lower case. Never depends on a locale.
[[nodiscard]] char32_t ToLower(char32_t c);
// The text with every code point lowered as ToLower does (malformed bytes become U+FFFD).
[[nodiscard]] std::string ToLower(std::string_view utf8);

// The base letter of a Latin letter with marks, lower case ('A' with acute -> 'a', c with cedilla
// -> 'c', o with stroke -> 'o'); any other code point lowered by ToLower.
[[nodiscard]] char32_t BaseLetter(char32_t c);

// Orders two names as people read them, case-insensitive first: the letters without case and marks
// decide (a = á = A, c = ç), then the marks (a before á), then case (lower before upper). Negative
// when a comes first, 0 only for identical letters, marks and case.
[[nodiscard]] int CompareNames(std::string_view a, std::string_view b);

}  // namespace platform
