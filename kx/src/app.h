// The checker from its command line to its report and exit code.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "morphology.h"
#include "options.h"
#include "report.h"

namespace kx {

// What the exit code says. The shell looks at none of them (and would take
// 614600 for a failed start, which we never return).
enum ExitCode : int {
  Checked = 0,           // the text was checked and the report written
  BadCommandLine = 1,    // no input file named: nothing could be checked
  InputUnreadable = 2,   // the input file is missing or cannot be read
  NothingToCheck = 3,    // empty, not a text, no words, or too large
  ReportNotWritten = 4,  // the report file could not be written
  InternalError = 5,     // the check failed (for instance out of memory)
};

// The largest input checked; beyond it the report says so.
constexpr std::size_t MaxInputBytes = 128u << 20;

struct Input {
  bool read = false;
  std::string bytes;
  std::string problem;  // 1251, when not read
};

Input ReadInput(const std::string& path);

// Asks the person at the console a yes-or-no question (1251); returns the answer.
using Asker = std::function<bool(const std::string& question, bool fallback)>;

struct Outcome {
  Report report;
  int exitCode = Checked;
  // -rg: one line per finding (1251), and what else the report would say.
  std::vector<std::string> editorLines;
  std::vector<std::string> notes;
};

// The whole check of an input already read. `ask` is empty when no one can
// answer; then every question takes its default, as with -a. The input is
// taken by value: its bytes are let go once decoded, to keep memory down.
// A dictionary that did not load is said so in the report, and the check
// goes on with stems alone.
Outcome CheckInput(const ParsedCommandLine& commandLine, Input input, const Asker& ask,
                   const Morphology& morphology = ShippedMorphology());

// The usage text, Russian, 1251.
std::string HelpText();

// main(): parses, reads, checks, writes the report in the chosen form.
int RunChecker(const std::vector<std::string>& args);

// Called as each stage of a check ends, with the stage's name ("read",
// "decode", "tokenise", ...), when set; the benchmark times the stages with
// it. Nothing in the check depends on it.
using StageEnded = void (*)(const char* stage);
void SetStageEnded(StageEnded callback);

}  // namespace kx
