// Which words are taken for proper names. The rule, per stem: a stem that
// the text writes with a capital inside a sentence and never in lower case is
// a name everywhere, at sentence starts too ("Алеша", "Алешу"). A stem seen
// both ways ("Вера" and "вера") is a name only where it is capitalised inside
// a sentence. A capital at a sentence start alone says nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "tokenizer.h"
#include "vocabulary.h"

namespace kx {

enum class StemCase : std::uint8_t { Plain, Name, Mixed };

struct NameStems {
  std::vector<StemCase> kind;        // by stem id
  std::vector<std::uint32_t> mixed;  // stems of kind Mixed, most frequent first
  std::vector<std::uint32_t> mixedExample;  // a capitalised word of each, by index into words
};

NameStems ClassifyStems(const std::vector<Word>& words, const Vocabulary& v);

// One flag per word: taken for a name. `mixedAreNames[k]` is the decision for
// `stems.mixed[k]` (by default true: a capital inside a sentence marks a name).
std::vector<bool> NameWords(const std::vector<Word>& words, const Vocabulary& v, const NameStems& stems,
                            const std::vector<bool>& mixedAreNames);

}  // namespace kx
