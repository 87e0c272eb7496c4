// Conversion between the Windows Cyrillic code page (1251), in which the
// program keeps its text, and the DOS one (CP866), which the checker reads
// and writes. Narrow on purpose: only the 33+33 Russian letters, the middle
// dot and the numero sign change; every other byte is copied as it is.
#pragma once
#include <string>
#include <string_view>

std::string WinToDos(std::string_view s);
std::string DosToWin(std::string_view s);
