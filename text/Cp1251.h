// Windows-1251, the code page in which the shell and the checker keep their
// text, against UTF-16 (the wide Win32 calls) and UTF-8 (input files, the
// terminal), done by our own table so that Cyrillic survives whatever the
// system's ANSI code page is.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Every 1251 byte has a UTF-16 unit (0x98, unassigned, maps to U+0098).
std::u16string Utf16From1251(std::string_view s);
// Characters that 1251 lacks become '?'.
std::string Cp1251FromUtf16(std::u16string_view s);

// One code point of `s` at `i`, or -1 for a malformed sequence; `i` moves past
// it (one byte on for a malformed one, so that reading always advances).
long NextUtf8CodePoint(std::string_view s, std::size_t& i);

// Characters that 1251 lacks, and malformed sequences, become '?'.
std::string Utf8To1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view s);

}  // namespace text
