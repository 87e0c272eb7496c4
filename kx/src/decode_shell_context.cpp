#include "decode_shell.h"

#include "Letters.h"
#include "parallel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kx::shell {
namespace {

Decision RoleOf(Alt a, bool afterWord) {
  switch (a) {
    case Alt::Dash: return kAsDash;
    case Alt::Nbsp: return kAsSpace;
    case Alt::Opening: case Alt::Guillemet: return kAsOpening;
    case Alt::Quote: return afterWord ? kAsClosing : kAsOpening;
    default: return kAsClosing;
  }
}

bool LatinLetter(unsigned char b) { return (b | 0x20) >= 'a' && (b | 0x20) <= 'z'; }

}  // namespace

namespace {

// What each byte of the shell's output is before any decision.
constexpr std::array<Cls, 256> MakeClasses() {
  std::array<Cls, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const unsigned char c = kShell[b];
    t[b] = text::IsUpper(c) ? Cls::Up : text::IsLetter(c) ? Cls::Low : text::IsDigit(c) ? Cls::Digit
         : text::IsSpace(c) ? Cls::Space : Cls::Other;
  }
  for (unsigned char c : {',', '.', '!', '?', ';', ':', ')', ']', '}'}) t[c] = Cls::Close;
  t[kRightGuillemet] = Cls::Close;
  for (unsigned char c : {'(', '[', '{'}) t[c] = Cls::Open;
  return t;
}
constexpr std::array<Cls, 256> kClasses = MakeClasses();
constexpr Cls kDecided[] = {Cls::Other, Cls::Open, Cls::Close, Cls::Dash, Cls::Space};

}  // namespace

Cls Repair::ClassAt(std::size_t i) const {
  if (i >= Size()) return Cls::Edge;  // also "before the first", as i wraps
  return Dec(i) ? kDecided[Dec(i)] : kClasses[Raw(i)];
}

// A capitalised word, a number or an opening mark begins at i.
bool Repair::StartsWord(std::size_t i) const {
  const Cls c = ClassAt(i);
  return c == Cls::Up || c == Cls::Digit || c == Cls::Open ||
         (Raw(i) == kGuillemetByte && ClassAt(i + 1) == Cls::Up);
}

// Ч Ц Е Д У Ф...: capitals, or a dash, an ellipsis, a quote.
void Repair::DecideCapital(std::size_t i) {
  const Alt a = kAlts[Raw(i)];
  const Cls l = ClassAt(i - 1), r = ClassAt(i + 1);
  const bool dashLike = a == Alt::Dash || a == Alt::Ellipsis;
  // A Cyrillic capital never stands within or after a Latin word ("JТai" is
  // "J’ai", "Mac OS XЩ" is "Mac OS X™").
  if (LatinLetter(Raw(i - 1)) && !text::IsCyrillicLetter(kShell[Raw(i + 1)]) && a != Alt::Opening) {
    Set(i, RoleOf(a, true));
    return;
  }
  const bool letterNext = r == Cls::Low || r == Cls::Up;
  switch (l) {
    case Cls::Low:
      // Before a small letter, after а, a capital begins a word after a
      // no-break space ("яаИвана").
      if (Raw(i - 1) == kNbspByte && r == Cls::Low && kAlts[Raw(i + 1)] == Alt::None && a != Alt::Dash) {
        Set(i - 1, kAsSpace);
        return;
      }
      // A quote or a mark glued between letters is a capital of a word in
      // mixed case ("ЖеЗЛ", "КотТедж"), but for the apostrophe before a
      // capital ("д’Артаньян"); a dash or an ellipsis stays one ("Москва—Петербург").
      if (!dashLike && letterNext) {
        if (Raw(i) == 0x92 && r == Cls::Up) Set(i, kAsClosing);
        return;
      }
      // At a word's end a closing quote closes something opened on its line;
      // else it is the word's last capital ("ХамУ").
      if ((a == Alt::Closing || a == Alt::Quote) && !OpenedOnTheLine(i)) return;
      if (a != Alt::Opening) Set(i, RoleOf(a, true));
      return;
    case Cls::Up:  // within a capitalised or an all-capitals word
      return;
    case Cls::Close: case Cls::Digit: case Cls::Dash:
      // Glued to punctuation or a number: punctuation too. Not a capital after
      // a full stop with a small letter next: initials with no space ("А.Чехов").
      if (Raw(i - 1) == '.' && r == Cls::Low) return;
      if (dashLike) Set(i, RoleOf(a, true));
      else if (l == Cls::Dash && (a == Alt::Opening || a == Alt::Quote) && letterNext) Set(i, kAsOpening);  // "–“Привет"
      else if ((a == Alt::Closing || a == Alt::Quote) && r != Cls::Low && (l != Cls::Digit || OpenedOnTheLine(i)))
        Set(i, kAsClosing);  // after a number only when opened: "“1.0”", not "1С"
      return;
    default:
      break;
  }
  // At the start of a word: before a capitalised word ("УPater", "ЦКаштанка"),
  // before a no-break space and a capitalised word ("ЦаКаштанка"), or alone.
  if (r == Cls::Up && ClassAt(i + 2) == Cls::Low && (dashLike || a == Alt::Opening || a == Alt::Quote)) {
    if (!WordRatherThanMark(i)) Set(i, RoleOf(a, false));  // "ДВумя" is a word, "Вумя" none
  } else if (dashLike && (l == Cls::Open || l == Cls::Other) && r == Cls::Up &&
             (ClassAt(i + 2) == Cls::Space || ClassAt(i + 2) == Cls::Edge)) {
    Set(i, RoleOf(a, false));  // after a quote, before a one-letter capital word: "«…И не" (not "ЧК", "ЦК")
  } else if ((a == Alt::Opening || a == Alt::Quote) && r == Cls::Digit) {
    Set(i, kAsOpening);  // "“1.0”", "‘6.0’"
  } else if (dashLike && QuoteBeforeWord(i + 1)) {
    Set(i, RoleOf(a, false));  // a dash before a quote and a word: "–“Привет", not "ЧУМА"
  } else if (dashLike && Raw(i + 1) == kNbspByte && StartsWord(i + 2)) {
    Set(i, RoleOf(a, false));
    Set(i + 1, kAsSpace);
  } else if (dashLike && (r == Cls::Space || r == Cls::Edge || r == Cls::Close || r == Cls::Dash) &&
             Raw(i + 1) != '.') {  // not an initial ("Е. Петров") nor "Е-мое"
    Set(i, RoleOf(a, false));
  }
}

// л: a letter, or « at the start of a word that begins with a capital, a
// digit, a mark ("«/etc»", "«?»", "«]", "«.deb»"), or with л itself (no
// Russian word begins with "лл"). Not before a comma, nor a full stop
// before a space: "л. 5" is a leaf; but marks that » closes right away are
// quoted ("«.»", "«...»").
void Repair::DecideGuillemet(std::size_t i) {
  const Cls l = ClassAt(i - 1);
  if (l == Cls::Low || l == Cls::Up || l == Cls::Digit) return;
  const Cls r = ClassAt(i + 1);
  const unsigned char next = Raw(i + 1);
  const auto quotedMarks = [&] {
    std::size_t k = i + 1;
    while (k < i + 5 && (next == ',' || next == '.') && Raw(k) == next) ++k;
    return Raw(k) == kRightGuillemet;
  };
  if (r == Cls::Up || r == Cls::Digit || r == Cls::Open || r == Cls::Space || r == Cls::Edge || r == Cls::Dash ||
      ((r == Cls::Close || r == Cls::Other) && next != ',' && (next != '.' || text::IsLetter(kShell[Raw(i + 2)]))) ||
      (next == kGuillemetByte && ClassAt(i + 2) == Cls::Low) || quotedMarks())
    Set(i, kAsOpening);
}

// Х: a letter, or the bullet • at a line's start, or after a mark, before a
// space ("• пункт", "Пункты: • один, • два"); "оси Х и Y" keeps its letter.
void Repair::DecideBullet(std::size_t i) {
  std::size_t before = i;
  while (before > 0 && (Raw(before - 1) == ' ' || Raw(before - 1) == '\t')) --before;
  const unsigned char prev = before > 0 ? Raw(before - 1) : '\n';
  const bool lineStart = prev == '\n' || prev == '\r';
  const Cls r = ClassAt(i + 1);
  if ((r == Cls::Space || r == Cls::Edge) && (lineStart || (before < i && ClassAt(before - 1) == Cls::Close)))
    Set(i, kAsDash);
}

// An opening quote stands earlier on the line: the closing mark at i has
// something to close. One decided so, or a mark at a word's start unless the
// word reads as a word of the language only with it ("„всего", not "Скажи").
bool Repair::OpenedOnTheLine(std::size_t i) const {
  for (std::size_t k = i; k-- > 0;) {
    const unsigned char b = Raw(k);
    if (b == '\n' || b == '\r') return false;
    if (Dec(k) == kAsOpening) return true;
    const Alt a = kAlts[b];
    if (!Dec(k) && (a == Alt::Opening || a == Alt::Quote) && ClassAt(k - 1) != Cls::Low &&
        ClassAt(k - 1) != Cls::Up && !WordFrom(k, i))
      return true;
  }
  return false;
}

// An opening quote at i before a word: a small letter, or a capital and a
// small one ("“Привет", "«Да", "„всего").
bool Repair::QuoteBeforeWord(std::size_t i) const {
  const Alt a = kAlts[Raw(i)];
  if (a != Alt::Opening && a != Alt::Quote && a != Alt::Guillemet) return false;
  const Cls next = ClassAt(i + 1);
  return (next == Cls::Up && ClassAt(i + 2) == Cls::Low) || (next == Cls::Low && a != Alt::Guillemet);
}

// The letters from i on make a word of the language, and without the first
// of them they do not: "ДВумя", "ЕВа".
bool Repair::WordRatherThanMark(std::size_t i) const { return WordWithout(i, Size()) > 0; }

// The letters from i on (up to `end`), folded, as a word of the language reads them.
std::string Repair::LettersFrom(std::size_t i, std::size_t end) const {
  std::string word;
  for (std::size_t k = i; k < end && text::IsLetter(kShell[Raw(k)]); ++k)
    word.push_back(static_cast<char>(text::FoldChar(kShell[Raw(k)])));
  return word;
}

// The letters from i on make a word of the language.
bool Repair::WordFrom(std::size_t i, std::size_t end) const {
  return language_ && language_(LettersFrom(i, end)) > 0;
}

// How the language reads the letters from i on (up to `end`), with the first
// of them and without it: 1 a word only with it, -1 only without it, 0 else.
int Repair::WordWithout(std::size_t i, std::size_t end) const {
  if (!language_) return 0;
  const std::string word = LettersFrom(i, end);
  if (word.size() < 3) return 0;
  const bool whole = language_(word) > 0, rest = language_(std::string_view(word).substr(1)) > 0;
  return whole == rest ? 0 : whole ? 1 : -1;
}

// The а at i ends a word of the language that the letters before it alone
// do not make: "<Папка>", "АрхитектураDebian", but not "Инструментыа>".
bool Repair::EndsAWord(std::size_t i) const {
  if (!dictionary_) return false;
  std::size_t b = i;
  while (b > 0 && text::IsLetter(kShell[Raw(b - 1)])) --b;
  std::string word;
  for (std::size_t k = b; k <= i; ++k) word.push_back(static_cast<char>(text::FoldChar(kShell[Raw(k)])));
  return word.size() >= 3 && dictionary_(word, true) && !dictionary_(std::string_view(word).substr(0, word.size() - 1), true);
}

// а: a letter, or the no-break space right after punctuation (",\xA0–",
// "т.\xA0д."), between a number and a word ("5\xA0руб."), between a word
// and a number ("Раздел\xA07.13"), after a Latin word before a space or a
// dash ("Commander\xA0— продукт": no Russian а ends a Latin word), before one
// ("автор\xA0Radek", "C0\xA0C1"), before a hyphen used as a dash ("слово\xA0- да"),
// after a dash of a list ("-\xA0пункт") and before a menu's "> "; but not
// at the end of a word that is one only with it ("<Папка>", "АрхитектураDebian").
void Repair::DecideNbsp(std::size_t i) {
  const Cls l = ClassAt(i - 1), r = ClassAt(i + 1);
  const unsigned char prev = i > 0 ? Raw(i - 1) : 0, next = Raw(i + 1);
  const bool wordEnd = r == Cls::Space || r == Cls::Edge || r == Cls::Close || kAlts[next] == Alt::Dash;
  const bool letterBefore = l == Cls::Low || l == Cls::Up;
  const bool hyphenDash = next == '-' && (Raw(i + 2) == ' ' || Raw(i + 2) == '\r' || Raw(i + 2) == '\n');
  const bool lineHyphen = prev == '-' && (i < 2 || Raw(i - 2) == ' ' || Raw(i - 2) == '\n' || Raw(i - 2) == '\r');
  const bool menuStep = next == '>' && (Raw(i + 2) == ' ' || Raw(i + 2) == '\r' || Raw(i + 2) == '\n' || i + 2 >= Size());
  if (l == Cls::Close || l == Cls::Dash || (l == Cls::Digit && r == Cls::Low) || (letterBefore && r == Cls::Digit) ||
      (LatinLetter(prev) && wordEnd) ||
      (!LatinLetter(prev) && l != Cls::Space && LatinLetter(next) && !(letterBefore && EndsAWord(i))) ||
      hyphenDash || lineHyphen || (letterBefore && menuStep && !EndsAWord(i)) ||
      (!letterBefore && l != Cls::Space && l != Cls::Edge && kAlts[next] == Alt::Dash))  // "«?»\xA0– любой"
    Set(i, kAsSpace);
}

// Over doubtful_[from, to). Spaces first, as they settle what a capital
// after them is (")аТаинственный"), then marks in text order; a decision is
// passed on to the neighbour it settles: the space after a new dash
// ("?Цаприбавила"), the capital after a new space ("яаИвана").
void Repair::DecideByContext(std::size_t from, std::size_t to) {
  // An а between two Cyrillic letters is one of the word's own: most of them.
  const auto inWord = [this](std::size_t i) {
    return i > 0 && text::IsCyrillicLetter(Out(i - 1)) && i + 1 < Size() && text::IsCyrillicLetter(Out(i + 1));
  };
  for (std::size_t d = from; d < to; ++d)
    if (const std::size_t i = doubtful_[d]; Raw(i) == kNbspByte && !Dec(i) && !inWord(i)) DecideNbsp(i);
  for (std::size_t d = from; d < to; ++d) {
    const std::size_t i = doubtful_[d];
    const Alt a = kAlts[Raw(i)];
    if (Dec(i) || a == Alt::None || a == Alt::Nbsp) continue;
    if (a == Alt::Guillemet) {
      DecideGuillemet(i);
      continue;
    }
    if (a == Alt::Bullet) {
      DecideBullet(i);
      continue;
    }
    const bool spaceBefore = i > 0 && Dec(i - 1) == kAsSpace;
    DecideCapital(i);
    if (!spaceBefore && i > 0 && Dec(i - 1) == kAsSpace && !Dec(i)) DecideCapital(i);  // "яаИвана"
    if (Dec(i) && Raw(i + 1) == kNbspByte && !Dec(i + 1)) DecideNbsp(i + 1);
  }
}

// The shell table over the text in place, listing its doubtful bytes on
// the way (`count`: how many each part has): one pass with no branch on the
// byte; a large text in parts on threads. Each part then lists the places
// where a © may stand (FindSigns).
void Repair::FindDoubtful(const std::vector<std::size_t>& count) {
  static constexpr auto kDoubtful = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = Doubtful(static_cast<unsigned char>(b));
    return t;
  }();
  auto* s = reinterpret_cast<unsigned char*>(text_.data());
  const std::size_t n = text_.size();
  // Each part's list, and a slot past it for the pass's last write.
  const std::size_t parts = threads_.Parts();
  std::vector<std::size_t> at(parts + 1, 0);
  for (std::size_t k = 0; k < parts; ++k) at[k + 1] = at[k] + count[k] + 1;
  doubtful_.resize(at[parts]);
  std::uint32_t* out = doubtful_.data();
  std::vector<std::vector<std::uint32_t>> signs(parts);
  threads_.Run([&, s, out](std::size_t k) {  // (the pointers copied: the text's stores may alias what is referred to)
    std::size_t d = at[k];
    const std::size_t begin = PartBegin(n, parts, k), end = PartBegin(n, parts, k + 1);
    for (std::size_t i = begin; i < end; ++i) {
      const unsigned char b = s[i];
      out[d] = static_cast<std::uint32_t>(i);
      d += kDoubtful[b];
      s[i] = kShell[b];
    }
    // A © stands alone: a й with a letter beside it is none. Where a
    // neighbour lies in another part, the place is kept for FindSigns to tell.
    const unsigned char copyright = kShell[kCopyright];
    for (const unsigned char* p = s + begin; (p = static_cast<const unsigned char*>(std::memchr(p, copyright, s + end - p)));
         ++p) {
      const std::size_t i = static_cast<std::size_t>(p - s);
      if (i == begin || i + 1 == end ||
          (!text::IsLetter(s[i - 1]) && s[i - 1] != '-' && !text::IsLetter(s[i + 1])))
        signs[k].push_back(static_cast<std::uint32_t>(i));
    }
  });
  // The parts' lists one after another.
  std::size_t kept = 0;
  for (std::size_t k = 0; k < parts; ++k) {
    const std::size_t size = at[k + 1] - 1 - at[k];
    std::copy(out + at[k], out + at[k] + size, out + kept);
    kept += size;
  }
  doubtful_.resize(kept);
  FindSigns(signs);
}

// ©: a й that stands alone, as no Russian word does ("(© 2004)", "Spears
// © 2004"); not "5-й". Rare enough to be looked for apart from the doubtful
// bytes, whose list it then joins, decided. `places`: each part's places
// where it may stand, in the text's order.
void Repair::FindSigns(const std::vector<std::vector<std::uint32_t>>& places) {
  std::vector<std::uint32_t> signs;
  for (const std::vector<std::uint32_t>& part : places)
    for (std::size_t i : part) {
      const unsigned char before = i > 0 ? kShell[Raw(i - 1)] : ' ';
      if (!text::IsLetter(before) && before != '-' && !text::IsLetter(kShell[Raw(i + 1)])) {
        Set(i, kAsClosing);
        signs.push_back(static_cast<std::uint32_t>(i));
      }
    }
  if (signs.empty()) return;
  const std::size_t middle = doubtful_.size();
  doubtful_.insert(doubtful_.end(), signs.begin(), signs.end());
  std::inplace_merge(doubtful_.begin(), doubtful_.begin() + static_cast<std::ptrdiff_t>(middle), doubtful_.end());
}

// What the text's decisions so far tell of its ways, over doubtful_[from, to).
Repair::Tally Repair::TallyDecisions(std::size_t from, std::size_t to) const {
  Tally t;
  for (std::size_t d = from; d < to; ++d) {
    const std::size_t i = doubtful_[d];
    const unsigned char b = Raw(i);
    if (b == kRightGuillemet) ++t.rightGuillemets;
    if (Dec(i) == kAsSpace) {
      ++t.spaces;
      // A document's way: "Раздел\xA07", "автор\xA0Radek", "Инструменты\xA0> Редактор".
      const unsigned char next = kShell[Raw(i + 1)];
      if (b == kNbspByte && i >= 2 && text::IsLetter(kShell[Raw(i - 1)]) && text::IsLetter(kShell[Raw(i - 2)]) &&
          (text::IsDigit(next) || LatinLetter(next) || next == '>'))
        ++t.spacesAfterWords;
    }
    else if (Dec(i) && kAlts[b] == Alt::Ellipsis) ++t.ellipses;
    // How the text sets a dash between words: "слово\xA0– слово" or "слово – слово".
    if (Dec(i) == kAsDash && i > 0 && (Raw(i + 1) == ' ' || Raw(i + 1) == '\r' || Raw(i + 1) == '\n')) {
      if (Raw(i - 1) == kNbspByte) ++t.dashesAfterNbsp;
      else if (Raw(i - 1) == ' ') ++t.dashesAfterSpace;
    }
    // "аа" opening a word: "а" and a no-break space.
    if (b == kNbspByte && Raw(i + 1) == kNbspByte && !Dec(i) && !Dec(i + 1) &&
        (i == 0 || !text::IsLetter(Out(i - 1))) && text::IsLetter(kShell[Raw(i + 2)]))
      t.spaceAfterOneLetter = true;
  }
  return t;
}

// A large text's parts for the work that reads no further than the line:
// bounds in the doubtful bytes' list, each part after a line end.
std::vector<std::size_t> Repair::LineParts() const {
  const std::size_t parts = threads_.Parts();
  std::vector<std::size_t> bounds(parts + 1, doubtful_.size());
  bounds[0] = 0;
  for (std::size_t k = 1; k < parts; ++k)
    bounds[k] = LinePartFrom(doubtful_, text_, std::max(PartBegin(doubtful_.size(), parts, k), bounds[k - 1]));
  return bounds;
}

// Where each line part begins in the text: after the line end before its
// first doubtful byte (the text's end for a part with none).
std::vector<std::size_t> Repair::PartStarts(const std::vector<std::size_t>& bounds) const {
  std::vector<std::size_t> from(bounds.size(), Size());
  from[0] = 0;
  for (std::size_t k = 1; k + 1 < bounds.size(); ++k)
    if (bounds[k] < doubtful_.size()) from[k] = doubtful_[bounds[k] - 1] + 1;
  return from;
}

// The context rules read no further than the line (a mark's neighbours, the
// line back to its start, the letters of a word), so that a large text is
// decided in parts of whole lines on threads; the text's ways are then
// added up over the parts.
std::string Repair::Run(const std::vector<std::size_t>& doubtful) {
  FindDoubtful(doubtful);  // and the signs
  const std::vector<std::size_t> bounds = LineParts();
  const std::size_t parts = bounds.size() - 1;
  std::vector<Tally> tallies(parts);
  threads_.Run([&](std::size_t k) {
    DecideByContext(bounds[k], bounds[k + 1]);
    tallies[k] = TallyDecisions(bounds[k], bounds[k + 1]);
  });
  for (const Tally& t : tallies) {
    spaces_ += t.spaces;
    ellipses_ += t.ellipses;
    rightGuillemets_ += t.rightGuillemets;
    dashesAfterNbsp_ += t.dashesAfterNbsp;
    dashesAfterSpace_ += t.dashesAfterSpace;
    spacesAfterWords_ += t.spacesAfterWords;
    spaceAfterOneLetter_ = spaceAfterOneLetter_ || t.spaceAfterOneLetter;
  }
  DecideByWords();  // which lets go of the held closing quotes too
  return std::move(text_);
}

}  // namespace kx::shell
