#include "similarity.h"

#include <algorithm>

#include "Cp1251.h"

namespace kx {

using namespace text::literals;

namespace {

// Consonants that alternate at the end of a Russian root (сказать/скажу,
// бегать/бежать, плакать/плачу, носить/ношу), as 1251 byte pairs.
bool Alternate(unsigned char a, unsigned char b) {
  static constexpr unsigned char Pairs[][2] = {
      {0xE7, 0xE6}, {0xE3, 0xE6}, {0xE4, 0xE6},  // з/ж г/ж д/ж
      {0xEA, 0xF7}, {0xF2, 0xF7}, {0xF6, 0xF7},  // к/ч т/ч ц/ч
      {0xF1, 0xF8}, {0xF5, 0xF8}, {0xF2, 0xF9},  // с/ш х/ш т/щ
  };
  for (const auto& p : Pairs)
    if ((a == p[0] && b == p[1]) || (a == p[1] && b == p[0])) return true;
  return false;
}

// The longest verbal or nominal prefix that `part` begins with.
std::size_t PrefixLength(std::string_view part) {
  static const std::string Prefixes[] = {
      "пере"_1251, "пред"_1251, "пре"_1251, "при"_1251, "про"_1251, "под"_1251, "над"_1251, "раз"_1251,
      "рас"_1251, "без"_1251, "бес"_1251, "воз"_1251, "вос"_1251, "вз"_1251, "вы"_1251, "за"_1251,
      "на"_1251, "по"_1251, "от"_1251, "об"_1251, "до"_1251, "из"_1251, "ис"_1251, "со"_1251,
      "съ"_1251, "из"_1251, "недо"_1251, "не"_1251, "ни"_1251, "у"_1251, "о"_1251, "в"_1251, "с"_1251};
  std::size_t best = 0;
  for (const std::string& p : Prefixes)
    if (part.size() >= p.size() && part.substr(0, p.size()) == p) best = std::max(best, p.size());
  return best;
}

constexpr std::size_t MinRootMatch = 4;  // common beginning, in letters
constexpr std::size_t MinRootProper = 3; // of which the root itself, past a prefix

}  // namespace

int RootSimilarity(std::string_view a, std::string_view b) {
  const std::size_t limit = std::min(a.size(), b.size());
  std::size_t p = 0;
  while (p < limit && a[p] == b[p]) ++p;
  if (p < limit && Alternate(static_cast<unsigned char>(a[p]), static_cast<unsigned char>(b[p]))) ++p;
  if (p < MinRootMatch) return 0;
  if (p - PrefixLength(a.substr(0, p)) < MinRootProper) return 0;
  const std::size_t longer = std::max(a.size(), b.size());
  const int sim = RootSimilarityLow + static_cast<int>(300 * p / longer);
  return std::min(sim, RootSimilarityHigh);
}

int Similarity(const Form& a, const Form& b) {
  return a.text == b.text ? SameFormSimilarity : DistinctFormSimilarity(a, b);
}

namespace {

int SharedFamilies(const Form& a, const Form& b) {
  int shared = 0;
  for (std::size_t i = 0; i < a.familyCount; ++i)
    for (std::size_t k = 0; k < b.familyCount; ++k) shared += a.families[i] == b.families[k];
  return shared;
}

}  // namespace

int DistinctFormSimilarity(const Form& a, const Form& b) {
  const bool known = a.familyCount != 0 && b.familyCount != 0;
  const int shared = known ? SharedFamilies(a, b) : 0;
  // Suppletive lemmas are listed one by one, short forms too (шел/идти).
  if (shared == 1 && (a.suppletive || b.suppletive)) return SameLemmaSimilarity;
  if (a.text.size() <= ShortWordLength || b.text.size() <= ShortWordLength) return 0;
  if (a.stem == b.stem) {
    // Forms of one lemma, or ones the dictionary does not know, or a verb
    // and its participle (выбрать/выбранный: the dictionary lists
    // participles apart, a reader hears one verb). Where it knows both and
    // gives them no lemma in common otherwise, they are two words of one
    // root (учить/учиться, банк/банка): the root tier.
    const bool verbAndParticiple = (a.verb && b.participle) || (a.participle && b.verb);
    return !known || shared > 0 || verbAndParticiple ? SameStemSimilarity : RootSimilarityHigh;
  }
  if (known) {
    // One lemma in common is the same word, whatever the stemmer says
    // (кошка/кошек). Two forms that may each be either of two lemmas
    // (поцелую/поцелуем: поцелуй or поцеловать) make no pair from the
    // ambiguity alone: only a root joins them.
    if (shared == 1) return SameLemmaSimilarity;
  }
  if (!a.cyrillic || !b.cyrillic || a.head != b.head) return 0;
  return RootSimilarity(std::string_view(a.text).substr(0, a.stemLength),
                        std::string_view(b.text).substr(0, b.stemLength));
}

int Badness(int similarity, int distance, int context, std::size_t shorterLength) {
  const int span = std::max(context - 1, 1);
  const int nearness = 300 * std::clamp(distance - 1, 0, span) / span;
  const int length = shorterLength > 6 ? static_cast<int>(std::min<std::size_t>(shorterLength - 6, 5)) * 10 : 0;
  return std::clamp(similarity - nearness + length, 0, 1000);
}

}  // namespace kx
