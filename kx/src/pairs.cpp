#include "pairs.h"

#include <algorithm>

#include "similarity.h"
#include "text1251.h"

namespace kx {

namespace {

bool RomanNumeral(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return std::string_view("IVXLCDM").find(c) != std::string_view::npos; });
}

// «друг друга», «друг к другу», «друг о друге»: one expression, not a repeat.
bool FixedPair(const Form& a, const Form& b) {
  static const std::string Friend = Ru("друг");
  return a.text == Friend && b.text.compare(0, Friend.size(), Friend) == 0;
}

// The same form twice in a row with only a comma or a dash between is a
// repeat for emphasis («долго, долго», «шел-шел»); with a bare space it is
// more likely a slip and stays reported.
bool Emphasis(std::string_view between) {
  bool mark = false;
  for (char ch : between) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ',' || c == '-' || c == 0x96 || c == 0x97) mark = true;
    else if (c != ' ' && c != 0xA0 && c != '\t') return false;
  }
  return mark;
}

}  // namespace

std::vector<bool> CheckedWords(std::string_view text, const std::vector<Word>& words, const Vocabulary& v,
                               const std::vector<bool>& names) {
  std::vector<bool> checked(words.size(), false);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Form& f = v.forms[v.tokenForm[i]];
    if (f.functionWord || f.frequent || f.text.size() < 2) continue;
    if (!names.empty() && names[i]) continue;
    if (!words[i].cyrillic && RomanNumeral(text.substr(words[i].begin, words[i].length))) continue;
    checked[i] = true;
  }
  return checked;
}

std::vector<Pair> FindPairs(std::string_view text, const std::vector<Word>& words, const Vocabulary& v,
                            const std::vector<bool>& checked, const PairSettings& settings) {
  std::vector<Pair> pairs;
  const std::size_t context = static_cast<std::size_t>(std::max(settings.context, 1));
  for (std::size_t j = 1; j < words.size(); ++j) {
    if (!checked[j]) continue;
    const Form& later = v.forms[v.tokenForm[j]];
    Pair best;
    const std::size_t from = j > context ? j - context : 0;
    for (std::size_t i = j; i-- > from;) {
      if (!checked[i]) continue;
      const Form& earlier = v.forms[v.tokenForm[i]];
      const int sim = v.tokenForm[i] == v.tokenForm[j] ? SameFormSimilarity : Similarity(earlier, later);
      if (sim == 0 || FixedPair(earlier, later)) continue;
      const int distance = static_cast<int>(j - i);
      if (distance == 1 && sim == SameFormSimilarity) {
        const std::size_t gap = words[i].begin + words[i].length;
        if (Emphasis(text.substr(gap, words[j].begin - gap))) continue;
      }
      const int badness = Badness(sim, distance, settings.context, std::min(earlier.text.size(), later.text.size()));
      if (best.similarity == 0 || badness > best.badness)
        best = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), distance, sim, badness};
    }
    if (best.similarity != 0 && best.badness >= settings.threshold) pairs.push_back(best);
  }
  return pairs;
}

}  // namespace kx
