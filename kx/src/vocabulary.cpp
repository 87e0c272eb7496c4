#include "vocabulary.h"

#include <algorithm>

#include "form_table.h"
#include "string_table.h"
#include "stemmer.h"
#include "Cp1251.h"
#include "Letters.h"
#include "word_lists.h"

namespace kx {

using namespace text::literals;

namespace {

// Stems to dense ids; they come folded already.
using Interner = StringTable<PlainKeys>;

// A particle glued on with a hyphen («видел-с», «кто-то», «скажи-ка») does
// not change the word: this is the part before it.
std::string_view WithoutParticle(std::string_view word) {
  static const std::string Particles[] = {"то"_1251, "либо"_1251, "нибудь"_1251, "таки"_1251, "ка"_1251, "с"_1251, "де"_1251};
  const std::size_t hyphen = word.rfind('-');
  if (hyphen != std::string_view::npos && hyphen > 0)
    for (const std::string& particle : Particles)
      if (word.substr(hyphen + 1) == particle) return word.substr(0, hyphen);
  return word;
}

// «ха-ха-ха», «так-так», «хе-хе»: one part said over and over.
bool Reduplicated(std::string_view word) {
  const std::size_t hyphen = word.find('-');
  if (hyphen == std::string_view::npos || hyphen == 0) return false;
  const std::string_view part = word.substr(0, hyphen + 1);
  std::size_t at = hyphen + 1;
  while (word.compare(at, part.size(), part) == 0) at += part.size();
  return word.substr(at) == part.substr(0, hyphen);
}

// A form with a hyphen is a function word when its base is one («кто-то»,
// «такие-то») or when it repeats one part («ха-ха-ха»).
bool HyphenatedFunctionWord(std::string_view word) {
  if (word.find('-') == std::string_view::npos) return false;
  const std::string_view base = WithoutParticle(word);
  return Reduplicated(word) || (base.size() < word.size() && IsFunctionWord(base));
}

std::size_t StemLength(const Form& f) {
  const std::string_view word = WithoutParticle(f.text);
  if (!f.cyrillic) return word.size();
  const std::size_t stem = RussianStemLength(reinterpret_cast<const unsigned char*>(word.data()), word.size());
  return std::min(stem, word.size());
}

// An adjective's lemma with a participle's suffix: делающий, сделавший,
// выбранный, забытый, любимый.
bool ParticipleLemma(std::string_view lemma) {
  static const std::string Suffixes[] = {"щий"_1251, "вший"_1251, "ший"_1251, "нный"_1251, "тый"_1251, "мый"_1251};
  for (const std::string& s : Suffixes)
    if (lemma.size() > s.size() + 2 && lemma.compare(lemma.size() - s.size(), s.size(), s) == 0) return true;
  return false;
}

// The form's lemmas into v.lemmas, their families into the form.
void AddLemmas(Vocabulary& v, Form& f, const Morphology& morphology) {
  if (!f.cyrillic) return;
  Lemma found[Morphology::MaxLemmas];
  const std::size_t n = morphology.Analyse(WithoutParticle(f.text), found);
  f.lemmaBegin = static_cast<std::uint32_t>(v.lemmas.size());
  f.lemmaCount = static_cast<std::uint8_t>(n);
  bool proper = false;
  for (std::size_t k = 0; k < n; ++k) {
    v.lemmas.push_back(found[k]);
    proper = proper || found[k].proper;
    const bool listed = found[k].family != found[k].id;
    f.suppletive = f.suppletive || listed;
    // A bare entry may be a form of a lemma the dictionary does not name
    // («сожму»): such a form is matched by its stem, as an unknown one.
    if (found[k].bare) continue;
    f.verb = f.verb || found[k].partOfSpeech == PartOfSpeech::Verb;
    f.participle = f.participle || (found[k].partOfSpeech == PartOfSpeech::Adjective &&
                                    ParticipleLemma(morphology.LemmaText(found[k].id)));
    const auto end = f.families.begin() + f.familyCount;
    if (f.familyCount < Form::MaxFamilies && std::find(f.families.begin(), end, found[k].family) == end)
      f.families[f.familyCount++] = found[k].family;
  }
  f.commonWord = n > 0 && !proper;
}

}  // namespace

Vocabulary BuildVocabulary(std::string_view text, const std::vector<Word>& words, int frequent,
                           const Morphology& morphology) {
  Vocabulary v;
  v.morphology = &morphology;
  // Each word is folded as it comes ("Дом", "дом" and "ДОМ" are one form)
  // and looked up once; its count goes into a dense array, not into the
  // form's record, which the loop would otherwise fetch for every word.
  FormTable forms(512);
  Interner stems(512);
  std::vector<std::uint32_t> counts;
  v.tokenForm.reserve(words.size());
  v.forms.reserve(words.size() / 6 + 16);  // a novel has about one new form in seven words
  FormTable::Key key;
  for (const Word& w : words) {
    key.Fold(text.substr(w.begin, w.length));
    const std::uint32_t id = forms.Intern(key);
    if (id == v.forms.size()) {
      Form f;
      f.text = key.Text();
      f.cyrillic = w.cyrillic;
      v.forms.push_back(std::move(f));
      counts.push_back(0);
    }
    ++counts[id];
    v.tokenForm.push_back(id);
  }
  for (std::size_t id = 0; id < v.forms.size(); ++id) v.forms[id].count = counts[id];
  for (Form& f : v.forms) {
    f.stemLength = static_cast<std::uint32_t>(StemLength(f));
    f.stem = stems.Intern(std::string_view(f.text).substr(0, f.stemLength));
    f.functionWord = HyphenatedFunctionWord(f.text);
    AddLemmas(v, f, morphology);
    for (std::size_t k = 0; k < 3 && k < f.text.size(); ++k) f.head |= static_cast<std::uint32_t>(static_cast<unsigned char>(f.text[k])) << (8 * k);
  }
  // A few hundred lookups in the text's forms rather than one search of the
  // lists for each of its tens of thousands of forms.
  for (const std::string& form : FunctionWords()) {
    key.Assign(form);
    if (const std::uint32_t id = forms.Find(key); id != FormTable::NotFound) v.forms[id].functionWord = true;
  }
  for (const std::string& form : MostFrequentForms(frequent)) {
    key.Assign(form);
    if (const std::uint32_t id = forms.Find(key); id != FormTable::NotFound) v.forms[id].frequent = true;
  }
  v.stemCount = stems.Size();
  return v;
}

}  // namespace kx
