#include "DosWin.h"

#include "Cp866.h"

namespace korvax {

std::string WinToDos(std::string_view s) { return text::Recode(s, text::Win1251To866); }
std::string DosToWin(std::string_view s) { return text::Recode(s, text::Cp866To1251); }

}  // namespace korvax
