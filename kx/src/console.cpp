#include "console.h"

#include <cstdio>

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
  if (console == nullptr || !GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) return false;
  // user32 only now, for the one call: a check that asks nothing (the
  // shell's -a) starts without loading it, which under Wine costs more than
  // checking a short text.
  using IsVisible = BOOL(WINAPI*)(HWND);
  const HMODULE user32 = LoadLibraryW(L"user32.dll");
  const auto visible = user32 ? reinterpret_cast<IsVisible>(
                                    reinterpret_cast<void*>(GetProcAddress(user32, "IsWindowVisible")))
                              : nullptr;
  return visible && visible(console);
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
  // A line of standard input; nothing at its end is no answer.
  std::string answer;
  int c;
  while ((c = std::getc(stdin)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
  if (c == EOF && answer.empty()) return fallback;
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
