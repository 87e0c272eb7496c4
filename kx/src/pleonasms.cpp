#include "pleonasms.h"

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
};

struct List {
  std::size_t entries = 0;
  std::unordered_map<std::string, std::vector<Side>> byKey;  // lemma key -> where it stands
};

// "слово (лишнее)" or "(лишнее) слово", one entry a line; '#' starts a comment.
List ParsePleonasms() {
  List list;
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
    const auto entry = static_cast<std::uint32_t>(list.entries++);
    for (int k = 0; k < 2; ++k) list.byKey[LemmaKey(words[k])].push_back({entry, k == 1, redundant[k]});
  }
  return list;
}

const List& Pleonasms() {
  static const List list = ParsePleonasms();
  return list;
}

bool OnlySpaces(std::string_view gap) {
  for (char c : gap)
    if (!text::IsSpace(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) != 0xAD) return false;
  return true;
}

}  // namespace

std::size_t PleonasmEntryCount() { return Pleonasms().entries; }

std::vector<Pleonasm> FindPleonasms(std::string_view text, const std::vector<Word>& words, const Vocabulary& v) {
  const List& list = Pleonasms();
  // Most forms of a text are in no entry: each form is looked up once.
  std::vector<const std::vector<Side>*> sides(v.forms.size(), nullptr);
  for (std::size_t f = 0; f < v.forms.size(); ++f) {
    if (!v.forms[f].cyrillic) continue;
    const auto it = list.byKey.find(LemmaKey(v.forms[f].text));
    if (it != list.byKey.end()) sides[f] = &it->second;
  }
  std::vector<Pleonasm> found;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::vector<Side>* a = sides[v.tokenForm[i]];
    if (!a) continue;
    for (std::size_t j = i + 1; j < words.size() && j <= i + MaxPleonasmGap + 1; ++j) {
      const std::size_t gapBegin = words[j - 1].begin + words[j - 1].length;
      if (words[j].sentence != words[i].sentence || !OnlySpaces(text.substr(gapBegin, words[j].begin - gapBegin)))
        break;
      const std::vector<Side>* b = sides[v.tokenForm[j]];
      if (!b || v.tokenForm[j] == v.tokenForm[i]) continue;
      bool hit = false;
      for (const Side& x : *a) {
        for (const Side& y : *b) {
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
