// The word lists shipped inside the checker (sources and licences in
// kx/data/README.md), in the checker's letters: 1251, lower case, ё as е.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// Russian word forms, most frequent first (one list of subtitles, CC BY-SA 4.0).
const std::vector<std::string>& FrequencyForms();

// Prepositions, conjunctions, particles, pronouns and the forms of «быть»:
// they repeat in every sentence and are never a tautology.
bool IsFunctionWord(std::string_view folded);

}  // namespace kx
