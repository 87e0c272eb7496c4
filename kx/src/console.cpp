#include "console.h"

#include <cstdio>

#include "DosWin.h"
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
  return WinToDos(text);
#else
  return Cp1251ToUtf8(text);
#endif
}

bool AskYesNo(const std::string& question, bool fallback) {
  std::fputs(ForConsole(question + (fallback ? Ru(" [Д/н] ") : Ru(" [д/Н] "))).c_str(), stderr);
  std::fflush(stderr);
  // A line of standard input; nothing at its end is no answer.
  std::string answer;
  int c;
  while ((c = std::getc(stdin)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
  if (c == EOF && answer.empty()) return fallback;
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
