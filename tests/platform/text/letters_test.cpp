#include "platform/text/letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Letters, Utf16UnitsOfEveryLengthAndOfMalformedBytes) {
  struct Case {
    std::string utf8;
    std::u16string units;
  };
  const Case cases[] = {
      {"", u""},
      {"Ana", u"Ana"},
      {"Mam\xC3\xA1", u"Mam\u00E1"},          // two-byte letter: one unit
      {"\xE2\x82\xAC", u"\u20AC"},            // three bytes: one unit
      {"\xF0\x9F\x90\xB6", u"\xD83D\xDC36"},  // dog face: a surrogate pair
      {"a\x80z", u"a\uFFFDz"},                // a stray continuation byte
      {"\xE2\x82", u"\uFFFD"},                // cut at the end
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16Units(c.utf8), c.units) << "case " << (&c - cases);
}

TEST(Letters, LowerCaseBeyondAscii) {
  struct Case {
    std::string text, lower;
  };
  const Case cases[] = {
      {"Kitty Meow", "kitty meow"},
      {"MAM\xC3\x81", "mam\xC3\xA1"},  // MAMÁ
      {"\xC3\x87"
       "A\xC3\x91"
       "O",
       "\xC3\xA7"
       "a\xC3\xB1"
       "o"},                                                                     // ÇAÑO
      {"\xC5\x81\xC3\x93\xC5\xBB", "\xC5\x82\xC3\xB3\xC5\xBC"},                  // ŁÓŻ
      {"\xCE\x94\xCE\x97\xCE\x9C", "\xCE\xB4\xCE\xB7\xCE\xBC"},                  // ΔΗΜ
      {"\xD0\x9C\xD0\x90\xD0\x9C\xD0\x90", "\xD0\xBC\xD0\xB0\xD0\xBC\xD0\xB0"},  // МАМА
      {"1-2 #", "1-2 #"},
      {"\xE1\xBA\xA0", "\xE1\xBA\xA1"},  // Ạ (Latin Extended Additional)
  };
  for (const Case& c : cases) EXPECT_EQ(ToLower(c.text), c.lower) << c.text;
  EXPECT_EQ(ToLower(U'\u00DF'), U'\u00DF');  // sharp s has no one-letter upper case
  EXPECT_EQ(ToLower(U'\U0001F436'), U'\U0001F436');
}

TEST(Letters, BaseLetters) {
  EXPECT_EQ(BaseLetter(U'\u00E1'), U'a');
  EXPECT_EQ(BaseLetter(U'\u00C1'), U'a');
  EXPECT_EQ(BaseLetter(U'\u00E7'), U'c');
  EXPECT_EQ(BaseLetter(U'\u00F8'), U'o');
  EXPECT_EQ(BaseLetter(U'\u00F1'), U'n');
  EXPECT_EQ(BaseLetter(U'Z'), U'z');
  EXPECT_EQ(BaseLetter(U'\u0416'), U'\u0436');
}

TEST(Letters, NamesCompareByLettersThenMarksThenCase) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"abuela", "Bruno", -1},  // case never decides before the letters
      {"Zoe", "ana", 1},
      {"\xC3\x81lvaro", "Beto", -1},  // Álvaro: Á sorts with A, not after Z
      {"Mam\xC3\xA1", "Mama", 1},     // same letters: the mark comes after none
      {"Mam\xC3\xA1", "Mamb", -1},    // letters first: á is an a
      {"Gon\xC3\xA7"
       "alo",
       "Gonzalo", -1},     // ç is a c
      {"ana", "Ana", -1},  // same letters and marks: lower before upper
      {"Ana", "ana", 1},
      {"Ana", "Ana", 0},
      {"Ana", "Anabel", -1},  // a prefix first
      {"\xC3\xA1"
       "b",
       "Ab", 1},  // marks decide before case
      {"", "a", -1},
  };
  for (const Case& c : cases) {
    const int r = CompareNames(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    const int back = CompareNames(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(Letters, ASortedListReadsAlphabetically) {
  std::vector<std::string> names{"Sof\u00EDa", "abuela", "\xC3\x89lise", "Tom\xC3\xA1s", "eva", "Perrito", "Elena"};
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; });
  EXPECT_EQ(names, (std::vector<std::string>{"abuela", "Elena", "\xC3\x89lise", "eva", "Perrito", "Sof\u00EDa",
                                             "Tom\xC3\xA1s"}));
}

}  // namespace
}  // namespace platform
