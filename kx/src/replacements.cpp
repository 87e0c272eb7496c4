#include "replacements.h"

#include <algorithm>
#include <unordered_set>

#include "aid_lemmas.h"
#include "stemmer.h"
#include "Cp1251.h"

namespace kx {

using namespace text::literals;

namespace {

std::string Stem(std::string_view folded) {
  const std::size_t n = RussianStemLength(reinterpret_cast<const unsigned char*>(folded.data()), folded.size());
  return std::string(folded.substr(0, std::min(n, folded.size())));
}

std::string Folded(std::string_view word) {
  std::string out;
  FoldWord(word, out);
  return out;
}

}  // namespace

const Thesaurus& Replacements::Loaded() {
  if (!thesaurus_) {
    if (preloaded_) {
      thesaurus_ = std::move(preloaded_);
      preloaded_.reset();
    } else {
      thesaurus_ = Thesaurus::Load(path_);
    }
  }
  return *thesaurus_;
}

std::string Replacements::HeadwordOf(const Vocabulary& v, std::uint32_t form, std::uint32_t partnerForm) {
  const Thesaurus& t = Loaded();
  if (!t.Usable()) return {};
  static const Morphology none;
  const Morphology& m = v.morphology ? *v.morphology : none;
  const std::string_view folded = v.forms[form].text;
  const std::span<const Lemma> own = FormLemmas(v, form);
  std::vector<Lemma> lemmas(own.begin(), own.end());
  // Of a form's lemmas (пошла: пойти or пошлый), the one it shares with the
  // other word of its pair (пойдем) is meant; then the one it is the
  // dictionary form of (дело: дело, not деть); then one of the class its
  // ending shows.
  const std::span<const Lemma> partnerLemmas = FormLemmas(v, partnerForm);
  const WordClass wanted = FormClass(folded);
  const auto rank = [&](const Lemma& l) {
    const bool shared = std::any_of(partnerLemmas.begin(), partnerLemmas.end(),
                                    [&](const Lemma& p) { return p.family == l.family; });
    return (shared ? 0 : 4) + (m.LemmaText(l.id) == folded ? 0 : 2) + (ClassOf(l.partOfSpeech) == wanted ? 0 : 1);
  };
  std::stable_sort(lemmas.begin(), lemmas.end(), [&](const Lemma& a, const Lemma& b) { return rank(a) < rank(b); });
  // The pair is a repeat of the shared lemma: the others are not meant.
  if (!lemmas.empty() && rank(lemmas.front()) < 4)
    lemmas.erase(std::find_if(lemmas.begin(), lemmas.end(), [&](const Lemma& l) { return rank(l) >= 4; }), lemmas.end());
  for (const Lemma& l : lemmas) {
    // An irregular form (пошла) stands for the lemma of its family (пойти).
    for (const std::uint32_t id : {l.id, l.family}) {
      const std::string lemma(m.LemmaText(id));
      if (!t.Alternatives(lemma).empty()) return lemma;
    }
  }
  if (!lemmas.empty()) return {};  // the dictionary knows the word, and the thesaurus does not
  if (!t.Alternatives(folded).empty()) return std::string(folded);
  // No dictionary names the lemma: a headword of the same Snowball stem,
  // of the word class the form's ending shows, will do.
  const std::string stem = Stem(folded);
  if (stem.size() < 3) return {};
  std::string fallback;
  for (const std::string& head : t.HeadwordsWithPrefix(stem)) {
    if (Stem(head) != stem) continue;
    if (LemmaClass(m, head) == wanted) return head;
    if (fallback.empty()) fallback = head;
  }
  return wanted == WordClass::Other ? fallback : std::string();
}

const Replacements::Alternative& Replacements::Describe(const Morphology& m, std::string_view word) {
  const auto found = alternatives_.find(word);
  if (found != alternatives_.end()) return found->second;
  Alternative a;
  const std::string folded = Folded(word);
  bool first = true;
  for (std::size_t at = 0; at < folded.size();) {
    std::size_t end = folded.find_first_of(" -", at);
    if (end == std::string::npos) end = folded.size();
    const std::string_view part = std::string_view(folded).substr(at, end - at);
    at = end + 1;
    const std::vector<Lemma> lemmas = m.Analyse(part);
    if (first) {
      // A phrase is of its first word's class («брать в наем», a verb).
      a.wordClass = WordClass::Other;
      bool known = false;
      for (const Lemma& l : lemmas)
        if (!known && m.LemmaText(l.id) == part && l.partOfSpeech != PartOfSpeech::Unknown) {
          a.wordClass = ClassOf(l.partOfSpeech);
          known = true;
        }
      if (!known) a.wordClass = ClassByEnding(part);
      first = false;
    }
    // Short parts of a phrase («в», «на») repeat everywhere and say nothing.
    if (part.size() <= 3) continue;
    a.stems.push_back(Stem(part));
    for (const Lemma& l : lemmas) a.families.push_back(l.family);
  }
  return alternatives_.emplace(word, std::move(a)).first->second;
}

std::vector<std::string> Replacements::For(const Pair& pair, const std::vector<Word>& words, const Vocabulary& v,
                                           int context) {
  std::vector<std::string> out;
  static const Morphology none;
  const Morphology& m = v.morphology ? *v.morphology : none;
  const std::uint32_t formId = v.tokenForm[pair.second];
  const std::uint32_t partnerId = v.tokenForm[pair.first];
  const std::uint64_t key = (std::uint64_t{partnerId} << 32) | formId;
  auto head = headwords_.find(key);
  if (head == headwords_.end()) {
    Headword h;
    h.lemma = HeadwordOf(v, formId, partnerId);
    if (!h.lemma.empty()) {
      h.stem = Stem(h.lemma);
      h.wordClass = LemmaClass(m, h.lemma);
    }
    head = headwords_.emplace(key, std::move(h)).first;
  }
  const std::string& lemma = head->second.lemma;
  if (lemma.empty()) return out;
  // The roots standing near, by stem and by lemma: a replacement must not
  // make a repeat of its own.
  nearStems_.clear();
  nearFamilies_.clear();
  const std::size_t reach = static_cast<std::size_t>(std::max(context, 1));
  const std::size_t from = pair.first > reach ? pair.first - reach : 0;
  const std::size_t to = std::min<std::size_t>(words.size(), pair.second + reach + 1);
  for (std::size_t k = from; k < to; ++k) {
    const std::uint32_t f = v.tokenForm[k];
    nearStems_.push_back(std::string_view(v.forms[f].text).substr(0, v.forms[f].stemLength));
    for (const Lemma& l : FormLemmas(v, f)) nearFamilies_.push_back(l.family);
  }
  const std::string& lemmaStem = head->second.stem;
  const WordClass wanted = head->second.wordClass;
  const auto near = [&](const Alternative& a) {
    for (const std::string& stem : a.stems)
      if (stem == lemmaStem || std::find(nearStems_.begin(), nearStems_.end(), stem) != nearStems_.end()) return true;
    for (std::uint32_t family : a.families)
      if (std::find(nearFamilies_.begin(), nearFamilies_.end(), family) != nearFamilies_.end()) return true;
    return false;
  };
  for (const std::string_view word : Loaded().Alternatives(lemma)) {
    const Alternative& a = Describe(m, word);
    if (a.wordClass != wanted || near(a)) continue;
    out.emplace_back(word);
    if (out.size() == MaxReplacements) break;
  }
  return out;
}

}  // namespace kx
