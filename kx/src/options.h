// The checker's command line: `kx INPUT [switches]`, switches in any order.
#pragma once
#include <string>
#include <vector>

#include "KxContract.h"
#include "decode.h"

namespace kx {

// -rn the shell's file, -ru UTF-8 on standard output, -rg one line per
// finding for an editor ("FILE:LINE:COLUMN: ...").
enum class ReportForm { File866, TerminalUtf8, Editor };

struct Options {
  std::string input;          // the input file, as given
  bool inputGiven = false;
  int context = contract::DefaultContext;      // -l: the widest distance of a pair, in words
  int threshold = contract::DefaultThreshold;  // -s: the least badness reported
  int frequent = contract::DefaultFrequent;    // -c: how many of the most frequent forms are left out
  bool automatic = false;     // -a: never ask
  bool names = false;         // -p: check words taken for names too
  bool dictionary = false;    // -d: add the text's dictionary
  ReportForm form = ReportForm::File866;  // -r
  InputEncoding encoding = InputEncoding::Auto;  // -e
  bool help = false;          // --help, -h, -?
  // The thesaurus for replacements: no switch sets it; the program looks
  // beside itself (empty: no file, replacements off).
  std::string thesaurus;
};

// The limits of the three numbers, and the defaults used for a bad value.
constexpr int MinContext = 1, MaxContext = 1000, DefaultContext = contract::DefaultContext;
constexpr int MinThreshold = 0, MaxThreshold = 1000, DefaultThreshold = contract::DefaultThreshold;
constexpr int MinFrequent = 0, MaxFrequent = 50000, DefaultFrequent = contract::DefaultFrequent;

struct ParsedCommandLine {
  Options options;
  // Russian lines (1251) for the report: what was wrong and what was done.
  std::vector<std::string> messages;
  // The check cannot run (no input named); the report says why.
  bool fatal = false;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The switches as understood, in the shell's form: "-l9 -s600 -c50 -a -rn".
std::string SwitchesText(const Options& options);

}  // namespace kx
