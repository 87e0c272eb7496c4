// The word lists shipped inside the checker (sources and licences in
// kx/data/README.md), in the checker's letters: 1251, lower case, ё as е.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The `n` most frequent Russian word forms, most frequent first (from a list
// counted on film subtitles, CC BY-SA 4.0); fewer when the list is shorter.
// Forms that differ only in ё and е count once.
std::vector<std::string> MostFrequentForms(int n);

// Prepositions, conjunctions, particles, pronouns and the forms of «быть»:
// they repeat in every sentence and are never a tautology.
bool IsFunctionWord(std::string_view folded);
// The same list, whole.
const std::vector<std::string>& FunctionWords();

// Words that sharpen a word said again («охмелел, вдруг охмелел»).
bool IsIntensifier(std::string_view folded);
// Numerals in words («двадцать», «тысячи», «несколько»).
bool IsNumeral(std::string_view folded);

// Set expressions built of one word twice («друг друга», «нога об ногу»): the
// earlier word's form and the beginning of the later word's.
struct SetPhrase {
  std::string first;
  std::string secondBegins;
};
const std::vector<SetPhrase>& SetPhrases();

}  // namespace kx
