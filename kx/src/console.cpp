#include "console.h"

#include <cstdio>
#include <iostream>

#include "Cp866.h"
#include "Cp1251.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kx {

using namespace text::literals;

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
  return text::Cp1251ToUtf8(text);
#endif
}

bool AskYesNo(const std::string& question, bool fallback) {
  std::fputs(ForConsole(question + (fallback ? " [Д/н] "_1251 : " [д/Н] "_1251)).c_str(), stderr);
  std::fflush(stderr);
  std::string answer;
  if (!std::getline(std::cin, answer)) return fallback;
  // The first letter decides: Д, д, Y, y for yes; Н, н, N, n for no, in
  // CP866, 1251 or UTF-8, whatever the console sends.
  const auto startsWith = [&answer](const char* letter1251) {
    for (const std::string& letter : {text::Recode(letter1251, text::Win1251To866), std::string(letter1251),
                                      text::Cp1251ToUtf8(letter1251)})
      if (answer.compare(0, letter.size(), letter) == 0) return true;
    return false;
  };
  for (const char* yes : {"y", "Y", "д"_1251, "Д"_1251})
    if (startsWith(yes)) return true;
  for (const char* no : {"n", "N", "н"_1251, "Н"_1251})
    if (startsWith(no)) return false;
  return fallback;
}

}  // namespace kx
