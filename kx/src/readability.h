// How hard the text is to read: the counts, the averages they give, and the
// Russian adaptations of the usual indices.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "tokenizer.h"
#include "vocabulary.h"

namespace kx {

struct Readability {
  std::uint32_t sentences = 0, words = 0, syllables = 0, letters = 0;
  std::uint32_t longWords = 0;  // four syllables or more
  double wordsPerSentence = 0, syllablesPerWord = 0, lettersPerWord = 0, longShare = 0;  // share 0..1
  double flesch = 0;            // reading ease, 0..100 and beyond, higher is easier
  double fleschKincaid = 0, colemanLiau = 0, smog = 0, ari = 0;  // school grades
  double meanGrade = 0;
  std::string verdict;          // one line, Russian, 1251
};

// Syllables of a word: its vowels, in either case, Latin ones too.
std::uint32_t Syllables(std::string_view word);

// Counted once per distinct form (the folded form has the same vowels and
// letters as each of its occurrences), then weighted by its count.
Readability MeasureReadability(const TokenizedText& tokens, const Vocabulary& vocabulary);

}  // namespace kx
