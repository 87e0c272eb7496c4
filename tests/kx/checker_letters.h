// Russian words of the UTF-8 data files in the letters the checker's stemmer
// takes (Windows-1251, lower case, ё as е) and back, for the stemmer's test
// and benchmark. Only Russian letters and ASCII are needed here.
#pragma once
#include <string>
#include <string_view>

namespace kx_test {

// Russian letters become their lower-case 1251 bytes (Ё and ё become е), ASCII
// stays, any other character becomes '?'.
inline std::string CheckerLetters(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      continue;
    }
    unsigned cp = 0;
    if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size())
      cp = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
    else
      while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
    if (cp == 0x401 || cp == 0x451) out.push_back('\xE5');
    else if (cp >= 0x410 && cp <= 0x42F) out.push_back(static_cast<char>(0xE0 + cp - 0x410));
    else if (cp >= 0x430 && cp <= 0x44F) out.push_back(static_cast<char>(0xE0 + cp - 0x430));
    else out.push_back('?');
  }
  return out;
}

// The small letters back to UTF-8, for messages; other bytes as '?'.
inline std::string Utf8Letters(std::string_view letters) {
  std::string out;
  for (const char ch : letters) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else if (c >= 0xE0) {
      const unsigned cp = 0x430 + (c - 0xE0);
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back('?');
    }
  }
  return out;
}

}  // namespace kx_test
