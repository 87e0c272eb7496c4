// Fuzzes the whole check: the first line of a unit is the command line after
// the input's name (split at spaces, as the shell's boxes may hold them), the
// rest is the input file's bytes. Beyond the sanitizers' findings, it stops
// on any report the shell could misread.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "DosWin.h"
#include "app.h"

using korvax::DosToWin;
using korvax::WinToDos;

namespace {

std::vector<std::string> Arguments(std::string_view line) {
  std::vector<std::string> args = {"KX32_Rep.doc"};
  std::size_t pos = 0;
  while (pos <= line.size()) {
    std::size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    args.emplace_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return args;
}

bool Safe(std::string_view line1251) {
  for (char ch : line1251) {
    const auto c = static_cast<unsigned char>(ch);
    const bool table = c >= 0xC0 || c == 0xA8 || c == 0xB8 || c == 0xB7 || c == 0xB9;
    if (!table && (c < 0x20 || c >= 0x7F)) return false;
  }
  return true;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view unit(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = unit.find('\n');
  if (newline == std::string_view::npos || newline > 256) return 0;
  kx::Input input;
  input.read = true;
  input.bytes = std::string(unit.substr(newline + 1));
  const kx::Outcome outcome = kx::CheckInput(kx::ParseCommandLine(Arguments(unit.substr(0, newline))), input, {});

  const kx::Report::LineList lines = outcome.report.Lines();
  Require(lines.size() > 4);
  Require(outcome.exitCode >= kx::Checked && outcome.exitCode <= kx::InternalError);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Require(Safe(lines[i]));
    Require(DosToWin(WinToDos(lines[i])) == lines[i]);
    const bool detail = lines[i].find(" dist = ") != std::string::npos;
    // A detail line only in the body, right after its summary line.
    Require(!detail || (i > 4 && lines[i - 1].find(" dist = ") == std::string::npos));
  }
  return 0;
}
