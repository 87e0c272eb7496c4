#include "pleonasms.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "aid_lemmas.h"
#include "text1251.h"
#include "text_letters.h"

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
  const std::string text = Ru(data::PleonasmsUtf8);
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

// The key of a form matched as written.
std::string ExactKey(std::string_view folded) {
  std::string key(1, '\x02');
  key.append(folded);
  return key;
}

// An entry word that is no lemma of its own is matched as written: the
// dictionary makes «внезапно» a form of «внезапный», and «вдруг внезапный
// смех» is no pleonasm.
std::vector<std::string> EntryKeys(const Morphology& m, const std::string& word) {
  const std::vector<std::string> lemmas = LemmaTexts(m, word);
  if (!lemmas.empty() && std::find(lemmas.begin(), lemmas.end(), word) == lemmas.end()) return {ExactKey(word)};
  return WordKeys(m, word);
}

// Lemma key -> where it stands in the entries, under the text's dictionary.
std::unordered_map<std::string, std::vector<Side>> ByKey(const Morphology& m) {
  std::unordered_map<std::string, std::vector<Side>> byKey;
  const std::vector<Entry>& list = Pleonasms();
  for (std::size_t e = 0; e < list.size(); ++e)
    for (int k = 0; k < 2; ++k)
      for (const std::string& key : EntryKeys(m, list[e].words[k]))
        byKey[key].push_back({static_cast<std::uint32_t>(e), k == 1, list[e].redundantSecond == (k == 1),
                              LemmaClass(m, list[e].words[k]) == WordClass::Adjective});
  return byKey;
}

bool OnlySpaces(std::string_view gap) {
  for (char c : gap)
    if (!text::IsSpace(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) != 0xAD) return false;
  return true;
}

}  // namespace

std::size_t PleonasmEntryCount() { return Pleonasms().size(); }

std::vector<Pleonasm> FindPleonasms(std::string_view text, const std::vector<Word>& words, const Vocabulary& v) {
  static const Morphology none;
  const auto byKey = ByKey(v.morphology ? *v.morphology : none);
  // Most forms of a text are in no entry: each form is looked up once, with
  // all its lemmas (стали: стать and сталь).
  std::vector<std::vector<Side>> sides(v.forms.size());
  for (std::uint32_t f = 0; f < v.forms.size(); ++f) {
    // «опять-таки» is no «опять»: a particle changes the word's sense.
    if (!v.forms[f].cyrillic || v.forms[f].text.find('-') != std::string::npos) continue;
    // The dictionary makes «действительно» a form of «действительный»; an
    // adjective of the list is met only as an adjective.
    const bool adjective = FormClass(v.forms[f].text) == WordClass::Adjective;
    std::vector<std::string> keys = FormKeys(v, f);
    keys.push_back(ExactKey(v.forms[f].text));
    for (const std::string& key : keys)
      if (const auto it = byKey.find(key); it != byKey.end())
        for (const Side& side : it->second)
          if (!side.adjective || adjective) sides[f].push_back(side);
  }
  std::vector<Pleonasm> found;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::vector<Side>& a = sides[v.tokenForm[i]];
    if (a.empty()) continue;
    for (std::size_t j = i + 1; j < words.size() && j <= i + MaxPleonasmGap + 1; ++j) {
      const std::size_t gapBegin = words[j - 1].begin + words[j - 1].length;
      if (words[j].sentence != words[i].sentence || !OnlySpaces(text.substr(gapBegin, words[j].begin - gapBegin)))
        break;
      const std::vector<Side>& b = sides[v.tokenForm[j]];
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
