// The findings of a check as the report lists them: the pairs of alike
// words and the pleonasms, in text order, each a summary line and a detail
// line; and the same as lines for an editor (-rg).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pairs.h"
#include "pleonasms.h"
#include "replacements.h"
#include "report.h"
#include "tokenizer.h"
#include "vocabulary.h"

namespace kx {

struct Findings {
  std::vector<Pair> pairs;
  std::vector<Pleonasm> pleonasms;
  std::vector<std::vector<std::string>> replacements;  // for each pair, 1251
};

// Adds the summary and detail lines of every finding to the report, the
// replacements at the end of each pair's detail line, and once, after them,
// why there are no replacements when the thesaurus is missing or damaged.
// With nothing found, one line that says so.
void AddFindings(Report& report, std::string_view text, const TokenizedText& tokens, const Vocabulary& v,
                 const Findings& findings, const std::string& thesaurusProblem);

// "FILE:LINE:COLUMN: повтор «слово» (...)" for each finding, in text order
// (1251): a pair at its later word, a pleonasm at its first.
std::vector<std::string> EditorLines(std::string_view file, std::string_view text, const TokenizedText& tokens,
                                     const Findings& findings);

}  // namespace kx
