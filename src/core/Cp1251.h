// Windows-1251 <-> UTF-16, done by our own table so that the program shows and
// keeps Cyrillic whatever the system's ANSI code page is. Used only where text
// crosses into the wide Win32 functions.
#pragma once
#include <string>
#include <string_view>

// Every 1251 byte has a UTF-16 unit (0x98, unassigned, maps to U+0098).
std::u16string Utf16From1251(std::string_view s);
// Characters that 1251 lacks become '?'.
std::string Cp1251FromUtf16(std::u16string_view s);
