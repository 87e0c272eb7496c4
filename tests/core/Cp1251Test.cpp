#include "Cp1251.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "Charts.h"

namespace {

TEST(Cp1251, EveryByteToUtf16AndBack) {
  const std::u32string upper = Cp1251UpperHalf();
  std::string all;
  std::u16string expected;
  for (int b = 0; b < 256; ++b) {
    all.push_back(static_cast<char>(b));
    expected.push_back(static_cast<char16_t>(b < 0x80 ? b : upper[b - 0x80]));
  }
  std::u16string wide = text::Utf16From1251(all);
  ASSERT_EQ(wide.size(), 256u);
  for (int b = 0; b < 256; ++b) EXPECT_EQ(wide[b], expected[b]) << "byte 0x" << std::hex << b;
  EXPECT_EQ(text::Cp1251FromUtf16(wide), all);
}

TEST(Cp1251, CharactersTheCodePageLacks) {
  const struct {
    const char* name;
    std::u16string wide;
    std::string bytes;
  } cases[] = {
      {"empty", u"", ""},
      {"question mark itself", u"?", "?"},
      {"Latin-1 letter", u"\u00E9", "?"},
      {"C1 control other than U+0098", u"\u0081", "?"},
      {"Greek among Cyrillic", u"\u0434\u03B1\u0434", "\xE4?\xE4"},
      {"CJK", u"\u4E2D\u6587", "??"},
      {"surrogate pair is one character", u"a\U0001F600b", "a?b"},
      {"two pairs in a row", u"\U0001F600\U0001F601", "??"},
      {"lone high surrogate", u"\xD83D" u"a", "?a"},
      {"lone low surrogate", u"\xDE00" u"a", "?a"},
      {"high surrogate at the end", u"a\xD83D", "a?"},
      {"embedded NUL", std::u16string(u"\u0401\0\u0451", 3), std::string("\xA8\0\xB8", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(text::Cp1251FromUtf16(c.wide), c.bytes) << c.name;
}

// The whole of the Basic Multilingual Plane but the surrogates, in one string:
// each character its own byte or '?', the same as one at a time.
TEST(Cp1251, EveryUtf16CodeUnit) {
  std::u16string wide;
  std::string expected;
  for (long u = 0; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    wide.push_back(static_cast<char16_t>(u));
    const int b = text::Byte1251Of(u);
    expected.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  EXPECT_EQ(text::Cp1251FromUtf16(wide), expected);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '?'), static_cast<long>(wide.size()) - 255);
}

}  // namespace
