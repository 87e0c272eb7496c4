// Pieces of the text as the report shows them.
#pragma once
#include <string>
#include <string_view>

#include "pairs.h"
#include "tokenizer.h"

namespace kx {

// The shell turns back into 1251 only ASCII and the 68 letters and signs of
// its table, so the report holds nothing else: quotes, dashes and ellipses
// become ASCII, line breaks and tabs spaces, anything else '?'.
std::string ReportSafe(std::string_view text1251);
// True when ReportSafe would change nothing.
bool IsReportSafe(std::string_view text1251);

// A summary line must never look like a detail line to the shell, whatever
// the text quoted in it says: " dist = " loses its label form.
std::string WithoutDetailLabel(std::string text);

// A short piece of the text around both words of the pair, each marked with
// [ ], runs of spaces and line breaks made one space, long gaps elided:
// "...он [сказал], что [скажет]...". Square brackets of the text itself show
// as round ones, so that only the marks are square. Report-safe.
std::string PairFragment(std::string_view text, const std::vector<Word>& words, const Pair& pair);

// The same, with where each marked word stands in it, brackets included:
// the terminal report colours them instead.
struct MarkedFragment {
  std::string text;
  struct Span { std::size_t begin = 0, end = 0; } marks[2];
};
MarkedFragment PairFragmentMarked(std::string_view text, const std::vector<Word>& words, const Pair& pair);

}  // namespace kx
