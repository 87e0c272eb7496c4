// The distinct word forms of a text, each folded, stemmed and classed once:
// a novel has some 300,000 words but only about 40,000 forms.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "morphology.h"
#include "tokenizer.h"

namespace kx {

struct Form {
  std::string text;            // folded: lower case, ё as е
  std::uint32_t stem = 0;      // id of its stem; equal ids, equal stems
  std::uint32_t stemLength = 0;
  std::uint32_t count = 0;     // occurrences in the text
  std::uint32_t head = 0;      // its first three bytes: a quick test before comparing roots
  bool cyrillic = false;
  bool functionWord = false;   // never a tautology
  bool frequent = false;       // among the -c most frequent forms
  // From the dictionary (morphology.h), for Cyrillic forms: the lemmas are
  // Vocabulary::lemmas[lemmaBegin, lemmaBegin + lemmaCount), none for a
  // form it does not know; `families` are their distinct families (the
  // first MaxFamilies), as forms are matched.
  static constexpr std::size_t MaxFamilies = 4;
  std::uint32_t lemmaBegin = 0;
  std::uint8_t lemmaCount = 0;
  std::uint8_t familyCount = 0;
  std::array<std::uint32_t, MaxFamilies> families{};
  bool suppletive = false;     // a family joins it to a lemma of another stem (люди -> человек)
  bool commonWord = false;     // the dictionary knows it, only as a lower-case word: no name
  bool verb = false;           // one of its lemmas is a verb
  bool participle = false;     // one of its lemmas is a participle (the dictionary lists them apart)
};

struct Vocabulary {
  std::vector<Form> forms;
  std::vector<std::uint32_t> tokenForm;  // the form of each word of the text
  std::uint32_t stemCount = 0;
  std::vector<Lemma> lemmas;             // of all forms; see Form::lemmaBegin
  const Morphology* morphology = nullptr;  // the one the lemmas come from (for their texts)
};

// The lemmas of form `id`: their texts are v.morphology->LemmaText(lemma.id).
inline std::span<const Lemma> FormLemmas(const Vocabulary& v, std::uint32_t id) {
  const Form& f = v.forms[id];
  return std::span<const Lemma>(v.lemmas.data() + f.lemmaBegin, f.lemmaCount);
}

// `frequent`: how many of the shipped list's most frequent forms to mark;
// `morphology` gives the lemmas (an empty one leaves the forms to their stems).
Vocabulary BuildVocabulary(std::string_view text, const std::vector<Word>& words, int frequent,
                           const Morphology& morphology = ShippedMorphology());

}  // namespace kx
