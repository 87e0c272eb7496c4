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

}  // namespace kx
