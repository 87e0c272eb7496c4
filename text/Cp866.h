// The DOS Cyrillic code page (CP866), in which the shell and the checker
// exchange their files, against Windows-1251.
//
// The exchange is narrow on purpose: only the 33+33 Russian letters, the
// middle dot and the numero sign change; every other byte is copied as it is.
// So a 1251 text goes to CP866 and back unchanged, whatever it holds, and
// what the checker writes in those 68 characters and ASCII reaches the user
// as it was written.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

using ByteMap = std::array<unsigned char, 256>;

namespace detail {

// The 68 pairs, position by position: the Russian capitals with Ё in its
// alphabetical place, the small letters with ё, then the middle dot and the
// numero sign. Byte k of Dos and byte k of Win are one character.
inline constexpr char DosChars[] =
    "\x80\x81\x82\x83\x84\x85\xF0\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
    "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"
    "\xA0\xA1\xA2\xA3\xA4\xA5\xF1\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xFA\xFC";
inline constexpr char WinChars[] =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xA8\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"
    "\xB7\xB9";
inline constexpr std::size_t PairCount = sizeof(DosChars) - 1;
static_assert(PairCount == 68 && sizeof(WinChars) - 1 == PairCount);

// Each searched byte goes to its partner, every other byte to itself.
constexpr ByteMap MakeMap(const char* from, const char* to) {
  ByteMap map{};
  for (std::size_t b = 0; b < map.size(); ++b) map[b] = static_cast<unsigned char>(b);
  for (std::size_t k = 0; k < PairCount; ++k)
    map[static_cast<unsigned char>(from[k])] = static_cast<unsigned char>(to[k]);
  return map;
}

}  // namespace detail

// The narrow exchange, both ways.
inline constexpr ByteMap Win1251To866 = detail::MakeMap(detail::WinChars, detail::DosChars);
inline constexpr ByteMap Cp866To1251 = detail::MakeMap(detail::DosChars, detail::WinChars);

// Every byte of `s` through `map`.
inline std::string Recode(std::string_view s, const ByteMap& map) {
  std::string result(s);
  for (char& c : result) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
  return result;
}

// CP866 read whole, as what each byte shows: the exchange's 68 characters as
// above, the characters 1251 has as well (Є є Ї ї Ў ў ° ∙ ¤, the no-break
// space) at their places, the rest (line drawing, √, ■) as ASCII that looks
// like it. For CP866 that did not come through the narrow exchange.
constexpr ByteMap MakeCp866Shown() {
  ByteMap t = Cp866To1251;
  for (int b = 0xB0; b <= 0xDF; ++b) t[b] = '+';
  for (int b : {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF}) t[b] = '#';
  for (int b : {0xB3, 0xBA}) t[b] = '|';
  t[0xC4] = '-';
  t[0xCD] = '=';
  // Є є Ї ї Ў ў ° ∙ (as ·) √ (as *) ¤ ■ (as *) and the no-break space; 0xF0,
  // 0xF1, 0xFA and 0xFC are Ё ё · № of the exchange.
  constexpr unsigned char kOthers[][2] = {{0xF2, 0xAA}, {0xF3, 0xBA}, {0xF4, 0xAF}, {0xF5, 0xBF},
                                          {0xF6, 0xA1}, {0xF7, 0xA2}, {0xF8, 0xB0}, {0xF9, 0xB7},
                                          {0xFB, '*'},  {0xFD, 0xA4}, {0xFE, '*'},  {0xFF, 0xA0}};
  for (const auto& o : kOthers) t[o[0]] = o[1];
  return t;
}

inline constexpr ByteMap Cp866Shown = MakeCp866Shown();

}  // namespace text
