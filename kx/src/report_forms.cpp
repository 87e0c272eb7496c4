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

std::string FindingLine(std::string_view line, const Report::Finding& f, bool colour) {
  const std::string_view lines = line.substr(f.linesBegin, f.linesEnd - f.linesBegin);
  std::string out = colour ? Green + std::string(lines) + Reset : std::string(lines);
  out += line.substr(f.linesEnd, f.fragment - f.linesEnd);  // the marker and ": "
  std::size_t at = f.fragment;
  for (const auto& mark : f.marks) {
    out += line.substr(at, mark[0] - at);
    if (colour) {
      out += f.pleonasm ? Magenta : Red;
      out += line.substr(mark[0] + 1, mark[1] - mark[0] - 2);  // the word without its brackets
      out += Reset;
    } else {
      out += line.substr(mark[0], mark[1] - mark[0]);
    }
    at = mark[1];
  }
  out += line.substr(at);
  return out;
}

}  // namespace

std::string TerminalReport(const Report& report, bool colour) {
  const Report::LineList lines = report.Lines();
  const std::vector<Report::Finding>& findings = report.Findings();
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (next < findings.size() && findings[next].line == i) {
      out += text::Cp1251ToUtf8(FindingLine(lines[i], findings[next], colour));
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
