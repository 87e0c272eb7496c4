// Pairs of alike words standing too close: the tautologies of the report.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "tokenizer.h"
#include "vocabulary.h"

namespace kx {

struct Pair {
  std::uint32_t first = 0;   // index of the earlier word
  std::uint32_t second = 0;  // index of the later word
  int distance = 0;          // in words
  int similarity = 0;
  int badness = 0;
  bool intended = false;     // the signs say the writer meant it (a figure of speech)
};

// A set of the words of a text, a bit for each, made 64 words at a time.
class WordSet {
 public:
  explicit WordSet(std::size_t words = 0) : bits_((words + 63) / 64, 0) {}
  bool Has(std::size_t word) const { return (bits_[word >> 6] >> (word & 63)) & 1; }
  // Words 64 c to 64 c + 63, a bit for each.
  void SetChunk(std::size_t c, std::uint64_t bits) { bits_[c] = bits; }
  std::uint64_t Chunk(std::size_t c) const { return bits_[c]; }
  std::size_t Chunks() const { return bits_.size(); }

 private:
  std::vector<std::uint64_t> bits_;
};

struct PairSettings {
  int context = 9;
  int threshold = 600;
};

// Which words take part at all: not function words, not among the frequent
// forms, not Roman numerals, single letters or short foreign words, not
// names (`names` flags, empty when names are checked too); in a text of
// Russian words mostly, its Latin words are names too.
WordSet CheckedWords(std::string_view text, const std::vector<Word>& words, const Vocabulary& v,
                     const std::vector<bool>& names);

// For each checked word, its worst partner among the checked words at most
// `context` words before it, when that pair's badness reaches `threshold`;
// a word repeated three times thus gives two pairs, not three. Fixed pairs
// («друг друга») and repeats for emphasis («долго, долго») are left out;
// the badness is weighed by the signs of intent and of a slip (intent.h).
// The pairs come in text order of their later word.
std::vector<Pair> FindPairs(std::string_view text, const TokenizedText& tokens, const Vocabulary& v,
                            const WordSet& checked, const PairSettings& settings, std::size_t parts = 1);

// The same search split by ranges of words, for threads: each part reads
// the `context` words before its range first, so that it finds and weighs
// exactly the pairs one pass finds in its range; the parts' pairs, taken in
// order, are those of one pass whatever the split. Search(k) of different
// parts may run at once; Pairs() once all have.
class PairSearch {
 public:
  PairSearch(std::string_view text, const TokenizedText& tokens, const Vocabulary& v, const WordSet& checked,
             const PairSettings& settings, std::size_t parts);
  std::size_t Parts() const { return found_.size(); }
  void Search(std::size_t part);
  std::vector<Pair> Pairs();

  // How many parts a text of `words` words and `forms` forms is worth on
  // `threads` threads: one for all but large texts, as a thread's start
  // costs more than a short text's whole search; and no more than the room
  // of their tables allows (each part keeps a few bytes for each form).
  static std::size_t PartsFor(std::size_t words, std::size_t forms, std::size_t threads);

 private:
  struct Quick {
    std::uint32_t stem, families;  // families: a bit for each lemma family
    std::uint32_t head : 31;       // the first three bytes
    std::uint32_t rootless : 1;    // short, or not Cyrillic
  };
  std::string_view text_;
  const TokenizedText& tokens_;
  const Vocabulary& v_;
  const WordSet& checked_;
  PairSettings settings_;
  std::vector<Quick> quick_;  // for each form
  std::uint32_t stemCount_ = 0;
  std::vector<std::vector<Pair>> found_;  // for each part
};

}  // namespace kx
