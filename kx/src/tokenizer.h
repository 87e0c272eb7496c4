// Words, sentences and lines of a decoded (Windows-1251) text.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document.h"

namespace kx {

// One for every word of a text, so kept small: the flags share a 32-bit
// unit with the length, which no text the checker takes (128 MB at most)
// makes longer than 28 bits hold. Its line, sentence and block are kept by
// runs in TokenizedText.
struct Word {
  std::uint32_t begin = 0;              // byte offset of the word in the text
  std::uint32_t length : 28 = 0;        // bytes; a hyphenated word is one word
  std::uint32_t sentenceStart : 1 = 0;  // first word of its sentence
  std::uint32_t capitalised : 1 = 0;    // its first letter is a capital
  std::uint32_t allCaps : 1 = 0;        // every letter is a capital (and more than one)
  std::uint32_t cyrillic : 1 = 0;       // made of Cyrillic letters (and hyphens)
};
static_assert(sizeof(Word) == 8, "a word takes two 32-bit units");

// Runs of consecutive words (the sentences, lines or blocks of a text): which
// words begin one, and the index of any word's run in constant time, from a
// bit for each word and the count of runs begun before each 64 words.
class WordRuns {
 public:
  // A run begins at `word`, after the words of every run begun so far.
  void Start(std::size_t word) {
    Cover(word + 1);
    bits_[word >> 6] |= std::uint64_t{1} << (word & 63);
    ++runs_;
  }
  // The text has `words` words: the last run ends with it.
  void Cover(std::size_t words) {
    while (bits_.size() << 6 < words) {
      bits_.push_back(0);
      before_.push_back(runs_);
    }
  }
  bool Starts(std::size_t word) const { return (bits_[word >> 6] >> (word & 63)) & 1; }
  // The 0-based index of the run that holds `word` (the first word begins one).
  std::uint32_t Of(std::size_t word) const {
    const std::uint64_t upTo = bits_[word >> 6] & (~std::uint64_t{0} >> (63 - (word & 63)));
    return before_[word >> 6] + static_cast<std::uint32_t>(std::popcount(upTo)) - 1;
  }
  std::uint32_t Count() const { return runs_; }

  // Joining the runs of a text read in parts: a table of `words` words and
  // no run (Reset), each part's runs placed at its first word's index
  // (Place), starts set or cleared where the parts meet (Mark), then the
  // counts made again (Recount).
  void Place(const WordRuns& part, std::size_t at) {
    const std::size_t shift = at & 63;
    for (std::size_t j = 0; j < part.bits_.size(); ++j) {
      const std::uint64_t bits = part.bits_[j];
      if (bits == 0) continue;
      const std::size_t to = (at >> 6) + j;
      bits_[to] |= bits << shift;
      if (shift != 0 && (bits >> (64 - shift)) != 0) bits_[to + 1] |= bits >> (64 - shift);
    }
  }
  void Mark(std::size_t word, bool starts) {
    const std::uint64_t bit = std::uint64_t{1} << (word & 63);
    bits_[word >> 6] = starts ? bits_[word >> 6] | bit : bits_[word >> 6] & ~bit;
  }
  void Reset(std::size_t words) {
    bits_.assign((words + 63) >> 6, 0);
    before_.resize(bits_.size());
  }
  void Recount() {
    runs_ = 0;
    for (std::size_t j = 0; j < bits_.size(); ++j) {
      before_[j] = runs_;
      runs_ += static_cast<std::uint32_t>(std::popcount(bits_[j]));
    }
  }

 private:
  std::vector<std::uint64_t> bits_;    // bit w % 64 of bits_[w / 64]: word w begins a run
  std::vector<std::uint32_t> before_;  // runs begun before word 64 k
  std::uint32_t runs_ = 0;
};

struct TokenizedText {
  std::vector<Word> words;
  std::uint32_t sentences = 0;
  std::uint32_t lines = 0;
  // Sentences, lines and blocks as runs of words. A sentence's index is its
  // run's; a line or a block without words has no run.
  WordRuns sentenceRuns, lineRuns, blockRuns;
  std::vector<std::uint32_t> runLines;   // the line of each line run
  std::vector<std::uint32_t> runBlocks;  // the document's block of each block run

  // The 0-based index of the word's sentence.
  std::uint32_t SentenceOf(std::size_t word) const { return sentenceRuns.Of(word); }
  // The 1-based line of the word's first letter.
  std::uint32_t LineOf(std::size_t word) const { return runLines[lineRuns.Of(word)]; }
  // The index of the word's block in the document: repeats count only within one.
  std::uint32_t BlockOf(std::size_t word) const { return runBlocks[blockRuns.Of(word)]; }
  bool StartsLine(std::size_t word) const { return lineRuns.Starts(word); }
  bool StartsBlock(std::size_t word) const { return blockRuns.Starts(word); }
};

// Words are runs of Cyrillic or Latin letters with inner hyphens and
// apostrophes ("кто-нибудь", "д'Артаньян"); numbers, letters glued to digits
// ("5-й", "А4") and punctuation are not words. Sentence ends are . ! ? and the
// ellipsis, a run of them counting once ("?!", "?.."), but not before a small
// letter ("— Куда? — спросил он"), not after abbreviations (т. е., см., г.; и
// т. д. only before a capital), initials ("А. С. Пушкин") or within numbers
// (3,5 and 3.5). A line end closes a sentence unless the line stops on a comma,
// colon or hyphen or the next line goes on with a small letter. Lines end at
// LF, CR LF and a lone CR. The pieces of the text that the document marks as
// no words of it (paths, identifiers, code) are passed over; each word knows
// its block.
TokenizedText Tokenize(std::string_view text, const Document& document);
// The same, reading the document's structure first.
TokenizedText Tokenize(std::string_view text);

// A large text is read in parts on threads, each from a line's start (see
// LineStarts), where only "did a sentence end?" carries from the line
// before (a part's words, lines and runs are then joined in order): the
// result is the same as one pass's whatever the parts. Tokenize(text,
// document) with one part from each of `starts` (ascending line starts, the
// first 0):
TokenizedText TokenizeInParts(std::string_view text, const Document& document, const std::vector<std::size_t>& starts);

// The word as it is matched: lower case, ё read as е. Appends to `out`.
void FoldWord(std::string_view word, std::string& out);

}  // namespace kx
