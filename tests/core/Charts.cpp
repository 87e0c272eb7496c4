#include "Charts.h"

#include <gtest/gtest.h>

namespace {

// Rows of sixteen, 0x80 first.
constexpr char8_t Cp866Chart[] =
    u8"АБВГДЕЖЗИЙКЛМНОП"
    u8"РСТУФХЦЧШЩЪЫЬЭЮЯ"
    u8"абвгдежзийклмноп"
    u8"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u8"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    u8"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u8"рстуфхцчшщъыьэюя"
    u8"ЁёЄєЇїЎў°∙·√№¤■\u00A0";

constexpr char8_t Cp1251Chart[] =
    u8"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
    u8"ђ‘’“”•–—\u0098™љ›њќћџ"
    u8"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
    u8"°±Ііґµ¶·ё№є»јЅѕї"
    u8"АБВГДЕЖЗИЙКЛМНОП"
    u8"РСТУФХЦЧШЩЪЫЬЭЮЯ"
    u8"абвгдежзийклмноп"
    u8"рстуфхцчшщъыьэюя";

std::string Encode(std::u8string_view s, const std::u32string& upper) {
  std::string out;
  for (char32_t c : FromUtf8(s)) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    std::size_t at = upper.find(c);
    if (at == std::u32string::npos) {
      ADD_FAILURE() << "character U+" << std::hex << static_cast<unsigned>(c) << " not in the chart";
      continue;
    }
    out.push_back(static_cast<char>(0x80 + at));
  }
  return out;
}

}  // namespace

std::u32string FromUtf8(std::u8string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (s[i + k] & 0x3F);
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

std::u32string Cp866UpperHalf() { return FromUtf8(Cp866Chart); }
std::u32string Cp1251UpperHalf() { return FromUtf8(Cp1251Chart); }

std::string Dos866(std::u8string_view s) { return Encode(s, Cp866UpperHalf()); }
std::string Win1251(std::u8string_view s) { return Encode(s, Cp1251UpperHalf()); }
