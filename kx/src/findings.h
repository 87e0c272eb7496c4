// The findings of a check as the report lists them: the pairs of alike
// words and the pleonasms, in text order, each a summary line and a detail
// line; and the same as lines for an editor (-rg).
#pragma once
#include <cstdint>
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

  // The replacements of each pair in turn (1251), kept as the report shows
  // them, "a, b, c", one after another in a single buffer: a large text
  // has tens of thousands of pairs, and a vector of strings for each would
  // weigh more than the words themselves.
  void AddReplacements(const std::vector<std::string>& words);
  // Those of pair `k`: "" when it has none, or none were looked for.
  std::string_view ReplacementsOf(std::size_t k) const;

  // The form of each word the findings name, taken from the vocabulary by
  // KeepForms, so that the vocabulary's form of every word of the text can
  // be let go before the report's lines are made: for each pair its two
  // words, then for each pleonasm its two and the redundant one.
  std::vector<std::uint32_t> forms;
  void KeepForms(const Vocabulary& v);

 private:
  std::string replacementText_;
  std::vector<std::uint32_t> replacementEnds_;
};

// Adds the summary and detail lines of every finding to the report (the
// words' forms from `findings.forms` once KeepForms has filled it, else
// from `v`), the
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
