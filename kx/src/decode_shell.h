// The repair of text that went through the shell's narrow conversion (see
// decode_cp866.h): which CP866 letters are really 1251 punctuation.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Cp866.h"
#include "decode_words.h"
#include "Letters.h"
#include "parallel.h"

namespace kx::shell {

using ByteTable = text::ByteMap;

// The shell's output: its bytes 0xB0..0xBF are 1251 characters that passed
// through unchanged (», °, №...), never line drawing.
constexpr ByteTable MakeShellTable() {
  ByteTable t = text::Cp866Shown;
  for (int b = 0xB0; b <= 0xBF; ++b) t[b] = static_cast<unsigned char>(b);
  return t;
}

inline constexpr ByteTable kDos = text::Cp866Shown;  // CP866 read as what it shows
inline constexpr ByteTable kShell = MakeShellTable();

// What a CP866 letter byte is when it came from the 1251 punctuation byte of
// the same value.
enum class Alt : std::uint8_t { None, Dash, Ellipsis, Opening, Closing, Quote, After, Nbsp, Guillemet, Bullet };

constexpr std::array<Alt, 256> MakeAlts() {
  std::array<Alt, 256> a{};
  for (int b : {0x82, 0x84, 0x8B}) a[b] = Alt::Opening;            // ‚ „ ‹
  for (int b : {0x92, 0x94, 0x9B}) a[b] = Alt::Closing;            // ’ ” ›
  for (int b : {0x91, 0x93}) a[b] = Alt::Quote;                    // ‘ “: either side
  for (int b : {0x86, 0x87, 0x88, 0x89, 0x99}) a[b] = Alt::After;  // † ‡ € ‰ ™
  a[0x85] = Alt::Ellipsis;
  a[0x96] = a[0x97] = Alt::Dash;
  a[0xA0] = Alt::Nbsp;
  a[0xAB] = Alt::Guillemet;
  a[0x95] = Alt::Bullet;  // •, which reads as Х
  return a;
}

inline constexpr std::array<Alt, 256> kAlts = MakeAlts();
inline constexpr unsigned char kNbspByte = 0xA0, kGuillemetByte = 0xAB, kRightGuillemet = 0xBB, kBulletByte = 0x95;
inline constexpr unsigned char kCopyright = 0xA9;  // ©, which reads as й
inline constexpr unsigned char kLowQuote = 0x84, kLeftQuote = 0x93, kRightQuote = 0x94;  // „ “ ”

// A byte whose punctuation reading the repair weighs, or that bounds its
// rules (», line ends).
constexpr bool Doubtful(unsigned char b) { return kAlts[b] != Alt::None || b == kRightGuillemet || b == '\n' || b == '\r'; }

// A decision on one doubtful byte: its letter, or punctuation of a kind.
enum Decision : std::uint8_t { kAsLetter, kAsOpening, kAsClosing, kAsDash, kAsSpace };

// Bytes the shell never writes: what 1251 has there are letters, which its
// table converts. One of them proves a genuine CP866 text, which the repair
// never sees. Without branches, so that the compiler tests many bytes at a time.
constexpr std::uint8_t NeverFromShell(unsigned char b) {
  return ((b >= 0xC0) & (b <= 0xDF)) | ((b >= 0xF2) & (b != 0xFA) & (b != 0xFC));
}

// The repair keeps one buffer: each byte as the shell table reads it, and a
// doubtful byte taken for punctuation as that punctuation, its own 1251 byte.
// Those bytes never come out of the table, so the buffer alone tells what
// was decided and which byte came in. A ‘ or “ may open or close: one that
// closes is held, until the repair ends, as a byte that 1251 leaves unused or
// that the table never writes, a non-letter as they are.
inline constexpr unsigned char kClosingSingleHeld = 0x98, kClosingDoubleHeld = 0xA4;  // ‘ and “ closing
constexpr Decision DecisionOfPunctuation(unsigned char b) {
  if (b == kClosingSingleHeld || b == kClosingDoubleHeld) return kAsClosing;
  switch (kAlts[b]) {
    case Alt::Dash: case Alt::Bullet: return kAsDash;
    case Alt::Nbsp: return kAsSpace;
    case Alt::Opening: case Alt::Guillemet: case Alt::Quote: return kAsOpening;
    case Alt::None: return b == kCopyright ? kAsClosing : kAsLetter;
    default: return kAsClosing;  // ellipsis, closing marks, signs
  }
}
inline constexpr std::array<Decision, 256> kDecisionOf = [] {
  std::array<Decision, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = DecisionOfPunctuation(static_cast<unsigned char>(b));
  return t;
}();
// The byte that came in, from the buffer's: decided bytes are their own.
// Where two bytes read as one character (ё and the shell's stray 1251 ё),
// either does: neither is doubtful nor asked about by value.
inline constexpr ByteTable kRawOf = [] {
  ByteTable t{};
  bool set[256] = {};
  for (int r = 0; r < 256; ++r)
    if (!NeverFromShell(static_cast<unsigned char>(r)) && !set[kShell[r]]) {
      t[kShell[r]] = static_cast<unsigned char>(r);
      set[kShell[r]] = true;
    }
  for (int b = 0; b < 256; ++b)
    if (kDecisionOf[b] != kAsLetter) t[b] = static_cast<unsigned char>(b);
  t[kClosingSingleHeld] = 0x91;
  t[kClosingDoubleHeld] = kLeftQuote;
  return t;
}();
// What the buffer's bytes are in the result: the held closing quotes as their own.
inline constexpr ByteTable kReleased = [] {
  ByteTable t{};
  for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
  t[kClosingSingleHeld] = kRawOf[kClosingSingleHeld];
  t[kClosingDoubleHeld] = kRawOf[kClosingDoubleHeld];
  return t;
}();
constexpr bool BufferTellsDecisions() {
  for (int r = 0; r < 256; ++r) {
    if (NeverFromShell(static_cast<unsigned char>(r))) continue;
    const unsigned char shown = kShell[r];
    if (kDecisionOf[shown] != kAsLetter) return false;  // a byte as read looks decided
    if (kRawOf[shown] == r) continue;
    // Two bytes in, one shown: both must be plain, non-ASCII, and undoubted.
    if (shown < 0x80 || kAlts[r] != Alt::None || r == kRightGuillemet || r == kCopyright) return false;
  }
  for (int b = 0; b < 256; ++b) {  // a decided byte reads as a letter when undecided
    if (kDecisionOf[b] == kAsLetter) continue;
    if (kDecisionOf[kShell[kRawOf[b]]] != kAsLetter || !text::IsLetter(kShell[kRawOf[b]])) return false;
    // and, held, it is to the rules the non-letter its own byte is
    const unsigned char own = kRawOf[b];
    if (text::IsLetter(b) != text::IsLetter(own) || text::IsSpace(b) != text::IsSpace(own)) return false;
  }
  return true;
}
static_assert(BufferTellsDecisions());

// What a position is to the rules, with the decisions taken so far.
enum class Cls : std::uint8_t { Edge, Space, Low, Up, Digit, Open, Close, Dash, Other };

// Where a part of the doubtful bytes' list from about `d` on may begin, so
// that the context rules, which read no further than the line, decide each
// part as they decide the whole: the first entry from `d` on that follows a
// line end in the list (every line end is in it), or the list's end.
inline std::size_t LinePartFrom(const std::vector<std::uint32_t>& doubtful, std::string_view text, std::size_t d) {
  while (d < doubtful.size() && (d == 0 || text[doubtful[d - 1]] != '\n')) ++d;
  return d;
}

class Repair {
 public:
  // `language`, optional: how common a folded word form is (0: not in its
  // list); `dictionary`, optional: whether it is a word of the language.
  // `bytes`: the text as it came, which the repair turns into its result in place.
  // `threads`: the parallel sections' parts, PartBegin's parts of the text.
  Repair(std::string bytes, std::uint32_t (*language)(std::string_view folded),
         bool (*dictionary)(std::string_view folded, bool namesToo), PartThreads& threads)
      : language_(language), dictionary_(dictionary), text_(std::move(bytes)), threads_(threads) {}
  // `doubtful`: how many of the bytes of each part are Doubtful.
  std::string Run(const std::vector<std::size_t>& doubtful);

 private:
  std::size_t Size() const { return text_.size(); }
  unsigned char Raw(std::size_t i) const { return i < Size() ? kRawOf[static_cast<unsigned char>(text_[i])] : 0; }
  unsigned char Out(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }
  Decision Dec(std::size_t i) const { return i < Size() ? kDecisionOf[static_cast<unsigned char>(text_[i])] : kAsLetter; }
  Cls ClassAt(std::size_t i) const;
  void Set(std::size_t i, Decision d) {
    const unsigned char raw = Raw(i);
    unsigned char held = d ? raw : kShell[raw];
    if (d == kAsClosing && kAlts[raw] == Alt::Quote) held = raw == kLeftQuote ? kClosingDoubleHeld : kClosingSingleHeld;
    text_[i] = static_cast<char>(held);
  }
  bool StartsWord(std::size_t i) const;

  // By context (decode_shell_context.cpp).
  void DecideByContext(std::size_t from, std::size_t to);
  struct Tally {
    int spaces = 0, ellipses = 0, rightGuillemets = 0, dashesAfterNbsp = 0, dashesAfterSpace = 0, spacesAfterWords = 0;
    bool spaceAfterOneLetter = false;
  };
  Tally TallyDecisions(std::size_t from, std::size_t to) const;
  void DecideCapital(std::size_t i);
  void DecideGuillemet(std::size_t i);
  void DecideNbsp(std::size_t i);
  void DecideBullet(std::size_t i);
  bool OpenedOnTheLine(std::size_t i) const;
  bool WordRatherThanMark(std::size_t i) const;
  int WordWithout(std::size_t i, std::size_t end) const;
  bool WordFrom(std::size_t i, std::size_t end) const;
  std::string LettersFrom(std::size_t i, std::size_t end) const;
  bool QuoteBeforeWord(std::size_t i) const;
  bool EndsAWord(std::size_t i) const;

  // By the words of the text (decode_shell_words.cpp): each doubtful word
  // asks a question, the text is read once for the counts the answers need.
  enum class Question : std::uint8_t { OneLetter, BeforeDash, CapsEllipsis, StartEllipsis, StartDash, StartSpace };
  struct Asked {
    Question question;
    std::size_t b, e;  // the doubtful word
  };
  void DecideByWords();
  std::vector<std::size_t> LineParts() const;
  void FindGluedWords();

  void FindDoubtful(const std::vector<std::size_t>& count);
  void FindSigns(const std::vector<std::vector<std::uint32_t>>& places);
  bool LetterAt(std::size_t i) const;
  bool Continues(std::size_t i) const;
  std::size_t RunBegin(std::size_t i) const;
  std::size_t RunEnd(std::size_t i) const;
  std::size_t StartKey(std::size_t b, std::size_t e) const;
  bool WantedStart(std::size_t b, std::size_t e) const;
  void WantStart(std::size_t b, std::size_t e);
  struct Asking;
  void AskAbout(Asking& to, std::size_t from, std::size_t end);
  void AskQuestions(Asking& to, std::size_t b, std::size_t e);
  void AddOpener(Asking& to, std::size_t b, std::size_t e) const;
  void Ask(Asking& to, Question q, std::size_t b, std::size_t e, std::size_t restBegin, std::size_t restEnd) const;
  void CountWords();
  struct PartCounts {  // of a part of the text, by id in words_, forms_, pairs_
    std::vector<std::uint32_t> words, forms, pairs;
  };
  void CountWords(std::size_t from, std::size_t to, PartCounts& into) const;
  void Answer(const Asked& q);
  bool SpaceAfterOneLetterWord(std::size_t b, std::size_t e) const;
  struct Candidate;
  using Openers = std::vector<Candidate>::iterator;
  bool ChooseOpener(const std::vector<Candidate*>& pending, bool strictOnly);
  bool GluedGuillemet(std::size_t from, std::size_t to);
  void ListQuoteMarks(std::size_t from, std::size_t to, std::vector<std::uint32_t>& marks) const;
  void PairQuotes(bool choose, const std::vector<std::uint32_t>& marks, Openers first, Openers end, std::size_t last);
  std::vector<std::size_t> PartStarts(const std::vector<std::size_t>& bounds) const;

  std::string_view Span(std::size_t b, std::size_t e) const { return std::string_view(text_).substr(b, e - b); }
  std::uint32_t Count(std::size_t b, std::size_t e) const;
  std::uint32_t FormsCount(std::size_t b, std::size_t e) const;
  // `forms`: the beginnings of the longer words count too; not where the
  // rest and the whole share their beginning (the whole would vouch for itself).
  bool Known(std::size_t b, std::size_t e, bool forms = true) const;
  bool KnownWhole(std::size_t b, std::size_t e, bool forms = true) const;
  bool Splits(std::size_t b, std::size_t e, std::size_t restBegin, std::size_t restEnd, bool byRatio) const;

  // A word that may begin with an opening « „ “ before a small letter.
  struct Candidate {
    std::size_t at, end;                // the word
    std::uint8_t channel;               // which opening mark: 0 «, 1 „, 2 “
    bool afterWord;                     // a word stands right before it
    bool consulted = false;             // a closing mark with no opening looks at it
    bool taken = false;                 // taken for the opening mark by the dictionary, and no longer a candidate
    std::uint32_t whole = 0, rest = 0;  // how often the text has the word, and the word without its first letter
  };

  // What a part of the text asks: its questions and candidates in order, the
  // words to count, and their StartKeys.
  struct Asking {
    std::vector<Asked> questions;
    std::vector<Candidate> openers;
    WantedCounts words, forms, pairs;
    std::vector<std::uint32_t> starts;
  };

  static constexpr std::size_t kFormsPrefix = 6;
  std::string Folded(std::size_t b, std::size_t e) const;
  std::uint32_t InLanguage(std::size_t b, std::size_t e) const;
  bool CommonInLanguage(std::size_t b, std::size_t e) const;
  // The dictionary's verdict on two readings of a doubtful place, the whole
  // and its rest: 1 only the whole is a word, -1 only the rest, 0 both,
  // neither, or no dictionary.
  int WholeOrRest(std::size_t b, std::size_t e, std::size_t restBegin, std::size_t restEnd) const;
  bool InDictionary(std::size_t b, std::size_t e) const;

  std::uint32_t (*language_)(std::string_view folded);
  bool (*dictionary_)(std::string_view folded, bool namesToo);
  std::string text_;  // the text as decided so far (see kRawOf)
  // The repair's parallel sections, each in as many parts, a large text's
  // on threads kept through the repair.
  PartThreads& threads_;
  std::vector<std::uint32_t> doubtful_;    // bytes with a punctuation reading, » and line ends
  std::vector<std::vector<std::uint32_t>> quoteMarks_;  // of those, by line part: the decided quotation marks, » and line ends
  std::vector<std::uint64_t> wantedStarts_ = std::vector<std::uint64_t>((1 << 20) / 64);  // length and first two letters of asked words, a bit each
  std::vector<Asked> questions_;
  struct Glued {
    std::size_t b, at, e;  // a run the language lacks, parted by the а at `at` into two of its words
  };
  std::vector<Glued> glued_;
  void SplitGluedWord(const Glued& g);
  void CountOpener(Candidate& c) const;
  WantedCounts words_;  // words of the text
  WantedCounts forms_;  // beginnings of its longer words: the forms of one word share one
  WantedCounts pairs_;  // a one-letter word and the next, joined: "внем"
  std::vector<Candidate> openers_;
  int spaces_ = 0, ellipses_ = 0, rightGuillemets_ = 0;
  int dashesAfterNbsp_ = 0, dashesAfterSpace_ = 0;  // dashes before a space, after "а" and after a space
  int spacesAfterWords_ = 0;  // no-break spaces after a word, before a number, a Latin word or a menu's >
  bool spaceAfterOneLetter_ = false;  // seen as "аа...": the text puts no-break spaces after one-letter words
};

}  // namespace kx::shell
