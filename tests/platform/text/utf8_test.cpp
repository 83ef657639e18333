/*
 * Feeds byte strings to DecodeUtf8, which takes the text and a position it moves forward, and
 * checks the code points it returns, what malformed input turns into, and that AppendUtf8 output
 * decodes back to the same characters.
 */
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf8, DecodesEveryLength) {
  const std::string text = "a\xC3\xA1\xE2\x80\x9C\xF0\x9F\x98\x80";  // a á “ 😀
  std::size_t pos = 0;
  EXPECT_EQ(DecodeUtf8(text, pos), U'a');
  EXPECT_EQ(DecodeUtf8(text, pos), U'\u00E1');
  EXPECT_EQ(DecodeUtf8(text, pos), U'\u201C');
  EXPECT_EQ(DecodeUtf8(text, pos), U'\U0001F600');
  // One, two, three and four byte sequences add up to ten bytes, so the position must end there.
  EXPECT_EQ(pos, text.size());
}

TEST(Utf8, MalformedBytesBecomeReplacementAndResynchronise) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"\x80x", U"\uFFFDx"},          // stray continuation
      {"\xC3x", U"\uFFFDx"},          // cut two-byte sequence
      {"\xE2\x80", U"\uFFFD"},        // truncated at the end
      {"\xC0\xAF", U"\uFFFD"},        // overlong slash
      {"\xED\xA0\x80z", U"\uFFFDz"},  // surrogate
      {"\xFF", U"\uFFFD"},
  };
  for (const Case& c : cases) {
    std::u32string got;
    // There is no increment here: the loop ends only because each decode moves pos on, malformed
    // bytes included.
    for (std::size_t pos = 0; pos < c.bytes.size();) got.push_back(DecodeUtf8(c.bytes, pos));
    EXPECT_EQ(got, c.expected) << "case " << (&c - cases);
  }
}

TEST(Utf8, EncodeRoundTrips) {
  std::string out;
  for (char32_t c : {U'A', U'\u00F1', U'\u2026', U'\U0001F600'}) AppendUtf8(out, c);
  std::size_t pos = 0;
  std::u32string back;
  while (pos < out.size()) back.push_back(DecodeUtf8(out, pos));
  EXPECT_EQ(back, U"A\u00F1\u2026\U0001F600");
  EXPECT_EQ(CountUtf8(out), 4u);
}

}  // namespace
}  // namespace platform
