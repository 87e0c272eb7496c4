#include "Cp1251.h"

#include <array>

namespace text {

namespace {

// UTF-16 of the bytes 0x80..0xBF; 0xC0..0xFF are А..я in Unicode order and
// 0x00..0x7F are ASCII. 0x98 is unassigned in 1251 and kept as U+0098.
constexpr char16_t Upper[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char16_t ToUtf16(unsigned char b) {
  if (b < 0x80) return b;
  if (b < 0xC0) return Upper[b - 0x80];
  return static_cast<char16_t>(0x0410 + (b - 0xC0));
}

// Reverse lookup for the characters of the 0x80..0xBF block.
char FromUpperBlock(char16_t u) {
  for (int i = 0; i < 64; ++i)
    if (Upper[i] == u) return static_cast<char>(0x80 + i);
  return '?';
}

void AppendUtf8(char16_t u, std::string& out) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

}  // namespace

std::u16string Utf16From1251(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char c : s) out.push_back(ToUtf16(static_cast<unsigned char>(c)));
  return out;
}

std::string Cp1251FromUtf16(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t u = s[i];
    if (u < 0x80) out.push_back(static_cast<char>(u));
    else if (u >= 0x0410 && u <= 0x044F) out.push_back(static_cast<char>(0xC0 + (u - 0x0410)));
    else {
      // A surrogate pair is one character that 1251 lacks: one '?', not two.
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
      out.push_back(FromUpperBlock(u));
    }
  }
  return out;
}

long NextUtf8CodePoint(std::string_view s, std::size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 && lead < 0xF0 ? 2
                    : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (extra < 0) return -1;
  long cp = lead & (0x3F >> extra);
  std::size_t j = i;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= s.size()) return -1;
    const unsigned char c = static_cast<unsigned char>(s[j]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are malformed.
  if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return -1;
  i = j;
  return cp;
}

std::string Utf8To1251(std::string_view utf8) {
  std::u16string wide;
  wide.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const long cp = NextUtf8CodePoint(utf8, i);
    wide.push_back(cp < 0 || cp > 0xFFFF ? u'?' : static_cast<char16_t>(cp));
  }
  return Cp1251FromUtf16(wide);
}

std::string Cp1251ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char16_t u : Utf16From1251(s)) AppendUtf8(u, out);
  return out;
}

}  // namespace text
