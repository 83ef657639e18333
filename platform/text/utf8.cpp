/*
 * Turns UTF-8 bytes into code points and back. The decoder moves a caller-held position forward by
 * at least one byte per call, so a loop over it ends, and the counter is such a loop. Bad input
 * does not fail: decoder and encoder both put the replacement character in its place.
 */
#include "platform/text/utf8.h"

namespace platform {

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  // The lead byte gives the number of continuation bytes and the top bits of c. minimum is the
  // smallest value that needs this length, so C0 80, which decodes to 0, is rejected below.
  int extra;
  char32_t c;
  char32_t minimum;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, minimum = 0x10000;
  } else {
    ++pos;  // stray continuation byte or invalid lead byte
    return ReplacementCharacter;
  }
  for (int i = 1; i <= extra; ++i) {
    const std::size_t at = pos + static_cast<std::size_t>(i);
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) {
      pos = at;  // resynchronise at the byte that broke (or ended) the sequence
      return ReplacementCharacter;
    }
    c = (c << 6) | (byte(at) & 0x3F);
  }
  // pos moves before the range check, so a complete but disallowed sequence is consumed whole and
  // yields one replacement.
  pos += static_cast<std::size_t>(extra) + 1;
  // Overlong forms, surrogates and values past the Unicode range are not characters.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return ReplacementCharacter;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = ReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::size_t CountUtf8(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size(); ++n) (void)DecodeUtf8(text, pos);
  return n;
}

}  // namespace platform
