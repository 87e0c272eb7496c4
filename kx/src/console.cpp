#include "console.h"

#include <cstdio>
#include <iostream>

#include "Cp866.h"
#include "text1251.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kx {

bool PersonAtConsole() {
#ifdef _WIN32
  HWND console = GetConsoleWindow();
  DWORD mode = 0;
  return console != nullptr && IsWindowVisible(console) && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
#else
  return isatty(0) && (isatty(1) || isatty(2));
#endif
}

std::string ForConsole(const std::string& text) {
#ifdef _WIN32
  return text::Recode(text, text::Win1251To866);
#else
  return Cp1251ToUtf8(text);
#endif
}

bool AskYesNo(const std::string& question, bool fallback) {
  std::fputs(ForConsole(question + (fallback ? Ru(" [Д/н] ") : Ru(" [д/Н] "))).c_str(), stderr);
  std::fflush(stderr);
  std::string answer;
  if (!std::getline(std::cin, answer)) return fallback;
  // The first letter decides: Д, д, Y, y for yes; Н, н, N, n for no, in
  // CP866, 1251 or UTF-8, whatever the console sends.
  const std::string yes[] = {"y", "Y", "\xA4", "\x84", "\xE4", "\xC4", "\xD0\xB4", "\xD0\x94"};
  const std::string no[] = {"n", "N", "\xAD", "\x8D", "\xED", "\xCD", "\xD0\xBD", "\xD0\x9D"};
  for (const std::string& y : yes)
    if (answer.compare(0, y.size(), y) == 0) return true;
  for (const std::string& n : no)
    if (answer.compare(0, n.size(), n) == 0) return false;
  return fallback;
}

}  // namespace kx
