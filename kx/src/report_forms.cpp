#include "report_forms.h"

#include <cstdlib>

#include "Cp1251.h"

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#define KX_ISATTY _isatty
#define KX_FILENO _fileno
#else
#include <unistd.h>
#define KX_ISATTY isatty
#define KX_FILENO fileno
#endif
#include <cstdio>

namespace kx {

namespace {

constexpr char Reset[] = "\x1b[0m";
constexpr char Green[] = "\x1b[32m";
constexpr char Red[] = "\x1b[1;31m";
constexpr char Magenta[] = "\x1b[1;35m";

std::string FindingLine(const std::string& line, const Report::FindingMarks& m, bool colour) {
  std::string out = colour ? Green + m.lines + Reset : m.lines;
  out += m.marker + ": ";
  std::size_t at = m.fragment;
  for (const auto& mark : m.marks) {
    out.append(line, at, mark[0] - at);
    if (colour) {
      out += m.pleonasm ? Magenta : Red;
      out.append(line, mark[0] + 1, mark[1] - mark[0] - 2);  // the word without its brackets
      out += Reset;
    } else {
      out.append(line, mark[0], mark[1] - mark[0]);
    }
    at = mark[1];
  }
  out.append(line, at, std::string::npos);
  return out;
}

}  // namespace

std::string TerminalReport(const Report& report, bool colour) {
  const std::vector<std::string>& lines = report.Lines();
  const std::vector<Report::Finding>& findings = report.Findings();
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (next < findings.size() && findings[next].line == i) {
      out += text::Cp1251ToUtf8(FindingLine(lines[i], findings[next].marks, colour));
      ++next;
    } else {
      out += text::Cp1251ToUtf8(lines[i]);
    }
    out += '\n';
  }
  return out;
}

bool StdoutIsTerminal() { return KX_ISATTY(KX_FILENO(stdout)) != 0; }

bool ColourWanted() {
  const char* no = std::getenv("NO_COLOR");
  return no == nullptr || *no == '\0';
}

bool EnableTerminalColour() {
#ifdef _WIN32
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(out, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) || SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
#else
  return true;
#endif
}

std::string LocationLine(std::string_view file, unsigned line, unsigned column, std::string_view message) {
  std::string out(file);
  out += ':' + std::to_string(line) + ':' + std::to_string(column) + ": ";
  out += message;
  return out;
}

}  // namespace kx
