#include "aid_lemmas.h"

#include <algorithm>

#include "stemmer.h"
#include "text1251.h"

namespace kx {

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
  static const std::vector<std::string> Verb = {Ru("ть"), Ru("ться"), Ru("ти"), Ru("тись"), Ru("чь"), Ru("чься")};
  static const std::vector<std::string> Adjective = {Ru("ый"), Ru("ий"), Ru("ой")};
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
  static const std::vector<std::string> Verb = {Ru("ть"),  Ru("ться"), Ru("ти"),  Ru("л"),    Ru("ла"),  Ru("ло"),
                                                Ru("ли"),  Ru("лся"),  Ru("лась"), Ru("лось"), Ru("лись"), Ru("ешь"),
                                                Ru("ишь"), Ru("ете"),  Ru("ите"), Ru("ют"),   Ru("ят"),  Ru("ует")};
  static const std::vector<std::string> Adjective = {
      Ru("ый"),  Ru("ий"),  Ru("ой"),  Ru("ая"), Ru("яя"), Ru("ое"), Ru("ее"), Ru("ые"), Ru("ие"),
      Ru("ого"), Ru("его"), Ru("ому"), Ru("ему"), Ru("ым"), Ru("ых"), Ru("их"), Ru("ую"), Ru("юю")};
  if (form.size() > 4 && EndsWithAny(form, Adjective)) return WordClass::Adjective;
  if (form.size() >= 3 && EndsWithAny(form, Verb)) return WordClass::Verb;
  return WordClass::Other;
}

}  // namespace kx
