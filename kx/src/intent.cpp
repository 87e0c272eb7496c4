#include "intent.h"

#include <algorithm>
#include <cstring>

#include "similarity.h"
#include "Cp1251.h"
#include "word_lists.h"

namespace kx {

using namespace text::literals;

namespace {

enum Flag : std::uint16_t {
  Speech = 1,     // inside direct speech
  Opens = 2,      // opens its clause: a mark stands right before it
  Closes = 4,     // a mark follows it
  Exclaimed = 8,  // its sentence ends with ! or ?
  Counted = 16,   // a number stands right before it, in figures or in words
  CommaBefore = 32,
  CommaAfter = 64,
  Cited = 128,    // quotes right before and right after it
  Label = 256,    // part of a label of the program described: a menu, an option, a command
  Titled = 512,   // a name follows it right away: «брат Дмитрий», «отец Паисий»
};

// What the lists say of a form.
enum FormMark : std::uint8_t { FormRead = 1, FormNumeral = 2, FormDegree = 4 };

// What a gap between two words holds.
enum GapMark : std::uint8_t {
  GapClause = 1,    // a clause mark
  GapExclaim = 2,   // ! or ?
  GapComma = 4,
  GapDigit = 8,
  GapQuoteStart = 16,  // a quote right after the word before
  GapQuoteEnd = 32,    // a quote right before the word after
};

// What the signs of a slip add to the badness: the same root in one clause
// in another stem, or in another form of the stem; a repeat in narration.
constexpr int OtherRootSlip = 100, OtherFormSlip = 50, NarrationSlip = 50;

// The weight of the signs of a figure from which a pair is taken for intended.
constexpr int FigureWeight = 250;

// Lines of verse or of a song are short; prose lines are paragraphs.
constexpr std::size_t VerseLine = 60;

// Members of a parallel construction are short: the longest span, in words,
// between two words that open or close them.
constexpr std::size_t ParallelSpan = 6;
// How far before each word of a pair its frame (a preposition, «не») may stand.
constexpr std::size_t FrameSpan = 3;
constexpr std::size_t NegationSpan = 2;
// The longest span of two members joined by a conjunction: «X A и X B».
constexpr std::size_t CoordinatedSpan = 4;
// The span, in words, within which a doubling or a third occurrence is a figure.
constexpr std::size_t DoublingSpan = 3;

constexpr bool Dash(unsigned char c) { return c == '-' || c == 0x96 || c == 0x97; }
constexpr bool SentenceMark(unsigned char c) { return c == '.' || c == '!' || c == '?' || c == 0x85; }
constexpr bool ClauseMark(unsigned char c) {
  return SentenceMark(c) || Dash(c) || c == ',' || c == ';' || c == ':' || c == '(' || c == ')';
}
constexpr bool Exclamation(unsigned char c) { return c == '!' || c == '?'; }
constexpr bool Digit(char c) { return c >= '0' && c <= '9'; }

// The GapMark of each byte of a gap.
struct GapByteMarks {
  std::uint8_t marks[256] = {};
  constexpr GapByteMarks() {
    for (int c = 0; c < 256; ++c) {
      const auto u = static_cast<unsigned char>(c);
      marks[c] = static_cast<std::uint8_t>((ClauseMark(u) ? GapClause : 0) | (Exclamation(u) ? GapExclaim : 0) |
                                           (c == ',' ? GapComma : 0) | (Digit(static_cast<char>(c)) ? GapDigit : 0));
    }
  }
};
constexpr GapByteMarks GapBytes;

// Lines of verse or of a song are short, and many end without an end mark
// («По полям номад скитался / И поля опустошал»), where prose lines are
// paragraphs. Lines end at LF, CR LF and a lone CR, as words count them.
// Whether the lines from the one that holds `from` to line `last` (counting
// that one as `first`) are all short and one of them but the last is unended.
bool VerseLines(std::string_view text, std::size_t from, std::uint32_t first, std::uint32_t last) {
  while (from > 0 && text[from - 1] != '\n' && text[from - 1] != '\r') --from;
  bool unended = false;
  std::size_t length = 0;
  unsigned char lastMark = 0;
  for (std::uint32_t line = first; from <= text.size(); ++from) {
    const bool end = from == text.size();
    const auto c = end ? 0 : static_cast<unsigned char>(text[from]);
    if (end || c == '\n' || (c == '\r' && (from + 1 == text.size() || text[from + 1] != '\n'))) {
      if (length == 0) return false;
      if (line < last && lastMark != 0 && !SentenceMark(lastMark)) unended = true;
      if (line == last || end) return unended;
      ++line;
      length = 0;
      lastMark = 0;
    } else if (c != '\r') {
      if (++length > VerseLine) return false;
      if (c != ' ' && c != '\t' && c != 0xA0) lastMark = c;
    }
  }
  return unended;
}

// Direct speech, followed gap by gap: a line opened by a dash is a speaker's
// turn (the author's short remarks inside it, «- сказал он, -», go with it:
// a dash after a comma is as often the speaker's own), and guillemets and
// curly or straight quotes hold speech inside a line.
// Once the line's first mark is read, only line breaks and quotes change the
// reading: '\n', '"', and «, », „, “, ” among the bytes 0x80..0xBF.
struct SpeechBytes {
  bool matters[256] = {};
  constexpr SpeechBytes() {
    for (int c : {int{'\n'}, int{'"'}, 0xAB, 0x84, 0x93, 0xBB, 0x94}) matters[c] = true;
  }
};
constexpr SpeechBytes SpeechMarks;

// Whether any of eight bytes may matter (none is missed; some that do not
// are let through).
bool MayMatter(const unsigned char* at) {
  constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
  std::uint64_t w;
  std::memcpy(&w, at, sizeof w);
  const auto zero = [&](std::uint64_t x) { return (x - Ones) & ~x & Highs; };
  const std::uint64_t upper = w & ~(w << 1) & Highs;  // 0x80..0xBF
  return (upper | zero(w ^ (Ones * '\n')) | zero(w ^ (Ones * '"'))) != 0;
}

// Reads on up to the start of a word.
void ReadSpeech(std::string_view piece, SpeechReading& reading) {
  bool lineStart = reading.lineStart, turn = reading.turn, straight = reading.straight;
  int quotes = reading.quotes;
  const auto read = [&](unsigned char c) {
    if (c == '\n') {
      lineStart = true, turn = false, straight = false, quotes = 0;
    } else if (Dash(c)) {
      if (lineStart) turn = true;
      lineStart = false;
    } else if (c == 0xAB || c == 0x84 || c == 0x93) {
      ++quotes;
      lineStart = false;
    } else if (c == 0xBB || c == 0x94) {
      if (quotes > 0) --quotes;
    } else if (c == '"') {
      straight = !straight;
      lineStart = false;
    } else if (c != ' ' && c != '\t' && c != '\r' && c != 0xA0) {
      lineStart = false;
    }
  };
  const auto* s = reinterpret_cast<const unsigned char*>(piece.data());
  const std::size_t n = piece.size();
  for (std::size_t p = 0; p < n;) {
    if (lineStart) {
      read(s[p++]);
      continue;
    }
    while (p + 8 <= n && !MayMatter(s + p)) p += 8;
    for (const std::size_t stop = std::min(n, p + 8); p < stop && !lineStart; ++p)
      if (SpeechMarks.matters[s[p]]) read(s[p]);
  }
  reading.lineStart = false;  // a word follows
  reading.turn = turn, reading.straight = straight, reading.quotes = quotes;
}

bool Quote(unsigned char c) { return c == '"' || c == 0xAB || c == 0xBB || c == 0x84 || c == 0x93 || c == 0x94; }
bool QuoteAtEnd(std::string_view gap) { return !gap.empty() && Quote(static_cast<unsigned char>(gap.back())); }
bool QuoteAtStart(std::string_view gap) { return !gap.empty() && Quote(static_cast<unsigned char>(gap.front())); }

// What follows a word taken up again: its subject put after it, or «это».
bool PickUpMark(std::string_view form) {
  static const std::string Marks[] = {"он"_1251, "она"_1251, "оно"_1251, "они"_1251, "я"_1251, "мы"_1251, "ты"_1251, "вы"_1251,
                                      "это"_1251, "эта"_1251, "этот"_1251, "эти"_1251, "этого"_1251, "этой"_1251, "этом"_1251};
  return std::find(std::begin(Marks), std::end(Marks), form) != std::end(Marks);
}

bool Coordinating(std::string_view form) {
  static const std::string Conjunctions[] = {"и"_1251, "или"_1251, "а"_1251, "но"_1251, "да"_1251, "ни"_1251, "либо"_1251};
  return std::find(std::begin(Conjunctions), std::end(Conjunctions), form) != std::end(Conjunctions);
}

// A comparative or superlative form: «драгоценнее», «вернейший», «горчайшее».
bool Degree(std::string_view form) {
  static const std::string Markers[] = {"ейш"_1251, "айш"_1251};
  static const std::string Comparative = "ее"_1251;
  for (const std::string& m : Markers)
    if (form.find(m) != std::string_view::npos) return true;
  return form.size() > 5 && form.substr(form.size() - 2) == Comparative;
}

bool SpacedDash(std::string_view gap) {
  for (std::size_t p = 1; p + 1 < gap.size(); ++p)
    if (Dash(static_cast<unsigned char>(gap[p])) && gap[p - 1] == ' ' && gap[p + 1] == ' ') return true;
  return false;
}

bool HasAny(std::string_view gap, std::string_view marks) { return gap.find_first_of(marks) != std::string_view::npos; }

// The longest label, in words: «Распаковать каждый архив в отдельный каталог».
constexpr std::size_t LabelWords = 8;
// Words after a capitalised word inside a sentence that go with it in a label
// («подменю Вставить управляющий символ», «главе Перемещение выделений»).
constexpr std::size_t LabelTail = 2;

}  // namespace

RepeatContext::RepeatContext(std::string_view text, const TokenizedText& tokens, const Vocabulary& v)
    : text_(text), tokens_(tokens), words_(tokens.words), v_(v), formMarks_(v.forms.size(), 0) {}

std::uint8_t RepeatContext::FormMarks(std::uint32_t form) const {
  std::uint8_t& marks = formMarks_[form];
  if (marks == 0) {
    const std::string& text = v_.forms[form].text;
    marks = static_cast<std::uint8_t>(FormRead | (IsNumeral(text) ? FormNumeral : 0) | (Degree(text) ? FormDegree : 0));
  }
  return marks;
}

std::string_view RepeatContext::GapBefore(std::size_t k) const {
  const std::size_t from = k == 0 ? 0 : words_[k - 1].begin + words_[k - 1].length;
  const std::size_t to = k < words_.size() ? words_[k].begin : text_.size();
  return text_.substr(from, to - from);
}

// The reading of speech up to word k goes on from the nearest place read
// before; a line break on the way starts it afresh, so it starts after the
// last one, found by memchr, which is quicker than reading. With no place
// read before it, it starts at the start of the word's line. The letters of
// the words between change nothing, as a gap's end changes nothing: a word
// follows it.
bool RepeatContext::InSpeech(std::size_t k) const {
  const std::size_t to = words_[k].begin;
  const SpeechReading* nearest = nullptr;
  for (const SpeechReading& r : speech_)
    if (r.valid && r.at <= to && (nearest == nullptr || r.at > nearest->at)) nearest = &r;
  SpeechReading r;
  if (nearest) {
    r = *nearest;
    for (const void* line; (line = std::memchr(text_.data() + r.at, '\n', to - r.at)) != nullptr;) {
      r = SpeechReading();
      r.at = static_cast<std::size_t>(static_cast<const char*>(line) + 1 - text_.data());
    }
  } else {
    std::size_t lineStart = to;
    while (lineStart > 0 && text_[lineStart - 1] != '\n') --lineStart;
    r.at = lineStart;
  }
  ReadSpeech(text_.substr(r.at, to - r.at), r);
  r.at = to;
  r.valid = true;
  (speech_[0].valid && (!speech_[1].valid || speech_[0].at > speech_[1].at) ? speech_[1] : speech_[0]) = r;
  return r.turn || r.quotes > 0 || r.straight;
}

// The gap after a sentence's last word holds its end mark.
bool RepeatContext::SentenceExclaimed(std::size_t k) const {
  std::size_t last = k;
  while (last + 1 < words_.size() && !words_[last + 1].sentenceStart) ++last;
  const std::string_view gap = GapBefore(last + 1);
  return std::any_of(gap.begin(), gap.end(), [](char c) { return Exclamation(static_cast<unsigned char>(c)); });
}

// A number right before the word, in figures or in words.
bool RepeatContext::CountedAt(std::size_t k, std::uint8_t gapBefore) const {
  return (gapBefore & GapDigit) || (k > 0 && (FormMarks(v_.tokenForm[k - 1]) & FormNumeral));
}

bool RepeatContext::Verse(std::size_t i, std::size_t j) const {
  const std::uint32_t first = tokens_.LineOf(i), last = tokens_.LineOf(j);
  return first < last && VerseLines(text_, words_[i].begin, first, last);
}

// Labels of the program a manual describes, and names and titles in a story.
// - A word the dictionary knows only in lower case, written with a capital
//   inside a sentence and not first on its line (verse), is the name of a
//   menu, a command, a setting or a section («подменю Вставить», «в разделе
//   настроек Вкладки каталогов»), and so are up to two words after it that are
//   no verbs, with only spaces between; but not after a colon, where direct
//   speech may open. In a story such a word is a name or a title («Феня»,
//   «Жучка», «Бог»), which repeats by design as well.
// - A title in quotes inside a sentence, from its capital to the closing quote.
// - A line that opens with a short capitalised phrase without a verb and a
//   spaced dash before any other mark, and goes on in a small letter, names an
//   option and describes it: «Новая вкладка (команда cm_NewTab) - добавляет
//   новую вкладку»; a phrase up to «(команда» is a label, verbs and all.
// - A content word other than a verb right before a name is a title: «брат
//   Дмитрий», «отец Паисий».
//
// A label reaches at most LabelWords words past the word that starts it: only
// the words from so far before i to j can start one that takes in i or j.
void RepeatContext::MarkLabels(std::size_t i, std::size_t j, std::uint16_t flags[2]) const {
  const std::size_t n = words_.size();
  const std::string_view text = text_;
  const auto mark = [&](std::size_t t, std::uint16_t flag) {
    if (t == i) flags[0] |= flag;
    if (t == j) flags[1] |= flag;
  };
  const auto gapBefore = [&](std::size_t k) {
    const std::size_t from = k == 0 ? 0 : words_[k - 1].begin + words_[k - 1].length;
    return text.substr(from, words_[k].begin - from);
  };
  const auto firstOnLine = [&](std::size_t k) { return tokens_.StartsLine(k); };
  const auto form = [&](std::size_t k) -> const Form& { return v_.forms[v_.tokenForm[k]]; };
  const auto nameAt = [&](std::size_t k) {
    return words_[k].capitalised && !words_[k].sentenceStart && words_[k].cyrillic && !form(k).commonWord && !firstOnLine(k);
  };
  for (std::size_t k = i > LabelWords ? i - LabelWords : 0; k <= j; ++k) {
    const Word& w = words_[k];
    if (k + 1 < n && nameAt(k + 1) && !form(k).functionWord && !form(k).verb && !HasAny(gapBefore(k + 1), "\n\r,.;:!?()-"))
      mark(k, Titled);
    if (w.capitalised && !w.allCaps && !w.sentenceStart && w.cyrillic && form(k).commonWord && !firstOnLine(k) &&
        !HasAny(gapBefore(k), ":")) {
      mark(k, Label);
      for (std::size_t t = k + 1; t < n && t <= k + LabelTail; ++t) {
        const std::string_view gap = gapBefore(t);
        if (words_[t].capitalised || form(t).verb || gap.find_first_not_of(' ') != std::string_view::npos) break;
        mark(t, Label);
      }
    }
    // A title in quotes inside a sentence, whole: «см. раздел "Как установить
    // пакет исходного кода?"», «меню "Тип файла"».
    if (w.capitalised && !w.sentenceStart && QuoteAtEnd(gapBefore(k)) && !HasAny(gapBefore(k), ":")) {
      for (std::size_t t = k; t < n && t < k + LabelWords; ++t) {
        const std::size_t from = words_[t].begin + words_[t].length;
        const std::string_view after = text.substr(from, (t + 1 < n ? words_[t + 1].begin : text.size()) - from);
        if (!HasAny(after, "\"\xAB\xBB\x84\x93\x94\n\r")) continue;
        if (HasAny(after, "\"\xBB\x94\x93"))
          for (std::size_t l = k; l <= t; ++l) mark(l, Label);
        break;
      }
    }
    if (!firstOnLine(k) || !w.capitalised || form(k).functionWord || HasAny(gapBefore(k), "-\x96\x97")) continue;
    // The name of a menu item with its command after it, «Создать жёсткую
    // ссылку... (команда cm_HardLink)», is a label, verbs and all.
    static const std::string Command = "команда"_1251;
    std::size_t command = k + 1;
    while (command < n && command <= k + LabelWords && !tokens_.StartsLine(command) &&
           !HasAny(gapBefore(command), "!?,;:\x85") && form(command).text != Command)
      ++command;
    if (command < n && command <= k + LabelWords && form(command).text == Command &&
        gapBefore(command).find('(') != std::string_view::npos) {
      for (std::size_t t = k; t <= command; ++t) mark(t, Label);
      continue;
    }
    for (std::size_t m = k; m < n && m < k + LabelWords && (m == k || !tokens_.StartsLine(m)); ++m) {
      // A label names a thing; a verb before the dash makes it a sentence
      // («Она попробовала горох - невкусно»).
      if (m + 1 >= n || form(m).verb) break;
      const std::string_view gap = gapBefore(m + 1);
      if (SpacedDash(gap)) {
        if (!tokens_.StartsLine(m + 1) && !words_[m + 1].capitalised)
          for (std::size_t t = k; t <= m; ++t) mark(t, Label);
        break;
      }
      if (HasAny(gap, ".!?,;:\x85\n\r-\x96\x97")) break;
    }
  }
}

bool RepeatContext::Light(std::size_t k) const {
  const Form& f = v_.forms[v_.tokenForm[k]];
  return f.functionWord || f.frequent;
}

bool RepeatContext::Sharpens(std::size_t k) const {
  return Light(k) || IsIntensifier(v_.forms[v_.tokenForm[k]].text);
}

bool RepeatContext::Alike(std::size_t a, std::size_t b) const { return v_.tokenForm[a] == v_.tokenForm[b]; }

RepeatSigns RepeatContext::Signs(std::size_t i, std::size_t j, int similarity) const {
  RepeatSigns s;
  const std::size_t n = words_.size();
  const std::size_t distance = j - i;
  // The gaps before words i..j+1, the last one perhaps the text's tail.
  gaps_.assign(distance + 2, 0);
  for (std::size_t k = i; k <= j + 1; ++k) {
    const std::string_view gap = GapBefore(k);
    std::uint8_t marks = 0;
    for (char c : gap) marks |= GapBytes.marks[static_cast<unsigned char>(c)];
    if (QuoteAtStart(gap)) marks |= GapQuoteStart;
    if (QuoteAtEnd(gap)) marks |= GapQuoteEnd;
    gaps_[k - i] = marks;
  }
  flags_.assign(distance + 1, 0);
  std::uint32_t marks = 0, exclaims = 0;
  for (std::size_t k = i; k <= j; ++k) {
    const std::uint8_t before = gaps_[k - i], after = gaps_[k - i + 1];
    std::uint16_t f = 0;
    if (k == 0 || (before & GapClause)) f |= Opens;
    if (after & GapClause) f |= Closes;
    if (before & GapComma) f |= CommaBefore;
    if (after & GapComma) f |= CommaAfter;
    if ((before & GapQuoteEnd) && (after & GapQuoteStart)) f |= Cited;
    flags_[k - i] = f;
    if (k > i) marks += (before & GapClause) ? 1 : 0, exclaims += (before & GapExclaim) ? 1 : 0;
  }
  std::uint16_t pair[2] = {};
  MarkLabels(i, j, pair);
  const bool oneSentence = tokens_.SentenceOf(i) == tokens_.SentenceOf(j);
  const bool exclaimed[2] = {SentenceExclaimed(i), !oneSentence && SentenceExclaimed(j)};
  for (int e = 0; e < 2; ++e) {
    const std::size_t k = e == 0 ? i : j;
    std::uint16_t& f = flags_[k - i];
    f |= pair[e];
    if (InSpeech(k)) f |= Speech;
    if (exclaimed[oneSentence ? 0 : e]) f |= Exclaimed;
    if (CountedAt(k, gaps_[k - i])) f |= Counted;
  }
  const auto flag = [&](std::size_t k) { return flags_[k - i]; };
  const bool sameForm = v_.tokenForm[i] == v_.tokenForm[j];
  const auto both = [&](std::uint16_t bit) { return (flag(i) & bit) && (flag(j) & bit); };
  const auto form = [&](std::size_t k) -> const std::string& { return v_.forms[v_.tokenForm[k]].text; };

  // The phrase around the pair, word by word outwards, as long as it repeats
  // and the two copies do not overlap.
  for (std::size_t k = 1; k <= 3 && k <= i && j - k > i && Alike(i - k, j - k); ++k)
    ++(Light(i - k) ? s.phraseFunction : s.phraseContent);
  for (std::size_t k = 1; k <= 3 && i + k < j && j + k < n && Alike(i + k, j + k); ++k)
    ++(Light(i + k) ? s.phraseFunction : s.phraseContent);

  // The frame of the two words: the same function word a little before
  // each; and «не» before one of them only.
  static const std::string Not = "не"_1251;
  const auto denied = [&](std::size_t k, std::size_t lowest) {
    for (std::size_t d = 1; d <= NegationSpan && d <= k && k - d >= lowest; ++d)
      if (form(k - d) == Not) return true;
    return false;
  };
  for (std::size_t a = 1; a <= FrameSpan && a <= i; ++a)
    for (std::size_t b = 1; b <= FrameSpan && j - b > i; ++b)
      s.frame = s.frame || (Light(i - a) && Alike(i - a, j - b));
  s.negation = denied(i, 0) != denied(j, i + 1);
  s.gradation = (FormMarks(v_.tokenForm[i]) & FormDegree) != (FormMarks(v_.tokenForm[j]) & FormDegree);

  static const std::string Which = "котор"_1251;
  s.apposition = similarity >= SameStemSimilarity && (flag(j) & CommaBefore) &&
                 ((flag(j) & CommaAfter) || (j + 1 < n && form(j + 1).compare(0, Which.size(), Which) == 0));
  s.pickUp = marks > 0 && j + 1 < n && PickUpMark(form(j + 1)) && ((flag(j) & Opens) || (flag(j - 1) & Opens));
  s.cited = ((flag(i) & Cited) != 0) != ((flag(j) & Cited) != 0);
  const auto sameStem = [&](std::size_t a, std::size_t b) {
    return !Light(a) && !Light(b) && v_.forms[v_.tokenForm[a]].stem == v_.forms[v_.tokenForm[b]].stem;
  };
  s.chiasmus = (i + 2 < j && sameStem(i + 1, j - 1)) || (i > 0 && j + 1 < n && sameStem(i - 1, j + 1));

  if (similarity >= SameStemSimilarity && distance <= DoublingSpan) {
    bool light = true;
    for (std::size_t k = i + 1; k < j; ++k) light = light && Sharpens(k);
    // Side by side: another form of the stem with nothing between («молчит-то
    // молчит»), or the same form across an end mark («если я иногда
    // воплощаюсь. Воплощаюсь, так и...»; across a comma or a dash it was never
    // a candidate); another form across an end mark is a slip («около глаз.
    // Глаза же были»).
    // A verb said again in another form right after a mark is a figure of
    // folk speech («пустилась бежать, бежит», «грошик даст. Дадут ей»).
    const bool verbs = v_.forms[v_.tokenForm[i]].verb && v_.forms[v_.tokenForm[j]].verb;
    s.doubling = distance == 1 ? sameForm == (marks > 0) || (marks > 0 && verbs) : light && sameForm;
    // A third occurrence as close by: «кошка спала, кошка ела, кошка играла».
    for (std::size_t d = 1; d <= distance && !s.doubling; ++d)
      s.doubling = (i >= d && v_.tokenForm[i - d] == v_.tokenForm[i]) ||
                   (j + d < n && v_.tokenForm[j + d] == v_.tokenForm[j]);
  }
  // Members of one clause joined by a conjunction: «давешней тоски и давешнего
  // негодования», «везде имел связи и везде добывал»; with a comma between
  // («Вера придет, и вера его крепла») they are clauses of their own.
  s.doubling = s.doubling || (similarity >= SameStemSimilarity && marks == 0 && distance > 2 && distance <= CoordinatedSpan &&
                              Coordinating(form(j - 1)));
  // Two words of one root joined by a conjunction: «старцы и старчество».
  s.doubling = s.doubling || (distance == 2 && marks == 0 && Coordinating(form(i + 1)));

  s.speech = both(Speech);
  s.emphasis = exclaims > 0 || (flag(i) & Exclaimed) || (flag(j) & Exclaimed);
  // Parallel clauses within a sentence; across sentences only in speech or
  // rhetoric, for in narration two sentences opened by one noun are a slip.
  const bool rhetoric = oneSentence || s.speech || s.emphasis;
  s.parallel = marks > 0 && rhetoric && distance <= ParallelSpan && (both(Opens) || both(Closes));
  // The word taken up again to open a clause: «придешь и вновь победишь,
  // придешь со своими избранниками», «другим тоном, совсем незлобным».
  s.parallel = s.parallel || (sameForm && oneSentence && marks > 0 && (flag(j) & Opens) && distance <= ParallelSpan);
  // «Прочел он: ... Прочел он»: a phrase that opens both clauses.
  s.parallel = s.parallel || (s.phraseFunction > 0 && marks > 0 && both(Opens));
  // Members of a series opened by one stem: «хорошего общества, хорошей
  // фамилии, хорошего воспитания».
  for (std::size_t k = i + 1; k < j && oneSentence && !s.parallel; ++k)
    s.parallel = (flag(k) & Opens) && (flag(j) & Opens) && sameStem(k, i);

  s.counted = both(Counted);
  s.label = ((flag(i) | flag(j)) & Label) != 0;
  s.title = both(Titled);
  // Lines of verse: the pair on short lines, broken where no sentence ends.
  s.verse = Verse(i, j);

  s.oneClause = marks == 0;
  s.otherRoot = similarity < SameStemSimilarity;
  s.otherForm = similarity == SameStemSimilarity;
  return s;
}

int MostBadness(int badness, int similarity) {
  const int slip = similarity < SameStemSimilarity    ? OtherRootSlip
                   : similarity == SameStemSimilarity ? OtherFormSlip + NarrationSlip
                                                      : NarrationSlip;
  return std::min(badness + slip, 1000);
}

RepeatVerdict WeighRepeat(const RepeatSigns& s, int badness) {
  // Figures of speech: any one of these marks the pair as likely intended.
  int figure = 0;
  if (s.phraseContent > 0) figure += 400;
  else if (s.phraseFunction > 0) figure += 150;
  if (s.frame) figure += 250;
  if (s.negation) figure += 250;
  if (s.gradation) figure += 300;
  if (s.apposition) figure += 250;
  if (s.pickUp) figure += 250;
  if (s.cited) figure += 300;
  if (s.chiasmus) figure += 300;
  if (s.parallel) figure += 250;
  if (s.doubling) figure += 350;
  if (s.emphasis && s.speech) figure += 250;
  if (s.counted) figure += 300;
  if (s.verse) figure += 300;
  // A character repeating himself is mostly his manner of speech, seldom the
  // writer's slip (in the judged samples 59 repeats in speech were meant and
  // 2 were slips): lower, but no figure by itself.
  const int manner = s.speech ? 300 : 0;

  int slip = 0;
  if (s.oneClause && s.otherRoot) slip += OtherRootSlip;
  if (s.oneClause && s.otherForm) slip += OtherFormSlip;
  // Narration: for one stem only; a weak likeness stays as weak as the
  // distance makes it.
  if (!s.speech && !s.emphasis && !s.otherRoot) slip += NarrationSlip;

  RepeatVerdict verdict;
  verdict.intended = figure >= FigureWeight;
  const int ceiling = verdict.intended ? IntendedCeiling : 1000;
  verdict.badness = std::clamp(badness + slip - figure - manner, 0, s.label || s.title ? std::min(ceiling, NamingCeiling) : ceiling);
  return verdict;
}

}  // namespace kx
