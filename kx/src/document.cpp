#include "document.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "Letters.h"
#include "byte_runs.h"
#include "parallel.h"

namespace kx {
namespace {

using text::IsDigit;
using text::IsLetter;
using text::IsLower;
using text::IsUpper;

constexpr unsigned char kBullet = 0x95, kMiddleDot = 0xB7, kEnDash = 0x96, kEmDash = 0x97, kEllipsis = 0x85;

bool IsLatin(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool IsAlnum(unsigned char c) { return IsLetter(c) || IsDigit(c); }
bool IsBlankByte(unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0 || c == '\f' || c == '\v'; }
bool IsDash(unsigned char c) { return c == '-' || c == kEnDash || c == kEmDash; }
// Marks that may close a word or a sentence: they do not count as its last character.
bool IsClosingMark(unsigned char c) {
  return c == ')' || c == ']' || c == '"' || c == '\'' || c == 0xBB || c == 0x94 || c == 0x93 || c == 0x92;
}
bool IsOpeningMark(unsigned char c) {
  return c == '(' || c == '[' || c == '"' || c == '\'' || c == 0xAB || c == 0x84 || c == 0x93 || c == 0x91;
}
bool IsSentenceEnd(unsigned char c) { return c == '.' || c == '!' || c == '?' || c == kEllipsis; }

enum class LineKind : std::uint8_t { Blank, Prose, Heading, Item, Table, Code };

struct Line {
  std::uint32_t text = 0, end = 0;  // its content, without the spaces around it
  std::uint32_t body = 0;           // past a list marker, else `text`
  std::uint32_t indent = 0;         // bytes of spaces before its content
  LineKind kind = LineKind::Prose;
  bool marker = false;              // a list marker starts it
  bool codeLike = false;            // code by its look, or wholly within a C comment
  bool table = false;               // cells split by tabs or '|'
  bool headingLike = false;         // short, unpunctuated, capitalised; or in capitals
  bool slash = false;               // a '/' in it: a comment may open or close
  bool arrows = false;              // a '?' or '>' between spaces: a menu path may stand in it
  bool machine = false;             // a piece of it may be a path, an address, an identifier
  bool labelled = false;            // an entry of a definition list
  unsigned char first = 0;          // first letter or digit of the body
  unsigned char last = 0;           // last character, closing marks aside
};

struct Look;

class Reader {
 public:
  explicit Reader(std::string_view text)
      : s_(reinterpret_cast<const unsigned char*>(text.data())), n_(text.size()) {}
  Document Run();

 private:
  unsigned char At(std::size_t i) const { return i < n_ ? s_[i] : 0; }
  void SplitLines();
  void Describe(Line& line, std::size_t begin) const;
  template <class Add>
  void DescribeLines(std::size_t begin, std::size_t to, Add add) const;
  std::size_t LinesIn(std::size_t from, std::size_t to) const;
  std::size_t Marker(std::size_t b, std::size_t e) const;
  bool LooksLikeCode(std::size_t b, std::size_t e, const Look& look) const;
  bool LooksLikeHeading(const Line& line) const;
  bool LooksLikeCaption(const Line& line) const;
  bool CommentOpens(std::size_t i) const;
  bool Arrow(std::size_t b, std::size_t e) const;
  std::size_t MenuPathEnd(const Line& line, std::size_t b, std::size_t e) const;
  // An item's label: at most `words` words, then ": " (or a dash between spaces, with `dashes`).
  std::size_t LabelEnd(const Line& line, int words = kItemLabelWords, bool dashes = true) const;
  static constexpr int kItemLabelWords = 8, kTermWords = 4;
  bool HasWords(const Line& line, std::size_t first) const;
  bool CommentCloses(std::size_t k, std::size_t i) const;
  void Classify();
  void InertChunk(std::size_t b, std::size_t e);
  void InertSpans(const Line& line);
  void AddInert(std::size_t b, std::size_t e);
  void AddBlock(std::size_t begin, BlockKind kind) {
    doc_.blocks.push_back({static_cast<std::uint32_t>(begin), kind});
  }

  const unsigned char* s_;
  std::size_t n_;
  std::vector<Line> lines_;
  std::vector<bool> inComment_;  // by line: the line begins inside a C comment
  Document doc_;
};

// "• ", "· ", "* ", "- ", "– ", "— ", "-- ", "1. ", "12) ", "а) ", "b) ": where
// the item's text begins, or b when the line has no marker.
std::size_t Reader::Marker(std::size_t b, std::size_t e) const {
  std::size_t i = b;
  const unsigned char c = At(i);
  if (c == kBullet || c == kMiddleDot || c == '*' || IsDash(c)) {
    ++i;
    if (c == '-' && At(i) == '-') ++i;
  } else if (IsDigit(c)) {
    // "1.", "12)", "7.15.": an item, or a numbered section.
    for (;;) {
      const std::size_t from = i;
      while (i < e && i - from < 3 && IsDigit(At(i))) ++i;
      if (i == from || (At(i) != '.' && At(i) != ')')) return b;
      ++i;
      if (At(i - 1) == ')' || !IsDigit(At(i))) break;
    }
  } else if (IsLetter(c) && !IsUpper(c) && At(i + 1) == ')') {
    i += 2;
  } else if (IsUpper(c) && !IsLatin(c) && At(i + 1) == ':') {
    i += 2;  // "В: ", "О: ": a question and its answer
  } else {
    return b;
  }
  if (i >= e || !IsBlankByte(At(i))) return b;
  while (i < e && IsBlankByte(At(i))) ++i;
  return i < e ? i : b;
}

// Program text by its look: preprocessor lines and shell prompts, operators
// no prose uses, a call ending its statement; a line of Latin letters with
// programming marks in it.
// Bytes that may make a piece between spaces no word of the text: most
// pieces of prose hold none of them and are passed over at once.
constexpr std::array<bool, 256> MakeMachineBytes() {
  std::array<bool, 256> t{};
  for (unsigned char c : {'/', '_', '@', '\\', '(', '.', ':'}) t[c] = true;
  return t;
}
constexpr std::array<bool, 256> kMachineBytes = MakeMachineBytes();

// Marks of program text.
constexpr std::array<bool, 256> MakeCodeMarks() {
  std::array<bool, 256> t{};
  for (unsigned char c : std::string_view("=/_$#<>{}()[];|\\&")) t[c] = true;
  return t;
}
constexpr std::array<bool, 256> kCodeMarks = MakeCodeMarks();

// The bytes a line's look depends on: Latin letters, the marks above, the
// tab and what may open an option. The rest (Cyrillic letters, spaces, most
// punctuation) is passed over.
constexpr std::array<bool, 256> MakeLookedAt() {
  std::array<bool, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = t[c + 0x20] = true;
  for (int c = 0; c < 256; ++c) t[c] = t[c] || kMachineBytes[c] || kCodeMarks[c];
  for (unsigned char c : {'-', '?', '~', '\t'}) t[c] = true;
  return t;
}
constexpr std::array<bool, 256> kLookedAt = MakeLookedAt();

// What one pass over a line's content finds.
struct Look {
  // (Cyrillic letters and words are counted by LooksLikeCode, where they matter.)
  std::size_t latin = 0, marks = 0, latinWords = 0, bars = 0;
  bool call = false, tab = false, slash = false, arrows = false;
  bool machine = false;  // a byte that may make a piece between spaces no word (see InertChunk)
};

// The words of a line that open with a Cyrillic letter: a word counts by its first letter's script.
std::size_t CyrillicWords(const unsigned char* s, std::size_t b, std::size_t e) {
  std::size_t words = 0;
  for (std::size_t i = b; i < e; ++i) words += text::IsCyrillicLetter(s[i]) && (i == b || !IsLetter(s[i - 1]));
  return words;
}

Look LookAt(const unsigned char* s, std::size_t b, std::size_t e) {
  Look k;
  // Bytes from 0x80 up, spaces and commas, most of a Russian line, are passed over.
  for (std::size_t i = bytes::NextAsciiMark(s, b, e); i < e; i = bytes::NextAsciiMark(s, i + 1, e)) {
    const unsigned char c = s[i];
    if (!kLookedAt[c]) continue;
    if (IsLatin(c)) {
      ++k.latin;
      k.latinWords += i == b || !IsLetter(s[i - 1]);
      continue;
    }
    // Only what InertChunk may act on: "x.y" with a letter or digit after the
    // dot, "://" and "C:\", a Latin name before "(", '_', '@', '\', '/', and an
    // option or a pattern opening a piece.
    if (c < 0x80 && kMachineBytes[c] && i + 1 < e) {
      const unsigned char next = s[i + 1];
      if (c == '.' ? IsAlnum(next) : c == ':' ? next == '/' || next == '\\' : c == '(' ? i > b && IsLatin(s[i - 1]) : true)
        k.machine = true;
    }
    if ((c == '-' || c == '?' || c == '~') && (i == b || IsBlankByte(s[i - 1])) && i + 1 < e &&
        (IsLatin(s[i + 1]) || s[i + 1] == '-'))
      k.machine = true;
    if (c < 0x80 && kCodeMarks[c]) {
      ++k.marks;
      k.bars += c == '|';
      k.slash = k.slash || c == '/';
      if (c == '(' && i > b && (IsLatin(s[i - 1]) || IsDigit(s[i - 1]) || s[i - 1] == '_')) k.call = true;
      if (c == '>' && i > b && i + 1 < e && IsBlankByte(s[i - 1]) && IsBlankByte(s[i + 1])) k.arrows = true;
    } else if (c == '\t') {
      k.tab = true;
    } else if (c == '?' && i > b && i + 1 < e && IsBlankByte(s[i - 1]) && IsBlankByte(s[i + 1])) {
      k.arrows = true;
    }
  }
  return k;
}

bool Reader::LooksLikeCode(std::size_t b, std::size_t e, const Look& look) const {
  const std::string_view line(reinterpret_cast<const char*>(s_ + b), e - b);
  for (std::string_view start : {"#include", "#define", "#if", "#endif", "#else", "#pragma", "#!/", "//"})
    if (line.substr(0, start.size()) == start) return true;
  if ((line[0] == '$' || line[0] == '#') && line.size() > 2 && line[1] == ' ' &&
      (IsLatin(At(b + 2)) || At(b + 2) == '/' || At(b + 2) == '.'))
    return true;
  const std::size_t latin = look.latin, marks = look.marks, latinWords = look.latinWords;
  const bool call = look.call;
  if (latin < 2) return false;
  if (std::none_of(s_ + b, s_ + e, [](unsigned char c) { return text::IsCyrillicLetter(c); })) {
    // No Russian word: program output, a command, or another language
    // ("Ci-gît Piron qui ne fut rien"); a Roman numeral alone is a heading.
    if (marks > 0 || std::find(s_ + b, s_ + e, ' ') != s_ + e) return true;
    // Options of a command ("ls -la", "--help") and names glued with dots.
    for (std::size_t i = b; i + 1 < e; ++i)
      if ((s_[i] == '-' && (i == b || s_[i - 1] == ' ') && (IsLatin(s_[i + 1]) || s_[i + 1] == '-')) ||
          (s_[i] == '.' && i > b && IsLatin(s_[i - 1]) && IsLatin(s_[i + 1])))
        return true;
    return false;
  }
  // A sentence of another language with a Russian word or two in it: "Hold
  // down the Shift key (Shift), and keep it down."
  if (latinWords >= 6 && latinWords >= 3 * CyrillicWords(s_, b, e)) return true;
  // With Russian words in it, only a statement: a call or a block that ends
  // the line, an assignment or a comparison of program names.
  const unsigned char last = s_[e - 1];
  if (call && (last == ';' || last == '{')) return true;
  // "x = 1;", "if (a == b)": not "(stable) = bullseye; ..." in a list.
  if (last != ';' && last != '{' && last != ')') return false;
  for (std::string_view op : {" == ", " != ", " = ", "&&", "||"}) {
    const std::size_t at = line.find(op);
    if (at != std::string_view::npos && at > 0 && (IsLatin(At(b + at - 1)) || At(b + at - 1) == '_')) return true;
  }
  return false;
}

void Reader::Describe(Line& line, std::size_t begin) const {
  std::size_t b = begin, e = line.end;
  while (b < e && IsBlankByte(s_[b])) ++b;
  while (e > b && IsBlankByte(s_[e - 1])) --e;
  line.indent = static_cast<std::uint32_t>(b - begin);
  line.text = line.body = static_cast<std::uint32_t>(b);
  line.end = static_cast<std::uint32_t>(e);
  if (std::none_of(s_ + b, s_ + e, [](unsigned char c) { return IsAlnum(c); })) {
    line.kind = LineKind::Blank;  // also "* * *", "%", "-----": a separator
    return;
  }
  const Look look = LookAt(s_, b, e);
  line.codeLike = LooksLikeCode(b, e, look);
  line.table = look.tab || look.bars >= 2;
  line.slash = look.slash;
  line.arrows = look.arrows;
  line.machine = look.machine;
  line.body = static_cast<std::uint32_t>(Marker(b, e));
  line.marker = line.body != b;
  std::size_t f = line.body;
  while (f < e && !IsAlnum(s_[f])) ++f;
  line.first = At(f);
  std::size_t l = e;
  while (l > b && IsClosingMark(s_[l - 1])) --l;
  line.last = l > b ? s_[l - 1] : 0;
  // A dash opens a list item, or a line of dialogue: "— Куда? — спросил он."
  // A dialogue line begins with a capital and ends its sentence.
  if (line.marker && IsDash(At(b)) && !IsLower(line.first) && line.last != ';' && line.last != ',' &&
      !IsAlnum(line.last))
    line.marker = false, line.body = line.text;
  line.headingLike = !line.codeLike && !line.table && !line.marker && LooksLikeHeading(line);
}

// "Рисунок 14.60. Иллюстрация ...", "Таблица 2.1: ...": the caption of a figure or a table.
bool Reader::LooksLikeCaption(const Line& line) const {
  std::size_t i = line.text;
  if (!IsUpper(At(i))) return false;
  while (i < line.end && IsLetter(s_[i])) ++i;
  if (i - line.text < 4 || At(i) != ' ' || !IsDigit(At(i + 1))) return false;
  ++i;
  while (i < line.end && (IsDigit(s_[i]) || (s_[i] == '.' && IsDigit(At(i + 1))))) ++i;
  return (At(i) == '.' || At(i) == ':') && At(i + 1) == ' ' && line.end - line.text <= 200;
}

bool Reader::LooksLikeHeading(const Line& line) const {
  if (LooksLikeCaption(line)) return true;
  if (line.end - line.text > 200) return false;  // longer than any heading of 16 words in capitals
  const unsigned char last = line.last;
  // Only a line in capitals can be a heading when it is long, opens with a
  // small letter or ends on a mark, as most lines of prose do: a small
  // letter settles it.
  const bool titleLike = line.end - line.text <= 100 && (IsUpper(line.first) || IsDigit(line.first)) &&
                         (IsAlnum(last) || last == ')' || last == ':');
  if (!titleLike && std::any_of(s_ + line.text, s_ + line.end, [](unsigned char c) { return IsLower(c); }))
    return false;
  std::size_t words = 0, letters = 0, capitals = 0;
  for (std::size_t i = line.text, before = 0; i < line.end; ++i) {  // before: the byte before is a letter
    const std::size_t bits = text::kChars.bits[s_[i]], letter = bits & text::kLetter;
    letters += letter;
    capitals += (bits & text::kUpper) != 0;  // (a capital is a letter)
    words += letter & ~before;
    before = letter;
  }
  if (letters >= 2 && capitals == letters && words <= 16)
    return last != ',' && last != ';' && last != ':' && !IsDash(last);
  if (words > 10 || line.end - line.text > 100) return false;
  if (!IsUpper(line.first) && !IsDigit(line.first)) return false;
  if (last == ':') return words <= 4;  // the term of a definition: "Показать как:"
  return IsAlnum(last) || last == ')';  // ')' was a closing mark: an alnum before it
}

// The lines that begin in [begin, to), `begin` a line's start, `to` one or
// the text's end, each described on its own.
template <class Add>
void Reader::DescribeLines(std::size_t begin, std::size_t to, Add add) const {
  // The next LF at or after `begin`, or n_, found again only once passed: a
  // text of lone CRs is not searched to its end for every line.
  std::size_t lf = 0;
  bool known = false;
  for (;;) {
    // The next line end: LF, CR LF or a lone CR.
    if (!known || lf < begin) {
      known = true;
      const void* at = std::memchr(s_ + begin, '\n', n_ - begin);
      lf = at ? static_cast<const unsigned char*>(at) - s_ : n_;
    }
    std::size_t i = lf;
    if (const void* cr = std::memchr(s_ + begin, '\r', i - begin)) i = static_cast<const unsigned char*>(cr) - s_;
    Line line;
    line.end = static_cast<std::uint32_t>(i);
    Describe(line, begin);
    add(line);
    if (i == n_) break;
    if (s_[i] == '\r' && At(i + 1) == '\n') ++i;
    begin = i + 1;
    if (begin >= to && to < n_) break;
  }
}

// How many lines DescribeLines(from, to) gives: one for each line end, and
// the last one, at the text's end.
std::size_t Reader::LinesIn(std::size_t from, std::size_t to) const {
  std::size_t lines = to == n_ ? 1 : 0, i = from;
#if defined(__SSE2__)
  // LFs, and CRs with no LF after them, sixteen at a time.
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  for (; i + 16 <= to && i + 16 < n_; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + i + 1));
    const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(v, cr));
    lines += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) +
                                      std::popcount(static_cast<unsigned>(_mm_movemask_epi8(lone))));
  }
#endif
  for (; i < to; ++i) lines += s_[i] == '\n' || (s_[i] == '\r' && At(i + 1) != '\n');
  return lines;
}

void Reader::SplitLines() {
  const std::vector<std::size_t> starts = LineStarts({reinterpret_cast<const char*>(s_), n_}, PartsFor(n_, kPartBytes));
  const std::size_t parts = starts.size();
  if (parts == 1) {
    DescribeLines(0, n_, [this](const Line& line) { lines_.push_back(line); });
  } else {
    // Counted first, each part's lines are written in their place.
    const auto end = [&](std::size_t k) { return k + 1 < parts ? starts[k + 1] : n_; };
    std::vector<std::size_t> first(parts + 1, 0);
    doc_.partLetterStarts.assign(parts, 0);
    const std::string_view text(reinterpret_cast<const char*>(s_), n_);
    RunParts(parts, [&](std::size_t k) {
      first[k + 1] = LinesIn(starts[k], end(k));
      doc_.partLetterStarts[k] = LetterStarts(text, starts[k], end(k));
    });
    for (std::size_t k = 0; k < parts; ++k) first[k + 1] += first[k];
    lines_.resize(first[parts]);
    std::vector<char> miscounted(parts, 0);
    RunParts(parts, [&](std::size_t k) {
      std::size_t at = first[k];
      DescribeLines(starts[k], end(k), [&](const Line& line) {
        if (at < first[k + 1]) lines_[at] = line;
        ++at;
      });
      miscounted[k] = at != first[k + 1];
    });
    doc_.partStarts = starts;
    if (std::find(miscounted.begin(), miscounted.end(), 1) != miscounted.end()) {  // (not seen: read them again)
      lines_.clear();
      DescribeLines(0, n_, [this](const Line& line) { lines_.push_back(line); });
    }
  }
  // C comments, which may span lines: a line wholly inside one is code.
  inComment_.assign(lines_.size(), false);
  bool open = false;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    Line& line = lines_[k];
    inComment_[k] = open;
    if (!open && !line.slash) continue;
    bool outside = false;  // some text of the line stands outside every comment
    for (std::size_t i = line.text; i < line.end; ++i) {
      if (!open && CommentOpens(i) && CommentCloses(k, i + 2)) open = true, ++i;
      else if (open && s_[i] == '*' && At(i + 1) == '/') open = false, ++i;
      else if (!open && !IsBlankByte(s_[i])) outside = true;
    }
    if (!outside && line.kind != LineKind::Blank) line.codeLike = true;
  }
}

// "/*" after a space or at a line's start, with a space, a '*' or the line's
// end after it: not a path with a pattern ("/etc/*", "*/*.deb").
bool Reader::CommentOpens(std::size_t i) const {
  if (s_[i] != '/' || At(i + 1) != '*') return false;
  if (i > 0 && !IsBlankByte(s_[i - 1]) && s_[i - 1] != '\n' && s_[i - 1] != '\r') return false;
  const unsigned char after = At(i + 2);
  return after == 0 || after == '*' || IsBlankByte(after) || after == '\n' || after == '\r';
}

// A comment opened at i (in line k) closes with "*/" within a few lines.
bool Reader::CommentCloses(std::size_t k, std::size_t i) const {
  constexpr std::size_t kLongestComment = 40;  // lines
  for (std::size_t m = k; m < lines_.size() && m <= k + kLongestComment; ++m) {
    for (std::size_t j = std::max<std::size_t>(i, lines_[m].text); j + 1 < lines_[m].end; ++j)
      if (s_[j] == '*' && s_[j + 1] == '/') return true;
  }
  return false;
}

// Each line's kind, from its look and its neighbours': see docs/kx.md.
void Reader::Classify() {
  // Lines that open with a short label, one after another, are the entries of
  // a definition list ("Скорость: (мышь) ...", "Угасание: (мышь) ..."): items.
  const auto labelled = [this](const Line& l) {
    // (the label ends at a colon: most lines have none)
    return l.kind != LineKind::Blank && !l.marker && !l.codeLike && !l.table && IsUpper(l.first) &&
           std::memchr(s_ + l.body, ':', l.end - l.body) && LabelEnd(l, kTermWords, false) != l.body;
  };
  bool before = false, now = !lines_.empty() && labelled(lines_[0]);  // lines k - 1 and k; each line read once
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    const bool after = k + 1 < lines_.size() && labelled(lines_[k + 1]);
    if (now && (before || after)) lines_[k].labelled = true;
    before = now, now = after;
  }
  for (Line& line : lines_)
    if (line.labelled) line.marker = true, line.headingLike = false;
  const Line* prev = nullptr;   // the line before, when no blank line stands between
  const Line* item = nullptr;   // the list item the previous lines belong to
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    Line& line = lines_[k];
    if (line.kind == LineKind::Blank) {
      prev = item = nullptr;
      continue;
    }
    const Line* next = nullptr;
    if (k + 1 < lines_.size() && lines_[k + 1].kind != LineKind::Blank) next = &lines_[k + 1];
    bool hasText = next != nullptr;  // some text follows, after blank lines too
    for (std::size_t m = k + 1; !hasText && m < lines_.size(); ++m) hasText = lines_[m].kind != LineKind::Blank;
    if (line.codeLike) {
      line.kind = LineKind::Code;
    } else if (line.table) {
      line.kind = LineKind::Table;
    } else if (line.marker) {
      line.kind = LineKind::Item;
    } else if (item && prev && (IsLower(line.first) || line.indent > item->indent)) {
      line.kind = LineKind::Item;  // the item's text goes on
    } else {
      // A heading stands after a finished line and before a text that does
      // not go on in small letters from it.
      const bool afterOpen = prev && prev->kind == LineKind::Prose && !IsSentenceEnd(prev->last) &&
                             prev->last != ':';
      // What follows right after it is a text of its own: a finished
      // sentence, a long paragraph, an item, a table, code, another heading;
      // not the next line of a poem ("Чтоб из низости душою / Мог подняться
      // человек,").
      const bool beforeText =
          hasText && (!next || (!IsLower(next->first) &&
                                (next->marker || next->table || next->codeLike || next->headingLike ||
                                 IsSentenceEnd(next->last) || next->last == ':' ||
                                 next->end - next->text >= std::max<std::uint32_t>(80, 2 * (line.end - line.text)))));
      line.kind = (!afterOpen && beforeText && line.headingLike) || LooksLikeCaption(line) ? LineKind::Heading
                                                                                            : LineKind::Prose;
    }
    if (line.kind == LineKind::Item && line.marker) item = &line;
    else if (line.kind != LineKind::Item) item = nullptr;
    prev = &line;
  }
}

// An item that begins with a label and its explanation: "• Тон: с помощью
// бегунка...", "• Заменить более старые - Будут заменены...": where the
// explanation begins, or the item's body when there is no label.
std::size_t Reader::LabelEnd(const Line& line, int kLabelWords, bool dashes) const {
  int words = 0;
  for (std::size_t i = line.body; i < line.end; ++i) {
    const unsigned char c = s_[i];
    if (IsLetter(c) && (i == line.body || !IsLetter(s_[i - 1])) && ++words > kLabelWords) break;
    if (IsSentenceEnd(c)) break;
    std::size_t after = 0;
    if (c == ':' && IsBlankByte(At(i + 1))) after = i + 1;
    else if (dashes && IsBlankByte(c) && IsDash(At(i + 1)) && IsBlankByte(At(i + 2))) after = i + 2;
    if (after == 0) continue;
    while (after < line.end && IsBlankByte(s_[after])) ++after;
    return after < line.end && words > 0 ? after : line.body;
  }
  return line.body;
}

void Reader::AddInert(std::size_t b, std::size_t e) {
  if (b >= e) return;
  if (!doc_.inert.empty() && doc_.inert.back().end >= b) {
    doc_.inert.back().end = std::max<std::uint32_t>(doc_.inert.back().end, static_cast<std::uint32_t>(e));
    return;
  }
  doc_.inert.push_back({static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(e)});
}

// One run of bytes between spaces: a word with its punctuation, or a name
// of the machine's world.
void Reader::InertChunk(std::size_t b, std::size_t e) {
  while (b < e && IsOpeningMark(s_[b])) ++b;
  // Punctuation after it stays: it may end the sentence.
  while (e > b && (IsSentenceEnd(s_[e - 1]) || s_[e - 1] == ',' || s_[e - 1] == ';' || s_[e - 1] == ':' ||
                   (IsClosingMark(s_[e - 1]) && s_[e - 1] != ')')))
    --e;
  if (b >= e) return;
  // "socket(2)", "crontab(5)": a man page.
  if (s_[e - 1] == ')') {
    std::size_t open = e - 1;
    while (open > b && s_[open] != '(') --open;
    if (s_[open] == '(' && open > b && IsAlnum(s_[open - 1]) && IsDigit(At(open + 1))) {
      std::size_t i = open + 1;
      while (i < e - 1 && IsAlnum(s_[i])) ++i;
      if (i == e - 1) return AddInert(b, e);
    }
    while (e > b && IsClosingMark(s_[e - 1])) --e;
    if (b >= e) return;
  }
  const std::string_view chunk(reinterpret_cast<const char*>(s_ + b), e - b);
  if (chunk.find("://") != std::string_view::npos) return AddInert(b, e);
  if (chunk.size() > 4 && (chunk[0] | 0x20) == 'w' && (chunk[1] | 0x20) == 'w' && (chunk[2] | 0x20) == 'w' &&
      chunk[3] == '.')
    return AddInert(b, e);
  // Options ("-rn", "--help") and search patterns ("?name", "~pимя").
  if ((s_[b] == '-' || s_[b] == '?' || s_[b] == '~') && e - b > 1 && (IsLatin(s_[b + 1]) || s_[b + 1] == '-'))
    return AddInert(b, e);
  std::size_t slashes = 0;
  for (std::size_t i = b; i < e; ++i) {
    const unsigned char c = s_[i];
    const bool between = i > b && i + 1 < e && IsAlnum(s_[i - 1]) && IsAlnum(s_[i + 1]);
    if ((c == '@' || c == '_') && between) return AddInert(b, e);  // e-mail, EF_машинный_флаг
    if (c == '\\' && (between || (i > b && s_[i - 1] == ':'))) return AddInert(b, e);  // C:\Windows
    if (c == '/') ++slashes;
    // A call: "priority(required)", "gimp-image-new(...)".
    if (c == '(' && i > b && IsLatin(s_[i - 1]) && std::find(s_ + i, s_ + e, ')') != s_ + e) return AddInert(b, e);
    // cron.daily, kx.exe, кода.типа, v2.0; not "т.е." nor "А.С.Пушкин" nor "конец.Начало".
    if (c == '.' && between && i >= b + 2 && IsAlnum(s_[i - 2]) &&
        (IsLower(s_[i + 1]) || IsDigit(s_[i + 1]) || (IsLatin(s_[i - 1]) && IsLatin(s_[i + 1]))))
      return AddInert(b, e);
  }
  // Paths: "/etc/cron.daily/пакет", "~/.bashrc", "./configure", "usr/share/doc";
  // not "и/или", "км/ч".
  if (slashes >= 2 || (slashes == 1 && (s_[b] == '/' || s_[b] == '~' || s_[b] == '.'))) return AddInert(b, e);
}

void Reader::InertSpans(const Line& line) {
  if (line.kind == LineKind::Code) return AddInert(line.text, line.end);
  // C comments within the line.
  std::size_t k = &line - lines_.data();
  bool open = inComment_[k];
  std::size_t commentBegin = line.text;
  const bool arrows = line.arrows;  // a menu path needs an arrow on its line
  const bool slash = open || line.slash;
  if (!arrows && !slash && !line.machine) return;  // prose, every word of it
  for (std::size_t i = line.text; i < line.end;) {
    if (open) {
      if (s_[i] == '*' && At(i + 1) == '/') {
        AddInert(commentBegin, i + 2);
        open = false;
      }
      i += open ? 1 : 2;
      continue;
    }
    if (slash && CommentOpens(i) && CommentCloses(k, i + 2)) {
      open = true;
      commentBegin = i;
      i += 2;
      continue;
    }
    if (IsBlankByte(s_[i])) {
      ++i;
      continue;
    }
    // (inside the piece: its last byte may end a sentence; a first '-', '?' or '~' opens an option)
    std::size_t e = i;
    bool machine = s_[i] == '-' || s_[i] == '?' || s_[i] == '~';
    while (e + 1 < line.end && !IsBlankByte(s_[e + 1])) machine |= kMachineBytes[s_[e++]];
    ++e;
    if (const std::size_t path = arrows ? MenuPathEnd(line, i, e) : i; path != i) {
      AddInert(i, path);
      e = path;
    } else if (machine) {
      InertChunk(i, e);
    }
    i = e;
  }
  if (open) AddInert(commentBegin, line.end);
}

// An arrow of a menu path: "?" between spaces (the "→" that 1251 lacks), ">", "->", "=>".
bool Reader::Arrow(std::size_t b, std::size_t e) const {
  const std::string_view chunk(reinterpret_cast<const char*>(s_ + b), e - b);
  return chunk == "?" || chunk == ">" || chunk == "->" || chunk == "=>";
}

// A menu path that begins with the word at [b, e): "Окна ? Стыкуемые диалоги ?
// Параметры инструмента", names of the program's menus. Its end, past the
// last item (up to a punctuation mark, a bracket or a fourth word), or b.
std::size_t Reader::MenuPathEnd(const Line& line, std::size_t b, std::size_t e) const {
  constexpr int kItemWords = 4;
  const auto skipBlanks = [&](std::size_t i) {
    while (i < line.end && IsBlankByte(s_[i])) ++i;
    return i;
  };
  const auto chunkEnd = [&](std::size_t i) {
    while (i < line.end && !IsBlankByte(s_[i])) ++i;
    return i;
  };
  if (!IsUpper(s_[b]) && !(IsOpeningMark(s_[b]) && IsUpper(At(b + 1)))) return b;
  // The first item: capitalised, then up to kItemWords words, then an arrow.
  std::size_t i = b, itemEnd = e;
  bool arrows = false;
  for (int words = 0;;) {
    const std::size_t next = skipBlanks(itemEnd);
    if (next >= line.end || std::find(s_ + itemEnd, s_ + next, '\t') != s_ + next || s_[next] == '|') break;  // a table's cell ends
    const std::size_t nextEnd = chunkEnd(next);
    if (Arrow(next, nextEnd)) {
      i = skipBlanks(nextEnd);
      // Each item is a name: it begins with a capital ("содержащий ? термин" is no path).
      if (i >= line.end || !(IsUpper(s_[i]) || (IsOpeningMark(s_[i]) && IsUpper(At(i + 1))))) break;
      arrows = true;
      itemEnd = chunkEnd(i);
      words = 0;
      continue;
    }
    const unsigned char last = s_[itemEnd - 1];
    if (IsSentenceEnd(last) || last == ',' || last == ';' || last == ':' || last == ')' || s_[next] == '(' ||
        ++words >= kItemWords)
      break;
    itemEnd = nextEnd;
  }
  if (!arrows) return b;
  while (itemEnd > b && (IsSentenceEnd(s_[itemEnd - 1]) || s_[itemEnd - 1] == ',' || s_[itemEnd - 1] == ';' ||
                         s_[itemEnd - 1] == ':' || IsClosingMark(s_[itemEnd - 1])))
    --itemEnd;
  return itemEnd;
}

// Some letter of the line lies outside the inert spans from `first` on.
bool Reader::HasWords(const Line& line, std::size_t first) const {
  if (first == doc_.inert.size()) return true;  // none: its letters and digits are all text
  std::size_t k = first;
  for (std::size_t i = line.text; i < line.end; ++i) {
    while (k < doc_.inert.size() && doc_.inert[k].end <= i) ++k;
    if (k < doc_.inert.size() && doc_.inert[k].begin <= i) {
      i = doc_.inert[k].end - 1;
      continue;
    }
    if (IsLetter(s_[i])) {
      // Letters glued to digits ("шаблон1") are no word either, as the tokeniser reads them.
      std::size_t e = i;
      while (e < line.end && IsLetter(s_[e])) ++e;
      if (!IsDigit(At(e)) && !(i > line.text && IsDigit(s_[i - 1]))) return true;
      i = e - 1;
    }
  }
  return false;
}

Document Reader::Run() {
  SplitLines();
  Classify();
  const Line* prev = nullptr;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::Blank) {
      prev = nullptr;
      continue;
    }
    const std::size_t spans = doc_.inert.size();
    InertSpans(line);
    // A line of nothing but paths, patterns and names ("?source-package(имя),
    // ~eимя", the term of a definition list) holds no text: it parts its neighbours.
    LineKind kind = line.kind;
    if (kind != LineKind::Code && kind != LineKind::Table && !HasWords(line, spans)) kind = LineKind::Code;
    switch (kind) {
      case LineKind::Table: {
        AddBlock(line.text, BlockKind::Cell);
        const bool bars = std::find(s_ + line.text, s_ + line.end, '\t') == s_ + line.end;
        for (std::size_t i = line.text; i < line.end; ++i)
          if (s_[i] == (bars ? '|' : '\t')) AddBlock(i + 1, BlockKind::Cell);
        break;
      }
      case LineKind::Prose:
        if (!prev || prev->kind != LineKind::Prose) AddBlock(line.text, BlockKind::Prose);
        break;
      case LineKind::Item:
        if (line.marker || !prev || prev->kind != LineKind::Item) AddBlock(line.text, BlockKind::ListItem);
        if (line.marker)
          if (const std::size_t label = LabelEnd(line); label != line.body) AddBlock(label, BlockKind::ListItem);
        break;
      case LineKind::Heading: AddBlock(line.text, BlockKind::Heading); break;
      case LineKind::Code: AddBlock(line.text, BlockKind::Code); break;
      case LineKind::Blank: break;
    }
    prev = kind == line.kind ? &line : nullptr;
  }
  if (doc_.blocks.empty()) AddBlock(0, BlockKind::Prose);
  return std::move(doc_);
}

}  // namespace

Document ReadStructure(std::string_view text) { return Reader(text).Run(); }

std::size_t LetterStarts(std::string_view text, std::size_t from, std::size_t to) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  return bytes::LetterStarts(s, from, to, from > 0 && IsLetter(s[from - 1]));
}

std::vector<std::size_t> LineStarts(std::string_view text, std::size_t parts) {
  std::vector<std::size_t> starts = {0};
  const std::size_t n = text.size();
  for (std::size_t k = 1; k < parts; ++k) {
    std::size_t at = PartBegin(n, parts, k);
    if (at <= starts.back()) continue;
    // On to the next line's start, past a whole CR LF.
    if (!(text[at - 1] == '\n' || (text[at - 1] == '\r' && text[at] != '\n'))) {
      const std::size_t end = text.find_first_of("\r\n", at);
      if (end == std::string_view::npos) break;
      at = end + (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n' ? 2 : 1);
    }
    if (at >= n) break;
    if (at > starts.back()) starts.push_back(at);
  }
  return starts;
}

}  // namespace kx
