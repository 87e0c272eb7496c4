// Conversion between the Windows Cyrillic code page (1251), in which the
// program keeps its text, and the DOS one (CP866), which the checker reads
// and writes: the narrow exchange of Cp866.h, every byte not of the 68
// characters copied as it is.
#pragma once
#include <string>
#include <string_view>

namespace korvax {

std::string WinToDos(std::string_view s);
std::string DosToWin(std::string_view s);

}  // namespace korvax
