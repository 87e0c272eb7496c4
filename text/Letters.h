// What each Windows-1251 byte is to the checker: letters with their case,
// vowels, digits, spaces. One table, shared by the tokeniser, the input repair
// and the syllable count, so that all agree on what a word is.
#pragma once
#include <array>
#include <cstdint>

namespace text {

enum CharBits : std::uint8_t {
  kLetter = 1,
  kUpper = 2,     // a capital letter
  kCyrillic = 4,  // a Cyrillic letter (Russian, and the other Cyrillic letters of 1251)
  kSpace = 8,     // space, tab, line ends, no-break space
  kVowel = 16,    // а е ё и о у ы э ю я and a e i o u y, either case: one per syllable
};

struct CharTable {
  std::array<std::uint8_t, 256> bits{};
  std::array<unsigned char, 256> lower{};  // the small letter of a capital; other bytes as they are
};

// The Cyrillic letters of 1251 outside А..я, as (capital, small) pairs:
// Ђ ђ, Ѓ ѓ, Љ љ, Њ њ, Ќ ќ, Ћ ћ, Џ џ, Ў ў, Ј ј, Ґ ґ, Ё ё, Є є, Ї ї, І і, Ѕ ѕ.
inline constexpr unsigned char kOtherCyrillic[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};

// The capital whose small letter is `small` (the table's lower case read backwards).
constexpr int CapitalOf(const CharTable& t, int small) {
  for (int c = 0; c < 256; ++c)
    if (t.lower[c] == small && c != small) return c;
  return small;
}

constexpr CharTable MakeCharTable() {
  CharTable t;
  for (int c = 0; c < 256; ++c) t.lower[c] = static_cast<unsigned char>(c);
  auto pair = [&t](int upper, int lower, std::uint8_t script) {
    t.bits[upper] = static_cast<std::uint8_t>(kLetter | kUpper | script);
    t.bits[lower] = static_cast<std::uint8_t>(kLetter | script);
    t.lower[upper] = static_cast<unsigned char>(lower);
  };
  for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 0x20, 0);
  for (int c = 0xC0; c <= 0xDF; ++c) pair(c, c + 0x20, kCyrillic);
  for (const auto& p : kOtherCyrillic) pair(p[0], p[1], kCyrillic);
  for (int c : {0x20, 0x09, 0x0A, 0x0D, 0x0B, 0x0C, 0xA0}) t.bits[c] = kSpace;  // and the no-break space
  constexpr int kVowels[] = {0xE0, 0xE5, 0xB8, 0xE8, 0xEE, 0xF3, 0xFB, 0xFD, 0xFE, 0xFF, 'a', 'e', 'i', 'o', 'u', 'y'};
  for (int c : kVowels) {
    t.bits[c] |= kVowel;
    t.bits[CapitalOf(t, c)] |= kVowel;
  }
  return t;
}

inline constexpr CharTable kChars = MakeCharTable();

constexpr bool IsLetter(unsigned char c) { return kChars.bits[c] & kLetter; }
constexpr bool IsUpper(unsigned char c) { return kChars.bits[c] & kUpper; }
constexpr bool IsLower(unsigned char c) { return (kChars.bits[c] & (kLetter | kUpper)) == kLetter; }
constexpr bool IsCyrillicLetter(unsigned char c) { return kChars.bits[c] & kCyrillic; }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsSpace(unsigned char c) { return kChars.bits[c] & kSpace; }
constexpr bool IsVowel(unsigned char c) { return kChars.bits[c] & kVowel; }

// Lower case with ё read as е: the letters as words are matched.
constexpr unsigned char FoldChar(unsigned char c) {
  const unsigned char l = kChars.lower[c];
  return l == 0xB8 ? 0xE5 : l;
}

}  // namespace text
