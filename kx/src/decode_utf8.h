// UTF-8 input turned into the checker's Windows-1251.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// Characters that 1251 lacks become '?', a non-letter, so that they never
// glue two words together; a few have a 1251 look-alike that keeps the text
// as its writer meant it (the non-breaking hyphen is a hyphen, thin spaces are
// spaces); invisible marks (byte order mark, zero-width space) are dropped.
std::string DecodeUtf8(std::string bytes);  // the result takes the bytes' place

// True when the bytes hold multi-byte UTF-8 sequences and (almost) no
// malformed ones: then they are UTF-8 and no single-byte code page.
bool LooksLikeUtf8(std::string_view bytes);

}  // namespace kx
