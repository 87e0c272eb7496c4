// The upper halves of the two Cyrillic code pages written out as the
// published charts show them, so that the tests derive what a byte means
// without looking at the program's own tables.
#pragma once
#include <string>
#include <string_view>

// The character at each byte 0x80..0xFF (0x98 of 1251 is unassigned: U+0098).
std::u32string Cp866UpperHalf();
std::u32string Cp1251UpperHalf();

std::u32string FromUtf8(std::u8string_view s);

// Text written in UTF-8 in a test, as bytes of one code page; ASCII passes.
// A character the page lacks fails the test that asked for it.
std::string Dos866(std::u8string_view s);
std::string Win1251(std::u8string_view s);
