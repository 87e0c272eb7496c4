// Runs the checker on a small text held in the test, as the shell would hand
// it over: converted to CP866 with the shell's narrow conversion.
#pragma once
#include <string>
#include <vector>

#include "DosWin.h"
#include "app.h"
#include "Cp1251.h"

using korvax::WinToDos;

namespace kx_test {

// `utf8` is the text as a user typed it; `args` the switches after the file name.
inline kx::Outcome CheckText(const std::string& utf8, std::vector<std::string> args = {"-a"}) {
  args.insert(args.begin(), "KX32_Rep.doc");
  kx::Input input;
  input.read = true;
  input.bytes = WinToDos(text::Utf8To1251(utf8)) + "\r\n";
  return kx::CheckInput(kx::ParseCommandLine(args), input, {});
}

// The body lines of the report, in UTF-8 for readable assertions.
inline std::vector<std::string> Body(const kx::Outcome& outcome) {
  std::vector<std::string> lines;
  const auto& all = outcome.report.Lines();
  for (std::size_t i = 4; i < all.size(); ++i) lines.push_back(text::Cp1251ToUtf8(all[i]));
  return lines;
}

// The detail lines only ("   a/b dist = ..."), in UTF-8.
inline std::vector<std::string> Details(const kx::Outcome& outcome) {
  std::vector<std::string> lines;
  for (const std::string& line : Body(outcome))
    if (line.find(" dist = ") != std::string::npos) lines.push_back(line);
  return lines;
}

// "a/b" of each detail line: the two words of each reported pair.
inline std::vector<std::string> PairWords(const kx::Outcome& outcome) {
  std::vector<std::string> words;
  for (const std::string& line : Details(outcome)) {
    const std::size_t begin = line.find_first_not_of(' ');
    words.push_back(line.substr(begin, line.find(" dist = ") - begin));
  }
  return words;
}

}  // namespace kx_test
