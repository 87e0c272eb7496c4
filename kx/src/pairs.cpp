#include "pairs.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <utility>

#include "intent.h"
#include "parallel.h"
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

}  // namespace

WordSet CheckedWords(std::string_view text, const std::vector<Word>& words, const Vocabulary& v,
                     const std::vector<bool>& names) {
  WordSet checked(words.size());
  // In a Russian text the Latin words are names: of programs, packages,
  // commands, terms ("aptitude", "emacs", "SF-ADJUSTMENT"), or quotations in
  // another language. They go with the names, checked only with -p.
  const std::size_t russian = static_cast<std::size_t>(
      std::count_if(words.begin(), words.end(), [](const Word& w) { return w.cyrillic; }));
  const bool latinAreNames = !names.empty() && 2 * russian >= words.size();
  // What each form says of its words, once for each form.
  enum : std::uint8_t { Out = 1, Foreign = 2, Nado = 4, NadoObject = 8 };
  static const std::string NadoText = "надо"_1251;
  static const std::string Objects[] = {"мной"_1251, "мною"_1251, "всем"_1251, "всеми"_1251, "всей"_1251, "всею"_1251, "нами"_1251};
  std::vector<std::uint8_t> form(v.forms.size(), 0);
  for (std::size_t id = 0; id < v.forms.size(); ++id) {
    const Form& f = v.forms[id];
    std::uint8_t& m = form[id];
    if (f.functionWord || f.frequent || f.text.size() < 2) m |= Out;
    // Short foreign words are mostly their language's articles and
    // pronouns («der», «the», «les»): no tautology of a Russian text.
    if (!f.cyrillic && (f.text.size() <= ShortWordLength || latinAreNames)) m |= Out;
    if (!f.cyrillic) m |= Foreign;
    if (f.text.size() == 4 || f.text.size() == 5) {  // the sizes of «надо» and its objects
      if (f.text == NadoText) m |= Nado;
      if (std::find(std::begin(Objects), std::end(Objects), f.text) != std::end(Objects)) m |= NadoObject;
    }
  }
  // Half the words are checked, in no order a branch could foresee: the
  // common tests are made without one, the rare ones after.
  const auto check = [&](std::size_t i) {
    const std::uint8_t m = form[v.tokenForm[i]];
    const bool named = !names.empty() && names[i];
    bool ok = ((m & Out) == 0) & !named;
    if ((m & (Foreign | Nado)) != 0 && ok) {
      if ((m & Foreign) && RomanNumeral(text.substr(words[i].begin, words[i].length))) ok = false;
      // «Надо» before «мной», «всем» is the preposition «над» («надо мной
      // смеются»), not «надо» (it is needed), and is checked no more than «над».
      if ((m & Nado) && i + 1 < words.size() && (form[v.tokenForm[i + 1]] & NadoObject)) ok = false;
    }
    return ok;
  };
  for (std::size_t c = 0; 64 * c < words.size(); ++c) {
    std::uint64_t bits = 0;
    for (std::size_t i = 64 * c; i < words.size() && i < 64 * (c + 1); ++i)
      bits |= static_cast<std::uint64_t>(check(i)) << (i & 63);
    checked.SetChunk(c, bits);
  }
  return checked;
}

PairSearch::PairSearch(std::string_view text, const TokenizedText& tokens, const Vocabulary& v, const WordSet& checked,
                       const PairSettings& settings, std::size_t parts)
    : text_(text), tokens_(tokens), v_(v), checked_(checked), settings_(settings),
      found_(std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(1, tokens.words.size()))) {
  // Most words have no likely partner: none of the checked words before it
  // in the context shares its stem (one form is one stem), a lemma family or
  // its first letters. Where each stem, family bit and head last stood says
  // so at once; only then are those words looked at, kept in a ring of the
  // last checked words. Heads share a small table by a hash: a shared slot
  // only sends a word to the closer look, which compares the heads themselves.
  quick_.resize(v.forms.size());
  for (std::size_t f = 0; f < v.forms.size(); ++f) {
    const Form& form = v.forms[f];
    std::uint32_t families = 0;
    for (std::size_t k = 0; k < form.familyCount; ++k) families |= 1u << (form.families[k] & 31);
    quick_[f] = {form.stem, families, form.head & 0x7FFFFFFFu, !form.cyrillic || form.text.size() <= ShortWordLength};
    stemCount_ = std::max(stemCount_, form.stem + 1);
  }
}

std::size_t PairSearch::PartsFor(std::size_t words, std::size_t forms, std::size_t threads) {
  // ~40 ns a word: a part of fewer words would not pay for its thread.
  constexpr std::size_t MinPartWords = 20000;
  // Where each stem stood last and the surroundings' marks of each form:
  // on the largest texts (millions of forms) the parts' tables together
  // stay within this.
  constexpr std::size_t PartsRoom = 24u << 20, FormBytes = sizeof(std::uint32_t) + 1;
  const std::size_t room = PartsRoom / std::max<std::size_t>(1, forms * FormBytes);
  return std::max<std::size_t>(1, std::min({threads, words / MinPartWords, room}));
}

void PairSearch::Search(std::size_t part) {
  const std::vector<Word>& words = tokens_.words;
  const Vocabulary& v = v_;
  const std::size_t context = static_cast<std::size_t>(std::max(settings_.context, 1));
  const std::size_t begin = PartBegin(words.size(), Parts(), part), end = PartBegin(words.size(), Parts(), part + 1);
  // The words within reach of the range's first ones are read first, for
  // where stems stood last and for the ring; no pair ends among them.
  const std::size_t warm = begin > context ? begin - context : 0;
  // 1 + the index of the checked word where each stood last; 0: none yet.
  std::vector<std::uint32_t> lastStem(stemCount_, 0);
  std::uint32_t lastFamily[32] = {};
  constexpr int HeadBits = 12;
  std::vector<std::uint32_t> lastHead(std::size_t{1} << HeadBits, 0);
  const auto headSlot = [](std::uint32_t head) { return (head * 2654435761u) >> (32 - HeadBits); };

  // Each part reads the surroundings apart: what RepeatContext remembers
  // changes where it reads, never what it finds.
  const RepeatContext surroundings(text_, tokens_, v);
  std::vector<Pair>& pairs = found_[part];
  // The last checked words: no more than `context` of them lie within reach.
  std::vector<std::uint32_t> recent(context);
  std::size_t newest = 0, kept = 0;  // the slot of the newest one; how many are kept
  // The first word of the block of the word at hand: no pair reaches past
  // it. One before `warm` is as far as the context reaches anyway.
  std::size_t blockStart = 0;
  std::size_t passed = warm;  // the words before it whose block starts are seen
  // The checked words, bit by bit: half the words are, in no order a branch
  // could foresee.
  for (std::size_t c = warm / 64; 64 * c < end; ++c) {
    std::uint64_t chunk = checked_.Chunk(c);
    if (64 * c < warm) chunk &= ~std::uint64_t{0} << (warm - 64 * c);
    if (end - 64 * c < 64) chunk &= (std::uint64_t{1} << (end - 64 * c)) - 1;
    for (; chunk != 0; chunk &= chunk - 1) {
      const std::size_t j = 64 * c + static_cast<std::size_t>(std::countr_zero(chunk));
      for (; passed <= j; ++passed) blockStart = tokens_.StartsBlock(passed) ? passed : blockStart;
      const std::uint32_t fj = v.tokenForm[j];
      const Quick& qj = quick_[fj];
      const std::size_t from = std::max(j > context ? j - context : 0, blockStart);
      // Where the stem, a family bit or the head stood last.
      std::uint32_t latest = lastStem[qj.stem];
      for (std::uint32_t bits = qj.families; bits != 0; bits &= bits - 1)
        latest = std::max(latest, lastFamily[std::countr_zero(bits)]);
      if (!qj.rootless) latest = std::max(latest, lastHead[headSlot(qj.head)]);
      if (j < begin) latest = 0;  // read for the words after it only
      const auto mine = static_cast<std::uint32_t>(j + 1);
      lastStem[qj.stem] = mine;
      for (std::uint32_t bits = qj.families; bits != 0; bits &= bits - 1) lastFamily[std::countr_zero(bits)] = mine;
      if (!qj.rootless) lastHead[headSlot(qj.head)] = mine;
      Pair best;
      // Newest first: of two as bad, the nearer is kept.
      for (std::size_t k = 0, slot = newest; latest > from && k < kept; ++k, slot = slot == 0 ? context - 1 : slot - 1) {
        const std::size_t i = recent[slot];
        if (i < from) break;
        const std::uint32_t fi = v.tokenForm[i];
        const Quick& qi = quick_[fi];
        if (!((qi.stem == qj.stem) | ((qi.families & qj.families) != 0) |
              ((qi.head == qj.head) & !(qi.rootless | qj.rootless))))
          continue;
        const Form& earlier = v.forms[fi];
        const Form& later = v.forms[fj];
        const int sim = fi == fj ? SameFormSimilarity : DistinctFormSimilarity(earlier, later);
        const int distance = static_cast<int>(j - i);
        if (sim == 0 || FixedPair(earlier, later, distance)) continue;
        if (sim == SameFormSimilarity && Emphasis(text_, words, i, j)) continue;
        const std::size_t gap = words[i].begin + words[i].length;
        if (DialogueTurn(text_.substr(gap, words[j].begin - gap))) continue;
        const int badness = Badness(sim, distance, settings_.context, std::min(earlier.text.size(), later.text.size()));
        if (best.similarity == 0 || badness > best.badness)
          best = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), distance, sim, badness};
      }
      newest = kept == 0 ? 0 : newest + 1 == context ? 0 : newest + 1;
      recent[newest] = static_cast<std::uint32_t>(j);
      kept = std::min(kept + 1, context);
      // The partner is chosen by likeness and nearness alone, so that every
      // repeat stays found; the signs around it then say how likely a slip it
      // is, read only when they could bring it to the threshold.
      if (best.similarity == 0 || MostBadness(best.badness, best.similarity) < settings_.threshold) continue;
      const RepeatVerdict verdict = WeighRepeat(surroundings.Signs(best.first, best.second, best.similarity), best.badness);
      best.badness = verdict.badness;
      best.intended = verdict.intended;
      if (best.badness >= settings_.threshold) pairs.push_back(best);
    }
  }
}

std::vector<Pair> PairSearch::Pairs() {
  std::size_t total = 0;
  for (const std::vector<Pair>& part : found_) total += part.size();
  std::vector<Pair> pairs = std::move(found_[0]);
  pairs.reserve(total);
  for (std::size_t k = 1; k < found_.size(); ++k) pairs.insert(pairs.end(), found_[k].begin(), found_[k].end());
  return pairs;
}

std::vector<Pair> FindPairs(std::string_view text, const TokenizedText& tokens, const Vocabulary& v,
                            const WordSet& checked, const PairSettings& settings, std::size_t parts) {
  PairSearch search(text, tokens, v, checked, settings, parts);
  RunParts(search.Parts(), [&](std::size_t k) { search.Search(k); });
  return search.Pairs();
}

}  // namespace kx
