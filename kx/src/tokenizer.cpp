#include "tokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "Letters.h"
#include "byte_runs.h"
#include "parallel.h"

namespace kx {
namespace {

using text::IsDigit;
using text::IsLetter;

constexpr unsigned char kEllipsis = 0x85, kSoftHyphen = 0xAD, kApostrophe = 0x92;

constexpr bool EndMark(unsigned char c) { return c == '.' || c == '!' || c == '?' || c == kEllipsis; }

// Between two letters these keep a word whole: "кто-нибудь", "д'Артаньян".
constexpr bool Joiner(unsigned char c) { return c == '-' || c == '\'' || c == kApostrophe || c == kSoftHyphen; }

// Marks that may stand between a sentence's end and the next word: quotes,
// brackets, dashes, spaces. What comes after them tells whether it ended.
bool Between(unsigned char c) {
  switch (c) {
    case '"': case '\'': case ')': case '(': case ']': case '[': case '-': case '*':
    case 0xAB: case 0xBB: case 0x84: case 0x93: case 0x94: case 0x91: case 0x92: case 0x96: case 0x97:
      return true;
    default:
      return text::IsSpace(c) || EndMark(c);
  }
}

// Abbreviations after which a full stop never ends the sentence, folded.
// Words that are also ordinary words ("им", "нем", "рис") are not here.
constexpr std::array<std::string_view, 27> kAbbreviations = {
    "\xe3\xe3", "\xf1\xec", "\xf1\xf2\xf0", "\xf0\xf3\xe1", "\xea\xee\xef", "\xf2\xfb\xf1", "\xec\xeb\xed",
    "\xec\xeb\xf0\xe4", "\xf3\xeb", "\xee\xe1\xeb", "\xed\xe0\xef\xf0", "\xf1\xf0", "\xe3\xeb", "\xf1\xf2",
    "\xf1\xe2", "\xea\xed", "\xe3\xf0", "\xef\xf0\xee\xf4", "\xe0\xea\xe0\xe4", "\xf2\xee\xe2", "\xe8\xe7\xe4",
    "\xe2\xfb\xef", "\xf2\xe0\xe1\xeb", "\xe0\xed\xe3\xeb", "\xf4\xf0\xe0\xed\xf6", "\xe4\xee\xf6", "\xe5\xe4"};
// (гг см стр руб коп тыс млн млрд ул обл напр ср гл ст св кн гр проф акад тов изд вып табл англ франц доц ед)

// Abbreviations that often close a sentence ("и т. д.", "и др."): the usual
// test, a capital after them, decides.
constexpr std::array<std::string_view, 5> kClosingAbbreviations = {
    "\xe4", "\xef", "\xe4\xf0", "\xef\xf0\xee\xf7", "\xef\xf0"};  // д п др проч пр

// A word's record is made as its two 32-bit units: the compilers would set
// its bit-fields one by one, each read, masked and written back.
constexpr std::uint32_t kStartBit = 1u << 28, kCapitalisedBit = 1u << 29, kAllCapsBit = 1u << 30,
                        kCyrillicBit = 1u << 31;
static_assert(std::bit_cast<std::array<std::uint32_t, 2>>(Word{7, 5, true, false, true, false}) ==
                      std::array<std::uint32_t, 2>{7, 5 | kStartBit | kAllCapsBit} &&
                  std::bit_cast<std::array<std::uint32_t, 2>>(Word{0, 1, false, true, false, true}) ==
                      std::array<std::uint32_t, 2>{0, 1 | kCapitalisedBit | kCyrillicBit},
              "the units hold the fields of Word in this order");

// What the tokeniser does at a byte.
enum class Byte : std::uint8_t { Other, Letter, LineEnd, Digit, EndMark };
constexpr std::array<Byte, 256> MakeBytes() {
  std::array<Byte, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    t[c] = b == '\n' || b == '\r' ? Byte::LineEnd
           : IsLetter(b)          ? Byte::Letter
           : IsDigit(b)           ? Byte::Digit
           : EndMark(b)           ? Byte::EndMark
                                  : Byte::Other;
  }
  return t;
}
constexpr std::array<Byte, 256> kBytes = MakeBytes();

// A word goes on past a letter or a joiner (which WordEnd looks at more closely).
constexpr std::array<bool, 256> MakeGoesOn() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = IsLetter(static_cast<unsigned char>(c)) || Joiner(static_cast<unsigned char>(c));
  return t;
}
constexpr std::array<bool, 256> kGoesOn = MakeGoesOn();

constexpr std::size_t kLongestAbbreviation = [] {
  std::size_t longest = 0;
  for (std::string_view a : kAbbreviations) longest = std::max(longest, a.size());
  return longest;
}();

template <std::size_t N>
bool In(const std::array<std::string_view, N>& list, std::string_view folded) {
  return std::find(list.begin(), list.end(), folded) != list.end();
}

// Where the words go: a vector that grows, for a text read in one pass...
class Grown {
 public:
  explicit Grown(std::vector<Word>& words) : words_(words) {}
  std::size_t Size() const { return words_.size(); }
  const Word& Last() const { return words_.back(); }
  void Add(const std::array<std::uint32_t, 2>& units) {
    static_assert(std::is_trivially_copyable_v<Word>);
    std::memcpy(static_cast<void*>(&words_.emplace_back()), units.data(), sizeof(Word));
  }

 private:
  std::vector<Word>& words_;
};

// ... or a part's room in the words of a text read in parts, which it may
// not outgrow: the words past it are counted, not kept.
class Placed {
 public:
  Placed(Word* at, std::size_t room) : at_(at), room_(room) {}
  std::size_t Size() const { return size_; }
  const Word& Last() const { return last_; }
  void Add(const std::array<std::uint32_t, 2>& units) {
    std::memcpy(static_cast<void*>(&last_), units.data(), sizeof(Word));
    if (size_ < room_) at_[size_] = last_;
    ++size_;
  }
  bool Overflowed() const { return size_ > room_; }

 private:
  Word* at_;
  std::size_t room_, size_ = 0;
  Word last_;
};

template <class Out>
class Tokenizer {
 public:
  // Reads the text from `from`, a line's start (or 0), where nothing read
  // before carries but whether a sentence ended: a part of a text read in
  // parts takes none as ended (and its joiner mends its first word's start).
  Tokenizer(std::string_view text, const Document& document, Out out, std::size_t from = 0)
      : s_(reinterpret_cast<const unsigned char*>(text.data())), n_(text.size()), text_(text), doc_(document),
        words_(out), ended_(from == 0) {
    if (from == 0) return;
    const auto block = std::upper_bound(doc_.blocks.begin(), doc_.blocks.end(), from,
                                        [](std::size_t at, const Block& b) { return at < b.begin; });
    block_ = block == doc_.blocks.begin() ? 0 : static_cast<std::size_t>(block - doc_.blocks.begin()) - 1;
    nextBlock_ = NextBlockBegin(block_);
    inert_ = static_cast<std::size_t>(
        std::lower_bound(doc_.inert.begin(), doc_.inert.end(), from,
                         [](const Span& span, std::size_t at) { return span.end <= at; }) -
        doc_.inert.begin());
    nextInert_ = InertBegin(inert_);
  }
  // Reads [from, to), `to` a line's start or the text's end. The runs are
  // kept in the result, the words in `out`; the table ends at the last word.
  TokenizedText Run(std::size_t from, std::size_t to);
  // Line ends read, and whether a sentence ended after the last word.
  std::uint32_t LineEnds() const { return line_ - 1; }
  bool Ended() const { return ended_; }
  const Out& Words() const { return words_; }

 private:
  // How many letters a word has, and whether all are capitals, all Cyrillic.
  struct Letters {
    std::size_t letters = 0;
    bool capitals = false, cyrillic = false;
  };
  unsigned char At(std::size_t i) const { return i < n_ ? s_[i] : 0; }
  std::size_t WordEnd(std::size_t i, Letters& count) const;
  std::size_t LongWordEnd(std::size_t i, Letters& count) const;
  std::size_t SkipNumber(std::size_t i) const;
  void AddWord(std::size_t b, std::size_t e, const Letters& count);
  bool NextIsSmallLetter(std::size_t i) const;
  bool FullStopEnds(std::size_t at) const;
  std::size_t EndMarks(std::size_t i);
  void LineBreak(std::size_t at, std::size_t next);

  const unsigned char* s_;
  std::size_t n_;
  std::string_view text_;
  const Document& doc_;
  std::size_t block_ = 0, inert_ = 0;  // the document's block and inert span at the reading place
  std::size_t nextBlock_ = NextBlockBegin(0), nextInert_ = InertBegin(0);  // where each next one begins
  std::size_t NextBlockBegin(std::size_t block) const {
    return block + 1 < doc_.blocks.size() ? doc_.blocks[block + 1].begin : SIZE_MAX;
  }
  std::size_t InertBegin(std::size_t k) const { return k < doc_.inert.size() ? doc_.inert[k].begin : SIZE_MAX; }
  Out words_;
  TokenizedText out_;
  std::uint32_t line_ = 1;
  std::uint32_t runLine_ = 0;            // the line of the last line run (0: none yet)
  std::size_t runBlock_ = SIZE_MAX;      // the block of the last block run
  bool ended_;               // a sentence end since the last word (or the text's start)
  std::size_t lastEnd_ = 0;  // end of the last word
};

// Most words: a run of А..я shorter than kWide, and no joiner after it.
template <class Out>
inline std::size_t Tokenizer<Out>::WordEnd(std::size_t i, Letters& count) const {
  if constexpr (bytes::kWide > 0) {
    if (i + bytes::kWide <= n_) {
      const bytes::AlphaRun run = bytes::AlphaRunAt(s_ + i);
      const std::size_t e = i + run.length;
      if (run.length - 1 < bytes::kWide - 1 && !kGoesOn[s_[e]]) {
        count = {run.length, !run.small, true};
        return e;
      }
    }
  }
  return LongWordEnd(i, count);
}

// The letters are looked at on the way: the word is read once.
template <class Out>
std::size_t Tokenizer<Out>::LongWordEnd(std::size_t i, Letters& count) const {
  const unsigned char* s = s_;
  const std::size_t n = n_, begin = i;
  std::size_t joiners = 0;
  std::uint8_t all = 0xFF;  // the bits every letter has
  while (i < n) {
    if constexpr (bytes::kWide > 0) {
      // А..я, most letters of a text, many at a time.
      if (i + bytes::kWide <= n) {
        const bytes::AlphaRun run = bytes::AlphaRunAt(s + i);
        if (run.small) all &= ~text::kUpper;  // (each is a Cyrillic letter)
        i += run.length;
        if (run.length == bytes::kWide) continue;
        if (i >= n) break;
      }
    }
    const std::uint8_t bits = text::kChars.bits[s[i]];
    if (bits & text::kLetter) {
      all &= bits;
    } else if (Joiner(s[i]) && IsLetter(At(i + 1)) && i > 0 && IsLetter(s[i - 1])) {
      ++joiners;  // between letters: no letter itself
    } else {
      break;
    }
    ++i;
  }
  count = {i - begin - joiners, (all & text::kUpper) != 0, (all & text::kCyrillic) != 0};
  return i;
}

// Digits with inner decimal points or commas ("3,5", "3.5"), and letters
// glued to them ("5-й", "1812г"): a number, not a word.
template <class Out>
std::size_t Tokenizer<Out>::SkipNumber(std::size_t i) const {
  while (i < n_ && (IsDigit(s_[i]) || ((s_[i] == '.' || s_[i] == ',') && IsDigit(At(i + 1))))) ++i;
  if (At(i) == '-' && IsLetter(At(i + 1))) ++i;
  Letters ignored;
  return IsLetter(At(i)) ? WordEnd(i, ignored) : i;
}

template <class Out>
void Tokenizer<Out>::AddWord(std::size_t b, std::size_t e, const Letters& count) {
  const std::size_t index = words_.Size();
  if (line_ != runLine_) {
    out_.lineRuns.Start(index);
    out_.runLines.push_back(runLine_ = line_);
  }
  while (nextBlock_ <= b) nextBlock_ = NextBlockBegin(++block_);
  if (block_ != runBlock_) {
    out_.blockRuns.Start(index);
    out_.runBlocks.push_back(static_cast<std::uint32_t>(runBlock_ = block_));
  }
  const bool starts = ended_;
  if (starts) {
    out_.sentenceRuns.Start(index);
    ended_ = false;
  }
  const std::array<std::uint32_t, 2> units = {
      static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(e - b) | (starts ? kStartBit : 0) |
                                         (text::IsUpper(s_[b]) ? kCapitalisedBit : 0) |
                                         (count.letters > 1 && count.capitals ? kAllCapsBit : 0) |
                                         (count.cyrillic ? kCyrillicBit : 0)};
  words_.Add(units);
  lastEnd_ = e;
}

// Past quotes, brackets, dashes, spaces and line ends: is the next thing a
// small letter, which continues the sentence ("— Ты куда? — спросил он")?
template <class Out>
bool Tokenizer<Out>::NextIsSmallLetter(std::size_t i) const {
  while (i < n_ && Between(s_[i])) ++i;
  return i < n_ && text::IsLower(s_[i]);
}

// A full stop right after a word ends the sentence unless the word is an
// initial ("А. С. Пушкин") or an abbreviation ("т. е.", "см.").
template <class Out>
bool Tokenizer<Out>::FullStopEnds(std::size_t at) const {
  if (lastEnd_ != at || words_.Size() == 0) return true;
  const Word& w = words_.Last();
  const std::string_view word = text_.substr(w.begin, w.length);
  // Longer than every abbreviation, soft hyphens aside: no abbreviation.
  if (w.length > kLongestAbbreviation && word.find(static_cast<char>(kSoftHyphen)) == std::string_view::npos)
    return true;
  std::string folded;
  FoldWord(word, folded);
  if (w.length == 1) {
    // A capital is an initial, but "Я." ends; a small letter is an
    // abbreviation (т. е. г. в.), "я." ends, and д, п may.
    if (w.capitalised) return static_cast<unsigned char>(folded[0]) == 0xFF;
    if (static_cast<unsigned char>(folded[0]) == 0xFF) return true;
    return In(kClosingAbbreviations, folded);
  }
  if (In(kAbbreviations, folded)) return false;
  return true;
}

// A run of . ! ? … counts as one end ("?!", "!!!", "?.."), when the next
// word does not begin with a small letter.
template <class Out>
std::size_t Tokenizer<Out>::EndMarks(std::size_t i) {
  const std::size_t begin = i;
  while (i < n_ && EndMark(s_[i])) ++i;
  const bool lone = i - begin == 1 && s_[begin] == '.';
  // "www.site.ru", "т.е.": a full stop with a letter right after it.
  if (lone && IsLetter(At(i)) && text::IsLower(At(i))) return i;
  if (lone && !FullStopEnds(begin)) return i;
  if (!NextIsSmallLetter(i)) ended_ = true;
  return i;
}

// A paragraph ends its sentence unless it stops on a comma, a colon, a
// hyphen or an opening mark, or the next line goes on with a small letter
// (a text broken into lines of a fixed width).
template <class Out>
void Tokenizer<Out>::LineBreak(std::size_t at, std::size_t next) {
  ++line_;
  std::size_t last = at;
  while (last > 0 && text::IsSpace(s_[last - 1])) --last;
  const unsigned char c = last > 0 ? s_[last - 1] : 0;
  const bool goesOn = c == ',' || c == ':' || c == ';' || c == '-' || c == '(' || c == 0xAB || c == 0x84;
  if (!ended_ && !goesOn && !NextIsSmallLetter(next)) ended_ = true;
}

template <class Out>
TokenizedText Tokenizer<Out>::Run(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to;) {
    if (i >= nextInert_) {
      while (inert_ < doc_.inert.size() && doc_.inert[inert_].end <= i) ++inert_;
      if (inert_ < doc_.inert.size() && doc_.inert[inert_].begin <= i) i = doc_.inert[inert_++].end;  // no word, no sentence end
      nextInert_ = InertBegin(inert_);
      continue;
    }
    const unsigned char c = s_[i];
    switch (kBytes[c]) {
      case Byte::LineEnd: {
        const std::size_t at = i;
        i += (c == '\r' && At(i + 1) == '\n') ? 2 : 1;
        LineBreak(at, i);
        break;
      }
      case Byte::Letter:
        for (;;) {
          Letters count;
          const std::size_t e = WordEnd(i, count);
          const bool code = IsDigit(At(e)) || (i > 0 && IsDigit(s_[i - 1]));  // "А4": a code, not a word
          if (!code) AddWord(i, e, count);
          i = e;
          if (code) break;
          // Words parted by spaces, commas, quotes and dashes, most of a
          // text, one after another.
          const std::size_t stop = std::min(n_, nextInert_);
          while (i < stop && kBytes[s_[i]] == Byte::Other) ++i;
          if (i >= stop || kBytes[s_[i]] != Byte::Letter) break;
        }
        break;
      case Byte::Digit: i = SkipNumber(i); break;
      case Byte::EndMark: i = EndMarks(i); break;
      case Byte::Other: {
        // Spaces, commas, quotes, dashes: up to the next thing that counts.
        const std::size_t stop = std::min(n_, nextInert_);
        do ++i;
        while (i < stop && kBytes[s_[i]] == Byte::Other);
        break;
      }
    }
  }
  const std::size_t words = words_.Size();
  for (WordRuns* runs : {&out_.sentenceRuns, &out_.lineRuns, &out_.blockRuns}) runs->Cover(words);
  out_.sentences = out_.sentenceRuns.Count();
  return std::move(out_);
}

// Lines: one per line end, and the last one if it has no line end.
std::uint32_t Lines(std::string_view text, std::uint32_t lineEnds) {
  return lineEnds + (!text.empty() && text.back() != '\n' && text.back() != '\r' ? 1 : 0);
}

TokenizedText InOnePass(std::string_view text, const Document& document) {
  std::vector<Word> words;
  words.reserve(text.size() / 6);  // Russian prose has a word in every six or seven bytes
  Tokenizer<Grown> reader(text, document, Grown(words));
  TokenizedText t = reader.Run(0, text.size());
  t.words = std::move(words);
  t.lines = Lines(text, reader.LineEnds());
  return t;
}

// At most how many words [from, to) holds: a word begins at a letter after
// a non-letter, or where a piece of no words ends.
// `letterStarts`: LetterStarts of the range, when known.
std::size_t WordsAtMost(std::string_view text, const Document& document, std::size_t from, std::size_t to,
                        std::optional<std::size_t> letterStarts = std::nullopt) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t starts = letterStarts ? *letterStarts : LetterStarts(text, from, to);
  const auto endsIn = [&](std::size_t at) {
    return std::lower_bound(document.inert.begin(), document.inert.end(), at,
                            [](const Span& span, std::size_t a) { return span.end < a; });
  };
  return starts + static_cast<std::size_t>(endsIn(to) - endsIn(from));
}


}  // namespace

TokenizedText TokenizeInParts(std::string_view text, const Document& document, const std::vector<std::size_t>& starts) {
  const std::size_t parts = starts.size();
  if (parts <= 1) return InOnePass(text, document);
  const auto end = [&](std::size_t k) { return k + 1 < parts ? starts[k + 1] : text.size(); };
  // Each part writes its words into its own room of one vector, sized by
  // counting first, so that the words are never held twice.
  std::vector<std::size_t> room(parts + 1, 0);
  if (document.partStarts == starts) {  // (the structure's parts counted their letters)
    for (std::size_t k = 0; k < parts; ++k)
      room[k + 1] = WordsAtMost(text, document, starts[k], end(k), document.partLetterStarts[k]);
  } else {
    RunParts(parts, [&](std::size_t k) { room[k + 1] = WordsAtMost(text, document, starts[k], end(k)); });
  }
  for (std::size_t k = 0; k < parts; ++k) room[k + 1] += room[k];
  TokenizedText t;
  t.words.resize(room[parts]);
  struct Part {
    TokenizedText runs;
    std::size_t words = 0;
    std::uint32_t lineEnds = 0;
    bool ended = false, overflowed = false;
  };
  std::vector<Part> part(parts);
  RunParts(parts, [&](std::size_t k) {
    Tokenizer<Placed> reader(text, document, Placed(t.words.data() + room[k], room[k + 1] - room[k]), starts[k]);
    part[k].runs = reader.Run(starts[k], end(k));
    part[k].words = reader.Words().Size();
    part[k].overflowed = reader.Words().Overflowed();
    part[k].lineEnds = reader.LineEnds();
    part[k].ended = reader.Ended();
  });
  if (std::any_of(part.begin(), part.end(), [](const Part& p) { return p.overflowed; })) {
    t = {};  // (the count is a bound: not reached)
    return InOnePass(text, document);
  }
  // The words one after another, and the runs of each part after the last's.
  std::size_t words = 0;
  for (std::size_t k = 0; k < parts; ++k) {
    if (words != room[k]) std::memmove(t.words.data() + words, t.words.data() + room[k], part[k].words * sizeof(Word));
    words += part[k].words;
  }
  t.words.resize(words);
  for (WordRuns* runs : {&t.sentenceRuns, &t.lineRuns, &t.blockRuns}) runs->Reset(words);
  std::uint32_t lineEnds = 0;
  bool ended = true;  // a sentence ended before the part's first word
  for (std::size_t k = 0, first = 0; k < parts; first += part[k].words, ++k) {
    Part& p = part[k];
    if (p.words > 0) {
      t.sentenceRuns.Place(p.runs.sentenceRuns, first);
      t.lineRuns.Place(p.runs.lineRuns, first);
      t.blockRuns.Place(p.runs.blockRuns, first);
      if (ended && !p.runs.sentenceRuns.Starts(0)) {
        t.sentenceRuns.Mark(first, true);
        t.words[first].sentenceStart = 1;
      }
      // A line's words are all in one part; a block's may not be.
      for (std::uint32_t line : p.runs.runLines) t.runLines.push_back(line + lineEnds);
      std::size_t block = 0;
      if (!t.runBlocks.empty() && t.runBlocks.back() == p.runs.runBlocks[0]) {
        t.blockRuns.Mark(first, false);
        block = 1;
      }
      t.runBlocks.insert(t.runBlocks.end(), p.runs.runBlocks.begin() + block, p.runs.runBlocks.end());
      ended = p.ended;
    } else {
      ended = ended || p.ended;
    }
    lineEnds += p.lineEnds;
  }
  for (WordRuns* runs : {&t.sentenceRuns, &t.lineRuns, &t.blockRuns}) runs->Recount();
  t.sentences = t.sentenceRuns.Count();
  t.lines = Lines(text, lineEnds);
  return t;
}

TokenizedText Tokenize(std::string_view text, const Document& document) {
  return TokenizeInParts(text, document, LineStarts(text, PartsFor(text.size(), kPartBytes)));
}

TokenizedText Tokenize(std::string_view text) { return Tokenize(text, ReadStructure(text)); }

void FoldWord(std::string_view word, std::string& out) {
  for (char c : word) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b != kSoftHyphen) out.push_back(static_cast<char>(text::FoldChar(b)));
  }
}

}  // namespace kx
