// Lemmas as the writer's aids (pleonasms, replacements, the copywriter's
// figures) use them, on top of the dictionary of morphology.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "morphology.h"
#include "vocabulary.h"

namespace kx {

// The keys under which forms of one word meet: the texts of the families of
// its dictionary lemmas (люди and человек meet), or, for a word the
// dictionary does not know, its Snowball stem, marked so that a stem never
// equals a lemma by chance. A form with two lemmas (стали) has two keys.
std::vector<std::string> FormKeys(const Vocabulary& v, std::uint32_t form);
std::vector<std::string> WordKeys(const Morphology& m, std::string_view folded);

// The dictionary lemmas of a word (their texts, 1251, folded), most likely
// first; empty when the dictionary does not know it.
std::vector<std::string> LemmaTexts(const Morphology& m, std::string_view folded);

// The rough class of a lemma, enough to keep an adjective's replacements
// adjectives and a verb's verbs: from the dictionary where it knows the word,
// else from the ending (-ть a verb, -ый an adjective).
enum class WordClass { Verb, Adjective, Other };
WordClass LemmaClass(const Morphology& m, std::string_view lemma);
// The same for any form by its ending alone (-ла a verb, -ого an adjective).
WordClass FormClass(std::string_view form);

}  // namespace kx
