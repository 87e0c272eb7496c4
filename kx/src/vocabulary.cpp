#include "vocabulary.h"

#include <unordered_set>

#include "interner.h"
#include "stemmer.h"
#include "word_lists.h"

namespace kx {

namespace {

// The first `n` distinct forms of the shipped list (ё folded, so "все" and
// "всё" count once).
std::unordered_set<std::string_view> MostFrequent(int n) {
  std::unordered_set<std::string_view> set;
  for (const std::string& form : FrequencyForms()) {
    if (static_cast<int>(set.size()) >= n) break;
    set.insert(form);
  }
  return set;
}

}  // namespace

Vocabulary BuildVocabulary(std::string_view text, const std::vector<Word>& words, int frequent) {
  Vocabulary v;
  Interner forms, stems;
  v.tokenForm.reserve(words.size());
  std::string folded;
  for (const Word& w : words) {
    folded.clear();
    FoldWord(text.substr(w.begin, w.length), folded);
    const std::uint32_t id = forms.Intern(folded);
    if (id == v.forms.size()) {
      Form f;
      f.text = folded;
      f.cyrillic = w.cyrillic;
      v.forms.push_back(std::move(f));
    }
    ++v.forms[id].count;
    v.tokenForm.push_back(id);
  }
  const auto top = MostFrequent(frequent);
  for (Form& f : v.forms) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(f.text.data());
    f.stemLength = static_cast<std::uint32_t>(f.cyrillic ? RussianStemLength(bytes, f.text.size()) : f.text.size());
    if (f.stemLength > f.text.size()) f.stemLength = static_cast<std::uint32_t>(f.text.size());
    f.stem = stems.Intern(std::string_view(f.text).substr(0, f.stemLength));
    f.functionWord = IsFunctionWord(f.text);
    f.frequent = top.count(f.text) != 0;
  }
  v.stemCount = stems.Size();
  return v;
}

}  // namespace kx
