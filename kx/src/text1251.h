// The checker keeps all its text in Windows-1251; these convert at the edges:
// UTF-8 input and terminal output, and the program's own Russian literals,
// which the sources hold in UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace kx {

// Characters that 1251 lacks, and malformed sequences, become '?'.
std::string Utf8To1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view text);

// Letters of 1251 as the checker sees them.
inline bool IsUpperCyrillic(unsigned char c) { return (c >= 0xC0 && c <= 0xDF) || c == 0xA8; }
inline bool IsLowerCyrillic(unsigned char c) { return c >= 0xE0 || c == 0xB8; }
inline bool IsCyrillic(unsigned char c) { return IsUpperCyrillic(c) || IsLowerCyrillic(c); }
inline bool IsLatin(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool IsVowel(unsigned char c) {
  switch (c) {
    case 0xE0: case 0xE5: case 0xB8: case 0xE8: case 0xEE: case 0xF3: case 0xFB: case 0xFD: case 0xFE: case 0xFF:
    case 0xC0: case 0xC5: case 0xA8: case 0xC8: case 0xCE: case 0xD3: case 0xDB: case 0xDD: case 0xDE: case 0xDF:
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y':
    case 'A': case 'E': case 'I': case 'O': case 'U': case 'Y':
      return true;
    default:
      return false;
  }
}

// Shorthand for the program's Russian literals: Ru("Стр.") is the 1251 text.
inline std::string Ru(std::string_view utf8) { return Utf8To1251(utf8); }

}  // namespace kx
