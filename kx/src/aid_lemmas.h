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

// The dictionary lemmas of a word (their texts, 1251, folded), most likely
// first; empty when the dictionary does not know it.
std::vector<std::string> LemmaTexts(const Morphology& m, std::string_view folded);

// The rough class of a lemma, enough to keep an adjective's replacements
// adjectives and a verb's verbs: from the dictionary where it knows the word,
// else from the ending (-ть a verb, -ый an adjective).
enum class WordClass { Verb, Adjective, Other };
WordClass LemmaClass(const Morphology& m, std::string_view lemma);
// The class by the ending alone (-ть a verb, -ый an adjective).
WordClass ClassByEnding(std::string_view lemma);
// The class of the dictionary's part of speech; Other for Unknown.
WordClass ClassOf(PartOfSpeech partOfSpeech);
// The same for any form by its ending alone (-ла a verb, -ого an adjective).
WordClass FormClass(std::string_view form);

}  // namespace kx
