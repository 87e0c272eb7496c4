// Lemmas as the writer's aids (pleonasms, replacements, the copywriter's
// figures) see them: one key per word that all its forms share.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The dictionary lemmas of a folded form (1251, lower case, ё as е), most
// likely first; empty when the dictionary does not know the form.
std::vector<std::string> DictionaryLemmas(std::string_view folded);

// The key under which forms of one word meet: the first dictionary lemma,
// else the Snowball stem of the form (prefixed, so that a stem never
// equals a lemma by chance).
std::string LemmaKey(std::string_view folded);

// The rough class of a lemma or a form by its ending, enough to keep an
// adjective's replacements adjectives and a verb's verbs.
enum class WordClass { Verb, Adjective, Other };
WordClass LemmaClass(std::string_view lemma);  // dictionary forms: -ть, -ый
WordClass FormClass(std::string_view form);    // any form: -ла, -ого

}  // namespace kx
