// Windows-1251, the code page in which the shell and the checker keep their
// text, against UTF-16 (the wide Win32 calls) and UTF-8 (input files, the
// terminal, and the sources' own Russian literals), done by our own table so
// that Cyrillic survives whatever the system's ANSI code page is.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

namespace detail {

// UTF-16 of the bytes 0x80..0xBF; 0xC0..0xFF are А..я in Unicode order and
// 0x00..0x7F are ASCII. 0x98 is unassigned in 1251 and kept as U+0098.
inline constexpr char16_t UpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

}  // namespace detail

// The character of one 1251 byte.
constexpr char16_t Utf16Of1251(unsigned char b) {
  if (b < 0x80) return b;
  if (b < 0xC0) return detail::UpperHalf[b - 0x80];
  return static_cast<char16_t>(0x0410 + (b - 0xC0));
}

// The 1251 byte of one character, or -1 where 1251 has none.
constexpr int Byte1251Of(long cp) {
  if (cp >= 0 && cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  for (int i = 0; i < 64; ++i)
    if (detail::UpperHalf[i] == cp) return 0x80 + i;
  return -1;
}

// One code point of `s` at `i`, or -1 for a malformed sequence; `i` moves past
// it (one byte on for a malformed one, so that reading always advances).
constexpr long NextUtf8CodePoint(std::string_view s, std::size_t& i) {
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

// Every 1251 byte has a UTF-16 unit (0x98, unassigned, maps to U+0098).
std::u16string Utf16From1251(std::string_view s);
// Characters that 1251 lacks become '?'.
std::string Cp1251FromUtf16(std::u16string_view s);

// Characters that 1251 lacks, and malformed sequences, become '?'.
std::string Utf8To1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view s);

// A Russian literal as the program keeps it: written in UTF-8 in the source,
// turned into 1251 bytes by the compiler. A character that 1251 lacks, or a
// source read in another encoding, stops the build at that literal.
template <std::size_t N>
struct Literal1251 {
  char bytes[N] = {};  // 1251, zero-terminated; never longer than the UTF-8
  std::size_t size = 0;

  consteval Literal1251(const char (&utf8)[N]) {
    const std::string_view s(utf8, N - 1);
    for (std::size_t i = 0; i < s.size();) {
      const int b = Byte1251Of(NextUtf8CodePoint(s, i));
      if (b < 0) throw "a character that Windows-1251 lacks, or malformed UTF-8";
      bytes[size++] = static_cast<char>(b);
    }
  }
};

inline namespace literals {

// "Стр."_1251: the zero-terminated 1251 bytes, made at compile time.
template <Literal1251 S>
consteval const char* operator""_1251() {
  return S.bytes;
}

}  // namespace literals

}  // namespace text
