#include "names.h"

#include <algorithm>

namespace kx {

namespace {

bool CapitalisedWord(const Word& w) { return w.capitalised && !w.allCaps; }

// What the loops over the words need of each form, packed: its stem, and
// whether the dictionary knows it as a common word alone (then a capital
// does not make it a name: «нажмите кнопку Шрифт» is the word «шрифт»). Read
// for every word, so a small array rather than the forms' records.
constexpr std::uint32_t kCommonWord = 1u << 31;

std::vector<std::uint32_t> PackedForms(const Vocabulary& v) {
  std::vector<std::uint32_t> packed(v.forms.size());
  for (std::size_t id = 0; id < v.forms.size(); ++id)
    packed[id] = v.forms[id].stem | (v.forms[id].commonWord ? kCommonWord : 0);
  return packed;
}

bool MayBeName(const Word& w, std::uint32_t packed) { return CapitalisedWord(w) && !(packed & kCommonWord); }

}  // namespace

NameStems ClassifyStems(const std::vector<Word>& words, const Vocabulary& v) {
  struct Seen { std::uint32_t inside = 0, lower = 0, example = 0; };
  std::vector<Seen> seen(v.stemCount);
  const std::vector<std::uint32_t> packed = PackedForms(v);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::uint32_t form = packed[v.tokenForm[i]];
    Seen& s = seen[form & ~kCommonWord];
    if (!words[i].capitalised) ++s.lower;
    else if (MayBeName(words[i], form) && !words[i].sentenceStart && s.inside++ == 0)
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
  const std::vector<std::uint32_t> packed = PackedForms(v);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::uint32_t form = packed[v.tokenForm[i]];
    if (!MayBeName(words[i], form)) continue;
    const std::uint32_t stem = form & ~kCommonWord;
    names[i] = stems.kind[stem] == StemCase::Name ||
               (stems.kind[stem] == StemCase::Mixed && !words[i].sentenceStart && mixedName[stem]);
  }
  return names;
}

}  // namespace kx
