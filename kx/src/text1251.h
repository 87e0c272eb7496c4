// The checker keeps all its text in Windows-1251 (see Cp1251.h); this brings
// the conversions at its edges into the checker's namespace.
#pragma once
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "Letters.h"

namespace kx {

using text::Cp1251ToUtf8;
using text::IsVowel;
using text::Utf8To1251;

// Shorthand for the program's Russian literals: Ru("Стр.") is the 1251 text.
inline std::string Ru(std::string_view utf8) { return Utf8To1251(utf8); }

}  // namespace kx
