#include "DosWin.h"

#include <array>

namespace {

// The 68 pairs, position by position: the Russian capitals with Ё in its
// alphabetical place, the small letters with ё, then the middle dot and the
// numero sign. Byte k of DosChars and byte k of WinChars are one character.
constexpr char DosChars[] =
    "\x80\x81\x82\x83\x84\x85\xF0\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
    "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"
    "\xA0\xA1\xA2\xA3\xA4\xA5\xF1\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xFA\xFC";
constexpr char WinChars[] =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xA8\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"
    "\xB7\xB9";
constexpr std::size_t PairCount = sizeof(DosChars) - 1;
static_assert(PairCount == 68 && sizeof(WinChars) - 1 == PairCount);

using ByteMap = std::array<unsigned char, 256>;

// Each searched byte goes to its partner, every other byte to itself.
constexpr ByteMap MakeMap(const char* from, const char* to) {
  ByteMap map{};
  for (std::size_t b = 0; b < map.size(); ++b) map[b] = static_cast<unsigned char>(b);
  for (std::size_t k = 0; k < PairCount; ++k)
    map[static_cast<unsigned char>(from[k])] = static_cast<unsigned char>(to[k]);
  return map;
}

constexpr ByteMap WinToDosMap = MakeMap(WinChars, DosChars);
constexpr ByteMap DosToWinMap = MakeMap(DosChars, WinChars);

std::string Convert(std::string_view s, const ByteMap& map) {
  std::string result(s);
  for (char& c : result) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
  return result;
}

}  // namespace

std::string WinToDos(std::string_view s) { return Convert(s, WinToDosMap); }
std::string DosToWin(std::string_view s) { return Convert(s, DosToWinMap); }
