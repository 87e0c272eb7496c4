#include "names.h"

#include <algorithm>

namespace kx {

namespace {

bool CapitalisedWord(const Word& w) { return w.capitalised && !w.allCaps; }

// A capital may mark a name only on a word the dictionary does not know as a
// common word alone: «нажмите кнопку Шрифт» is the word «шрифт».
bool MayBeName(const Word& w, const Form& f) { return CapitalisedWord(w) && !f.commonWord; }

}  // namespace

NameStems ClassifyStems(const std::vector<Word>& words, const Vocabulary& v) {
  struct Seen { std::uint32_t inside = 0, lower = 0, example = 0; };
  std::vector<Seen> seen(v.stemCount);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Form& f = v.forms[v.tokenForm[i]];
    Seen& s = seen[f.stem];
    if (!words[i].capitalised) ++s.lower;
    else if (MayBeName(words[i], f) && !words[i].sentenceStart && s.inside++ == 0)
      s.example = static_cast<std::uint32_t>(i);
  }
  NameStems result;
  result.kind.assign(v.stemCount, StemCase::Plain);
  std::vector<std::uint32_t> mixed;
  for (std::uint32_t stem = 0; stem < v.stemCount; ++stem) {
    if (seen[stem].inside == 0) continue;
    result.kind[stem] = seen[stem].lower == 0 ? StemCase::Name : StemCase::Mixed;
    if (seen[stem].lower != 0) mixed.push_back(stem);
  }
  std::stable_sort(mixed.begin(), mixed.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return seen[a].inside > seen[b].inside; });
  result.mixed = mixed;
  for (std::uint32_t stem : mixed) result.mixedExample.push_back(seen[stem].example);
  return result;
}

std::vector<bool> NameWords(const std::vector<Word>& words, const Vocabulary& v, const NameStems& stems,
                            const std::vector<bool>& mixedAreNames) {
  std::vector<bool> mixedName(v.stemCount, false);
  for (std::size_t k = 0; k < stems.mixed.size(); ++k)
    mixedName[stems.mixed[k]] = k < mixedAreNames.size() ? mixedAreNames[k] : true;
  std::vector<bool> names(words.size(), false);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Form& f = v.forms[v.tokenForm[i]];
    if (!MayBeName(words[i], f)) continue;
    const std::uint32_t stem = f.stem;
    names[i] = stems.kind[stem] == StemCase::Name ||
               (stems.kind[stem] == StemCase::Mixed && !words[i].sentenceStart && mixedName[stem]);
  }
  return names;
}

}  // namespace kx
