#include "names.h"

#include <algorithm>

#include "parallel.h"

namespace kx {

namespace {

bool CapitalisedWord(const Word& w) { return w.capitalised && !w.allCaps; }

// What the loops over the words need of each form, packed: its stem, and
// whether the dictionary knows it as a common word alone (then a capital
// does not make it a name: «нажмите кнопку Шрифт» is the word «шрифт»). Read
// for every word, so a small array rather than the forms' records.
constexpr std::uint32_t kCommonWord = 1u << 31;

// Part `k` of `parts` of the packed forms.
void PackForms(const Vocabulary& v, std::size_t parts, std::size_t k, std::vector<std::uint32_t>& packed) {
  for (std::size_t id = PartBegin(v.forms.size(), parts, k); id < PartBegin(v.forms.size(), parts, k + 1); ++id)
    packed[id] = v.forms[id].stem | (v.forms[id].commonWord ? kCommonWord : 0);
}

bool MayBeName(const Word& w, std::uint32_t packed) { return CapitalisedWord(w) && !(packed & kCommonWord); }

// A large text's words go to threads in parts (as its vocabulary's did, and
// not above the size where that is read in one run: each part counts into
// an array of all the stems).
constexpr std::size_t MinWordsPerPart = 40000;
constexpr std::size_t MaxWordsInParts = 1000000;

std::size_t WordParts(std::size_t words) { return words > MaxWordsInParts ? 1 : PartsFor(words, MinWordsPerPart); }

// The begin of part `k` of the words, on a multiple of 64: parts write whole
// words of a std::vector<bool>'s bits.
std::size_t WordsBegin(std::size_t words, std::size_t parts, std::size_t k) {
  return k == parts ? words : PartBegin(words, parts, k) / 64 * 64;
}

struct Seen { std::uint32_t inside = 0, lower = 0, example = 0; };

// How the words [begin, end) write each stem: in lower case, capitalised
// inside a sentence (and the first such word).
void CountStems(const std::vector<Word>& words, const Vocabulary& v, const std::vector<std::uint32_t>& packed,
                std::size_t begin, std::size_t end, std::vector<Seen>& seen) {
  for (std::size_t i = begin; i < end; ++i) {
    const std::uint32_t form = packed[v.tokenForm[i]];
    Seen& s = seen[form & ~kCommonWord];
    if (!words[i].capitalised) ++s.lower;
    else if (MayBeName(words[i], form) && !words[i].sentenceStart && s.inside++ == 0)
      s.example = static_cast<std::uint32_t>(i);
  }
}

}  // namespace

NameStems ClassifyStems(const std::vector<Word>& words, const Vocabulary& v) {
  const std::size_t parts = WordParts(words.size());
  std::vector<std::uint32_t> packed(v.forms.size());
  // Made here: memory a thread takes stays in its own heap after.
  std::vector<std::vector<Seen>> counted(parts, std::vector<Seen>(v.stemCount));
  std::vector<Seen>& seen = counted[0];
  RunPhases(parts, {
    [&](std::size_t k) { PackForms(v, parts, k, packed); },
    [&](std::size_t k) {
      CountStems(words, v, packed, PartBegin(words.size(), parts, k), PartBegin(words.size(), parts, k + 1), counted[k]);
    },
    // The parts' counts added up, a range of the stems each; the example is
    // the first part's that has one.
    [&](std::size_t k) {
      if (parts == 1) return;
      for (std::size_t stem = PartBegin(v.stemCount, parts, k); stem < PartBegin(v.stemCount, parts, k + 1); ++stem) {
        Seen& s = seen[stem];
        for (std::size_t part = 1; part < parts; ++part) {
          const Seen& more = counted[part][stem];
          if (s.inside == 0) s.example = more.example;
          s.inside += more.inside;
          s.lower += more.lower;
        }
      }
    },
  });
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
  std::vector<std::uint32_t> packed(v.forms.size());
  const std::size_t parts = WordParts(words.size());
  RunPhases(parts, {[&](std::size_t k) { PackForms(v, parts, k, packed); }, [&](std::size_t k) {
    for (std::size_t i = WordsBegin(words.size(), parts, k), end = WordsBegin(words.size(), parts, k + 1); i < end; ++i) {
      const std::uint32_t form = packed[v.tokenForm[i]];
      if (!MayBeName(words[i], form)) continue;
      const std::uint32_t stem = form & ~kCommonWord;
      names[i] = stems.kind[stem] == StemCase::Name ||
                 (stems.kind[stem] == StemCase::Mixed && !words[i].sentenceStart && mixedName[stem]);
    }
  }});
  return names;
}

}  // namespace kx
