#include "pleonasms.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_map>

#include "aid_lemmas.h"
#include "stemmer.h"
#include "Cp1251.h"
#include "Letters.h"

namespace kx {

namespace data {
extern const char PleonasmsUtf8[];
}  // namespace data

namespace {

struct Side {
  std::uint32_t entry;
  bool second;     // the entry's second word
  bool redundant;  // the word that can go
  bool adjective;  // matched only by a form with an adjective's ending
};

struct Entry {
  std::string words[2];  // folded
  bool redundantSecond;
};

// "слово (лишнее)" or "(лишнее) слово", one entry a line; '#' starts a comment.
std::vector<Entry> ParsePleonasms() {
  std::vector<Entry> list;
  const std::string text = text::Utf8To1251(data::PleonasmsUtf8);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::string words[2];
    bool redundant[2] = {false, false};
    int n = 0;
    for (std::size_t at = 0; at < line.size() && n <= 2;) {
      while (at < line.size() && (line[at] == ' ' || line[at] == '\r')) ++at;
      if (at == line.size()) break;
      const std::size_t stop = line.find(' ', at);
      std::string word = line.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
      at = stop == std::string::npos ? line.size() : stop;
      if (!word.empty() && word.back() == '\r') word.pop_back();
      const bool marked = word.size() > 2 && word.front() == '(' && word.back() == ')';
      if (marked) word = word.substr(1, word.size() - 2);
      if (n < 2) {
        FoldWord(word, words[n]);
        redundant[n] = marked;
      }
      ++n;
    }
    if (n != 2 || redundant[0] == redundant[1]) continue;  // not an entry of ours
    list.push_back({{std::move(words[0]), std::move(words[1])}, redundant[1]});
  }
  return list;
}

const std::vector<Entry>& Pleonasms() {
  static const std::vector<Entry> list = ParsePleonasms();
  return list;
}

// Where the words of the entries stand, under the text's dictionary: by the
// family of their lemma, or as written, or, for a word the dictionary does
// not know, by its Snowball stem.
struct Index {
  std::unordered_map<std::uint32_t, std::vector<Side>> byFamily;
  std::unordered_map<std::string, std::vector<Side>> byText, byStem;
  // The first byte and the length (up to Long) of the words of byText: most
  // forms of a text are told at once to be none of them.
  static constexpr std::size_t Long = 31;
  std::uint32_t textShapes[256] = {};
  void AddTextShape(std::string_view word) {
    if (!word.empty()) textShapes[static_cast<unsigned char>(word[0])] |= 1u << std::min(word.size(), Long);
  }
  bool MayBeText(std::string_view word) const {
    return !word.empty() && (textShapes[static_cast<unsigned char>(word[0])] >> std::min(word.size(), Long) & 1u);
  }
  // A bit for the families of byFamily, by their low bits: most families of
  // a text are told at once to be none of them.
  static constexpr std::uint32_t FamilyBits = 4096;
  std::uint64_t families[FamilyBits / 64] = {};
  void AddFamily(std::uint32_t family) { families[family % FamilyBits / 64] |= std::uint64_t{1} << (family % 64); }
  bool MayBeFamily(std::uint32_t family) const { return families[family % FamilyBits / 64] >> (family % 64) & 1u; }
};

Index MakeIndex(const Morphology& m) {
  Index index;
  const std::vector<Entry>& list = Pleonasms();
  for (std::size_t e = 0; e < list.size(); ++e) {
    for (int k = 0; k < 2; ++k) {
      const std::string& word = list[e].words[k];
      const Side side{static_cast<std::uint32_t>(e), k == 1, list[e].redundantSecond == (k == 1),
                      LemmaClass(m, word) == WordClass::Adjective};
      const std::vector<Lemma> lemmas = m.Analyse(word);
      bool ownLemma = false;
      for (const Lemma& l : lemmas) ownLemma = ownLemma || m.LemmaText(l.id) == word;
      // An entry word that is no lemma of its own is matched as written: the
      // dictionary makes «внезапно» a form of «внезапный», and «вдруг
      // внезапный смех» is no pleonasm.
      if (!lemmas.empty() && !ownLemma) {
        index.byText[word].push_back(side);
        index.AddTextShape(word);
      } else if (lemmas.empty()) {
        const std::size_t stem = RussianStemLength(reinterpret_cast<const unsigned char*>(word.data()), word.size());
        index.byStem[word.substr(0, std::min(stem, word.size()))].push_back(side);
      } else {
        std::vector<std::uint32_t> families;
        for (const Lemma& l : lemmas)
          if (std::find(families.begin(), families.end(), l.family) == families.end()) families.push_back(l.family);
        for (std::uint32_t family : families) {
          index.byFamily[family].push_back(side);
          index.AddFamily(family);
        }
      }
    }
  }
  return index;
}

bool OnlySpaces(std::string_view gap) {
  for (char c : gap)
    if (!text::IsSpace(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) != 0xAD) return false;
  return true;
}

}  // namespace

std::size_t PleonasmEntryCount() { return Pleonasms().size(); }

std::vector<Pleonasm> FindPleonasms(std::string_view text, const TokenizedText& tokens, const Vocabulary& v) {
  const std::vector<Word>& words = tokens.words;
  static const Morphology none;
  const Index index = MakeIndex(v.morphology ? *v.morphology : none);
  // Most forms of a text are in no entry: each form is looked up once, with
  // all its lemmas (стали: стать and сталь). The sides of form f are
  // sides[sidesBegin[f], sidesBegin[f + 1]).
  std::vector<Side> sides;
  std::vector<std::uint32_t> sidesBegin(v.forms.size() + 1, 0);
  for (std::uint32_t f = 0; f < v.forms.size(); ++f) {
    sidesBegin[f] = static_cast<std::uint32_t>(sides.size());
    // «опять-таки» is no «опять»: a particle changes the word's sense.
    if (!v.forms[f].cyrillic || v.forms[f].text.find('-') != std::string::npos) continue;
    // The dictionary makes «действительно» a form of «действительный»; an
    // adjective of the list is met only as an adjective. The ending is read
    // only for a form that an adjective's entry would take.
    int adjective = -1;
    const auto take = [&](const std::vector<Side>& found) {
      for (const Side& side : found) {
        if (side.adjective && adjective < 0) adjective = FormClass(v.forms[f].text) == WordClass::Adjective;
        if (!side.adjective || adjective == 1) sides.push_back(side);
      }
    };
    const std::span<const Lemma> lemmas = FormLemmas(v, f);
    for (std::size_t k = 0; k < lemmas.size(); ++k) {
      bool seen = false;
      for (std::size_t e = 0; e < k; ++e) seen = seen || lemmas[e].family == lemmas[k].family;
      if (seen || !index.MayBeFamily(lemmas[k].family)) continue;
      if (const auto it = index.byFamily.find(lemmas[k].family); it != index.byFamily.end()) take(it->second);
    }
    if (index.MayBeText(v.forms[f].text))
      if (const auto it = index.byText.find(v.forms[f].text); it != index.byText.end()) take(it->second);
    if (lemmas.empty() && !index.byStem.empty())
      if (const auto it = index.byStem.find(v.forms[f].text.substr(0, v.forms[f].stemLength)); it != index.byStem.end())
        take(it->second);
  }
  sidesBegin[v.forms.size()] = static_cast<std::uint32_t>(sides.size());
  const auto sidesOf = [&](std::uint32_t f) {
    return std::span<const Side>(sides.data() + sidesBegin[f], sidesBegin[f + 1] - sidesBegin[f]);
  };
  std::vector<Pleonasm> found;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::span<const Side> a = sidesOf(v.tokenForm[i]);
    if (a.empty()) continue;
    for (std::size_t j = i + 1; j < words.size() && j <= i + MaxPleonasmGap + 1; ++j) {
      const std::size_t gapBegin = words[j - 1].begin + words[j - 1].length;
      if (words[j].sentenceStart || tokens.StartsBlock(j) ||
          !OnlySpaces(text.substr(gapBegin, words[j].begin - gapBegin)))
        break;
      const std::span<const Side> b = sidesOf(v.tokenForm[j]);
      if (b.empty() || v.tokenForm[j] == v.tokenForm[i]) continue;
      bool hit = false;
      for (const Side& x : a) {
        for (const Side& y : b) {
          if (x.entry != y.entry || x.second == y.second) continue;
          found.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j),
                           static_cast<std::uint32_t>(x.redundant ? i : j)});
          hit = true;
          break;
        }
        if (hit) break;
      }
      if (hit) break;
    }
  }
  return found;
}

}  // namespace kx
