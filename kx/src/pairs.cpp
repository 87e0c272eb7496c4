#include "pairs.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "intent.h"
#include "similarity.h"
#include "Cp1251.h"
#include "word_lists.h"

namespace kx {

using namespace text::literals;

namespace {

bool RomanNumeral(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return std::string_view("IVXLCDM").find(c) != std::string_view::npos; });
}

// Set expressions built of one word twice (the shipped list: «друг друга»,
// «в конце концов», «нога об ногу»), at most two words apart.
bool FixedPair(const Form& a, const Form& b, int distance) {
  if (distance > 2) return false;
  for (const SetPhrase& p : SetPhrases())
    if (a.text == p.first && b.text.compare(0, p.secondBegins.size(), p.secondBegins) == 0) return true;
  return false;
}

// The same form twice with only a comma or a dash between is a repeat for
// emphasis («долго, долго», «шел-шел»), and so is «чаще и чаще»; with a bare
// space between, it is more likely a slip and stays reported.
bool EmphasisGap(std::string_view between) {
  bool mark = false;
  for (char ch : between) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ',' || c == '-' || c == 0x96 || c == 0x97) mark = true;
    else if (c != ' ' && c != 0xA0 && c != '\t') return false;
  }
  return mark;
}

bool Emphasis(std::string_view text, const std::vector<Word>& words, std::size_t i, std::size_t j) {
  static const std::string And = "и"_1251;
  const std::size_t gapBegin = words[i].begin + words[i].length;
  if (j == i + 1) return EmphasisGap(text.substr(gapBegin, words[j].begin - gapBegin));
  if (j != i + 2) return false;
  const Word& middle = words[i + 1];
  return text.substr(middle.begin, middle.length) == And;
}

// A turn of the dialogue between the words: a dash after the end of a
// sentence («- Нет, не нарочно. - Нет, нарочно!») or at the start of a line.
// The second speaker echoing the first is no slip of the writer's.
bool DialogueTurn(std::string_view between) {
  bool sentenceEnded = false, lineStart = false;
  for (char ch : between) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '-' || c == 0x96 || c == 0x97) {
      if (sentenceEnded || lineStart) return true;
    } else if (c == '.' || c == '!' || c == '?' || c == 0x85) {
      sentenceEnded = true;
    } else if (c == '\n') {
      lineStart = true;
    } else if (c != ' ' && c != 0xA0 && c != '\t' && c != '\r' && c != '"' && c != 0xBB && c != 0x94 && c != 0x93) {
      sentenceEnded = lineStart = false;
    }
  }
  return false;
}

// «Надо» before «мной», «всем» is the preposition «над» («надо мной смеются»),
// not «надо» (it is needed), and is checked no more than «над».
bool PrepositionNado(const Form& word, const Form& next) {
  static const std::string Nado = "надо"_1251;
  static const std::string Objects[] = {"мной"_1251, "мною"_1251, "всем"_1251, "всеми"_1251, "всей"_1251, "всею"_1251, "нами"_1251};
  return word.text == Nado && std::find(std::begin(Objects), std::end(Objects), next.text) != std::end(Objects);
}

}  // namespace

std::vector<bool> CheckedWords(std::string_view text, const std::vector<Word>& words, const Vocabulary& v,
                               const std::vector<bool>& names) {
  std::vector<bool> checked(words.size(), false);
  // In a Russian text the Latin words are names: of programs, packages,
  // commands, terms ("aptitude", "emacs", "SF-ADJUSTMENT"), or quotations in
  // another language. They go with the names, checked only with -p.
  const std::size_t russian = static_cast<std::size_t>(
      std::count_if(words.begin(), words.end(), [](const Word& w) { return w.cyrillic; }));
  const bool latinAreNames = !names.empty() && 2 * russian >= words.size();
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Form& f = v.forms[v.tokenForm[i]];
    if (f.functionWord || f.frequent || f.text.size() < 2) continue;
    // Short foreign words are mostly their language's articles and
    // pronouns («der», «the», «les»): no tautology of a Russian text.
    if (!f.cyrillic && (f.text.size() <= ShortWordLength || latinAreNames)) continue;
    if (!names.empty() && names[i]) continue;
    if (!f.cyrillic && RomanNumeral(text.substr(words[i].begin, words[i].length))) continue;
    if (i + 1 < words.size() && PrepositionNado(f, v.forms[v.tokenForm[i + 1]])) continue;
    checked[i] = true;
  }
  return checked;
}

std::vector<Pair> FindPairs(std::string_view text, const TokenizedText& tokens, const Vocabulary& v,
                            const std::vector<bool>& checked, const PairSettings& settings) {
  const std::vector<Word>& words = tokens.words;
  // The inner loop runs context times per word. It reads a ring of compact
  // records of the last words, each made once from its form, and branches
  // only on a likely pair: most neighbours share neither form, stem nor first
  // letters. A word left out has a record that is like no other.
  constexpr std::uint32_t Unchecked = 0xFFFFFFFFu;
  // rootless: short, or not Cyrillic; families: a bit for each lemma family.
  struct Quick {
    std::uint32_t form, stem, head, families;
    bool rootless;
  };
  std::vector<Quick> quick(v.forms.size());
  for (std::size_t f = 0; f < v.forms.size(); ++f) {
    const Form& form = v.forms[f];
    std::uint32_t families = 0;
    for (std::size_t k = 0; k < form.familyCount; ++k) families |= 1u << (form.families[k] & 31);
    quick[f] = {static_cast<std::uint32_t>(f), form.stem, form.head, families,
                !form.cyrillic || form.text.size() <= ShortWordLength};
  }
  const auto record = [&](std::size_t i) {
    return checked[i] ? quick[v.tokenForm[i]] : Quick{Unchecked, Unchecked, 0, 0, true};
  };

  const RepeatContext surroundings(text, tokens, v);
  std::vector<Pair> pairs;
  const std::size_t context = static_cast<std::size_t>(std::max(settings.context, 1));
  const std::size_t ring = context + 1;  // the later word and the context before it
  std::vector<Quick> recent(ring);
  if (!words.empty()) recent[0] = record(0);
  std::size_t blockStart = 0;  // the first word of the later word's block: no pair reaches past it
  for (std::size_t j = 1, at = 1; j < words.size(); ++j, at = at + 1 == ring ? 0 : at + 1) {
    if (tokens.StartsBlock(j)) blockStart = j;
    const Quick qj = recent[at] = record(j);
    const std::uint32_t fj = qj.form;
    if (fj == Unchecked) continue;
    Pair best;
    const std::size_t from = std::max(j > context ? j - context : 0, blockStart);
    for (std::size_t i = j, slot = at; i-- > from;) {
      slot = slot == 0 ? ring - 1 : slot - 1;
      const Quick& qi = recent[slot];
      if (!((qi.form == fj) | (qi.stem == qj.stem) | ((qi.families & qj.families) != 0) |
            ((qi.head == qj.head) & !(qi.rootless | qj.rootless))))
        continue;
      const std::uint32_t fi = qi.form;
      const Form& earlier = v.forms[fi];
      const Form& later = v.forms[fj];
      const int sim = fi == fj ? SameFormSimilarity : DistinctFormSimilarity(earlier, later);
      const int distance = static_cast<int>(j - i);
      if (sim == 0 || FixedPair(earlier, later, distance)) continue;
      if (sim == SameFormSimilarity && Emphasis(text, words, i, j)) continue;
      const std::size_t gap = words[i].begin + words[i].length;
      if (DialogueTurn(text.substr(gap, words[j].begin - gap))) continue;
      const int badness = Badness(sim, distance, settings.context, std::min(earlier.text.size(), later.text.size()));
      if (best.similarity == 0 || badness > best.badness)
        best = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), distance, sim, badness};
    }
    if (best.similarity == 0) continue;
    // The partner is chosen by likeness and nearness alone, so that every
    // repeat stays found; the signs around it then say how likely a slip it is.
    const RepeatVerdict verdict = WeighRepeat(surroundings.Signs(best.first, best.second, best.similarity), best.badness);
    best.badness = verdict.badness;
    best.intended = verdict.intended;
    if (best.badness >= settings.threshold) pairs.push_back(best);
  }
  return pairs;
}

}  // namespace kx
