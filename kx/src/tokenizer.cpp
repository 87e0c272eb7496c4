#include "tokenizer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Letters.h"

namespace kx {
namespace {

using text::IsDigit;
using text::IsLetter;

constexpr unsigned char kEllipsis = 0x85, kSoftHyphen = 0xAD, kApostrophe = 0x92;

bool EndMark(unsigned char c) { return c == '.' || c == '!' || c == '?' || c == kEllipsis; }

// Between two letters these keep a word whole: "кто-нибудь", "д'Артаньян".
bool Joiner(unsigned char c) { return c == '-' || c == '\'' || c == kApostrophe || c == kSoftHyphen; }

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

template <std::size_t N>
bool In(const std::array<std::string_view, N>& list, std::string_view folded) {
  return std::find(list.begin(), list.end(), folded) != list.end();
}

class Tokenizer {
 public:
  Tokenizer(std::string_view text, const Document& document)
      : s_(reinterpret_cast<const unsigned char*>(text.data())), n_(text.size()), text_(text), doc_(document) {}
  TokenizedText Run();

 private:
  // How many letters a word has, and whether all are capitals, all Cyrillic.
  struct Letters {
    std::size_t letters = 0;
    bool capitals = false, cyrillic = false;
  };
  unsigned char At(std::size_t i) const { return i < n_ ? s_[i] : 0; }
  std::size_t WordEnd(std::size_t i, Letters& count) const;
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
  TokenizedText out_;
  std::uint32_t line_ = 1;
  bool ended_ = true;        // a sentence end since the last word (or no word yet)
  std::size_t lastEnd_ = 0;  // end of the last word
};

// The letters are looked at on the way: the word is read once.
std::size_t Tokenizer::WordEnd(std::size_t i, Letters& count) const {
  const unsigned char* s = s_;
  const std::size_t n = n_, begin = i;
  std::size_t joiners = 0;
  std::uint8_t all = 0xFF;  // the bits every letter has
  for (; i < n; ++i) {
    const std::uint8_t bits = text::kChars.bits[s[i]];
    if (bits & text::kLetter) {
      all &= bits;
    } else if (Joiner(s[i]) && IsLetter(At(i + 1)) && i > 0 && IsLetter(s[i - 1])) {
      ++joiners;  // between letters: no letter itself
    } else {
      break;
    }
  }
  count = {i - begin - joiners, (all & text::kUpper) != 0, (all & text::kCyrillic) != 0};
  return i;
}

// Digits with inner decimal points or commas ("3,5", "3.5"), and letters
// glued to them ("5-й", "1812г"): a number, not a word.
std::size_t Tokenizer::SkipNumber(std::size_t i) const {
  while (i < n_ && (IsDigit(s_[i]) || ((s_[i] == '.' || s_[i] == ',') && IsDigit(At(i + 1))))) ++i;
  if (At(i) == '-' && IsLetter(At(i + 1))) ++i;
  Letters ignored;
  return IsLetter(At(i)) ? WordEnd(i, ignored) : i;
}

void Tokenizer::AddWord(std::size_t b, std::size_t e, const Letters& count) {
  const std::size_t index = out_.words.size();
  Word w;
  w.begin = static_cast<std::uint32_t>(b);
  w.length = static_cast<std::uint32_t>(e - b);
  if (out_.runLines.empty() || out_.runLines.back() != line_) {
    out_.lineRuns.Start(index);
    out_.runLines.push_back(line_);
  }
  while (nextBlock_ <= b) nextBlock_ = NextBlockBegin(++block_);
  if (out_.runBlocks.empty() || out_.runBlocks.back() != block_) {
    out_.blockRuns.Start(index);
    out_.runBlocks.push_back(static_cast<std::uint32_t>(block_));
  }
  if (ended_) {
    out_.sentenceRuns.Start(index);
    w.sentenceStart = true;
    ended_ = false;
  }
  w.capitalised = text::IsUpper(s_[b]);
  w.allCaps = count.letters > 1 && count.capitals;
  w.cyrillic = count.cyrillic;
  out_.words.push_back(w);
  lastEnd_ = e;
}

// Past quotes, brackets, dashes, spaces and line ends: is the next thing a
// small letter, which continues the sentence ("— Ты куда? — спросил он")?
bool Tokenizer::NextIsSmallLetter(std::size_t i) const {
  while (i < n_ && Between(s_[i])) ++i;
  return i < n_ && text::IsLower(s_[i]);
}

// A full stop right after a word ends the sentence unless the word is an
// initial ("А. С. Пушкин") or an abbreviation ("т. е.", "см.").
bool Tokenizer::FullStopEnds(std::size_t at) const {
  if (lastEnd_ != at || out_.words.empty()) return true;
  const Word& w = out_.words.back();
  std::string folded;
  FoldWord(text_.substr(w.begin, w.length), folded);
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
std::size_t Tokenizer::EndMarks(std::size_t i) {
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
void Tokenizer::LineBreak(std::size_t at, std::size_t next) {
  ++line_;
  std::size_t last = at;
  while (last > 0 && text::IsSpace(s_[last - 1])) --last;
  const unsigned char c = last > 0 ? s_[last - 1] : 0;
  const bool goesOn = c == ',' || c == ':' || c == ';' || c == '-' || c == '(' || c == 0xAB || c == 0x84;
  if (!ended_ && !goesOn && !NextIsSmallLetter(next)) ended_ = true;
}

TokenizedText Tokenizer::Run() {
  out_.words.reserve(n_ / 6);  // Russian prose has a word in every six or seven bytes
  for (std::size_t i = 0; i < n_;) {
    if (i >= nextInert_) {
      while (inert_ < doc_.inert.size() && doc_.inert[inert_].end <= i) ++inert_;
      if (inert_ < doc_.inert.size() && doc_.inert[inert_].begin <= i) i = doc_.inert[inert_++].end;  // no word, no sentence end
      nextInert_ = InertBegin(inert_);
      continue;
    }
    const unsigned char c = s_[i];
    if (c == '\n' || c == '\r') {
      const std::size_t at = i;
      i += (c == '\r' && At(i + 1) == '\n') ? 2 : 1;
      LineBreak(at, i);
    } else if (IsLetter(c)) {
      Letters count;
      const std::size_t e = WordEnd(i, count);
      if (IsDigit(At(e)) || (i > 0 && IsDigit(s_[i - 1]))) i = e;  // "А4": a code, not a word
      else AddWord(i, e, count), i = e;
    } else if (IsDigit(c)) {
      i = SkipNumber(i);
    } else if (EndMark(c)) {
      i = EndMarks(i);
    } else {
      ++i;
    }
  }
  const std::size_t words = out_.words.size();
  for (WordRuns* runs : {&out_.sentenceRuns, &out_.lineRuns, &out_.blockRuns}) runs->Cover(words);
  out_.sentences = out_.sentenceRuns.Count();
  // Lines: one per line end, and the last one if it has no line end.
  out_.lines = line_ - 1 + (n_ > 0 && s_[n_ - 1] != '\n' && s_[n_ - 1] != '\r' ? 1 : 0);
  return std::move(out_);
}

}  // namespace

TokenizedText Tokenize(std::string_view text, const Document& document) { return Tokenizer(text, document).Run(); }

TokenizedText Tokenize(std::string_view text) { return Tokenize(text, ReadStructure(text)); }

void FoldWord(std::string_view word, std::string& out) {
  for (char c : word) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b != kSoftHyphen) out.push_back(static_cast<char>(text::FoldChar(b)));
  }
}

}  // namespace kx
