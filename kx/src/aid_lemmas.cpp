#include "aid_lemmas.h"

#include <algorithm>

#include "stemmer.h"
#include "Cp1251.h"

namespace kx {

using namespace text::literals;

namespace {

bool EndsWith(std::string_view word, std::string_view end) {
  return word.size() > end.size() && word.substr(word.size() - end.size()) == end;
}

bool EndsWithAny(std::string_view word, const std::vector<std::string>& ends) {
  return std::any_of(ends.begin(), ends.end(), [&](const std::string& e) { return EndsWith(word, e); });
}

void AddOnce(std::vector<std::string>& keys, std::string_view key) {
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.emplace_back(key);
}

WordClass ClassByEndingImpl(std::string_view lemma) {
  static const std::vector<std::string> Verb = {"ть"_1251, "ться"_1251, "ти"_1251, "тись"_1251, "чь"_1251, "чься"_1251};
  static const std::vector<std::string> Adjective = {"ый"_1251, "ий"_1251, "ой"_1251};
  if (EndsWithAny(lemma, Verb)) return WordClass::Verb;
  // Short words in -ой, -ий are mostly nouns («бой», «кий»).
  if (lemma.size() > 4 && EndsWithAny(lemma, Adjective)) return WordClass::Adjective;
  return WordClass::Other;
}

}  // namespace

std::vector<std::string> LemmaTexts(const Morphology& m, std::string_view folded) {
  std::vector<std::string> texts;
  for (const Lemma& l : m.Analyse(folded)) AddOnce(texts, m.LemmaText(l.id));
  return texts;
}

WordClass ClassByEnding(std::string_view lemma) { return ClassByEndingImpl(lemma); }

WordClass ClassOf(PartOfSpeech partOfSpeech) {
  switch (partOfSpeech) {
    case PartOfSpeech::Verb: return WordClass::Verb;
    case PartOfSpeech::Adjective: return WordClass::Adjective;
    default: return WordClass::Other;
  }
}

WordClass LemmaClass(const Morphology& m, std::string_view lemma) {
  for (const Lemma& l : m.Analyse(lemma))
    if (m.LemmaText(l.id) == lemma && l.partOfSpeech != PartOfSpeech::Unknown) return ClassOf(l.partOfSpeech);
  return ClassByEndingImpl(lemma);
}

WordClass FormClass(std::string_view form) {
  static const std::vector<std::string> Verb = {"ть"_1251,  "ться"_1251, "ти"_1251,  "л"_1251,    "ла"_1251,  "ло"_1251,
                                                "ли"_1251,  "лся"_1251,  "лась"_1251, "лось"_1251, "лись"_1251, "ешь"_1251,
                                                "ишь"_1251, "ете"_1251,  "ите"_1251, "ют"_1251,   "ят"_1251,  "ует"_1251};
  static const std::vector<std::string> Adjective = {
      "ый"_1251,  "ий"_1251,  "ой"_1251,  "ая"_1251, "яя"_1251, "ое"_1251, "ее"_1251, "ые"_1251, "ие"_1251,
      "ого"_1251, "его"_1251, "ому"_1251, "ему"_1251, "ым"_1251, "ых"_1251, "их"_1251, "ую"_1251, "юю"_1251};
  if (form.size() > 4 && EndsWithAny(form, Adjective)) return WordClass::Adjective;
  if (form.size() >= 3 && EndsWithAny(form, Verb)) return WordClass::Verb;
  return WordClass::Other;
}

}  // namespace kx
