#include "decode_shell.h"

#include "Letters.h"

#include <array>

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
  if (i >= raw_.size()) return Cls::Edge;  // also "before the first", as i wraps
  return dec_[i] ? kDecided[dec_[i]] : kClasses[Raw(i)];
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
  // A Cyrillic capital never stands within a Latin word ("JТai" is "J’ai").
  if (LatinLetter(Raw(i - 1)) && LatinLetter(Raw(i + 1)) && a != Alt::Opening) {
    Set(i, RoleOf(a, true));
    return;
  }
  switch (l) {
    case Cls::Low:
      // A capital never follows a small letter within a word. Before a small
      // letter, after а, it begins a word after a no-break space ("яаИвана").
      if (Raw(i - 1) == kNbspByte && r == Cls::Low && kAlts[Raw(i + 1)] == Alt::None && a != Alt::Dash)
        Set(i - 1, kAsSpace);
      else if (a != Alt::Opening) Set(i, RoleOf(a, true));
      return;
    case Cls::Up:  // within a capitalised or an all-capitals word
      return;
    case Cls::Close: case Cls::Digit: case Cls::Dash:
      // Glued to punctuation or a number: punctuation too. Not a capital after
      // a full stop with a small letter next: initials with no space ("А.Чехов").
      if (Raw(i - 1) == '.' && r == Cls::Low) return;
      if (dashLike) Set(i, RoleOf(a, true));
      else if ((a == Alt::Closing || a == Alt::Quote) && r != Cls::Low && l != Cls::Digit) Set(i, kAsClosing);
      return;
    default:
      break;
  }
  // At the start of a word: before a capitalised word ("УPater", "ЦКаштанка"),
  // before a no-break space and a capitalised word ("ЦаКаштанка"), or alone.
  if (r == Cls::Up && ClassAt(i + 2) == Cls::Low && (dashLike || a == Alt::Opening || a == Alt::Quote)) {
    Set(i, RoleOf(a, false));
  } else if (dashLike && Raw(i + 1) == kNbspByte && StartsWord(i + 2)) {
    Set(i, RoleOf(a, false));
    Set(i + 1, kAsSpace);
  } else if (dashLike && (r == Cls::Space || r == Cls::Edge || r == Cls::Close || r == Cls::Dash) &&
             Raw(i + 1) != '.') {  // not an initial ("Е. Петров") nor "Е-мое"
    Set(i, RoleOf(a, false));
  }
}

// л: a letter, or « at the start of a word that begins with a capital, a
// digit, a mark, or with л itself (no Russian word begins with "лл").
void Repair::DecideGuillemet(std::size_t i) {
  const Cls l = ClassAt(i - 1);
  if (l == Cls::Low || l == Cls::Up || l == Cls::Digit) return;
  const Cls r = ClassAt(i + 1);
  if (r == Cls::Up || r == Cls::Digit || r == Cls::Open || r == Cls::Space || r == Cls::Edge || r == Cls::Dash ||
      (Raw(i + 1) == kGuillemetByte && ClassAt(i + 2) == Cls::Low))
    Set(i, kAsOpening);
}

// а: a letter, or the no-break space right after punctuation (",\xA0–",
// "т.\xA0д.") or between a number and a word ("5\xA0руб.").
void Repair::DecideNbsp(std::size_t i) {
  const Cls l = ClassAt(i - 1);
  if (l == Cls::Close || l == Cls::Dash || (l == Cls::Digit && ClassAt(i + 1) == Cls::Low)) Set(i, kAsSpace);
}

// Spaces first, as they settle what a capital after them is (")аТаинственный"),
// then marks in text order; a decision is passed on to the neighbour it
// settles: the space after a new dash ("?Цаприбавила"), the capital after a
// new space ("яаИвана").
void Repair::DecideByContext() {
  for (std::size_t i : doubtful_)
    if (Raw(i) == kNbspByte && !dec_[i]) DecideNbsp(i);
  for (std::size_t i : doubtful_) {
    const Alt a = kAlts[Raw(i)];
    if (dec_[i] || a == Alt::None || a == Alt::Nbsp) continue;
    if (a == Alt::Guillemet) {
      DecideGuillemet(i);
      continue;
    }
    const bool spaceBefore = i > 0 && dec_[i - 1] == kAsSpace;
    DecideCapital(i);
    if (!spaceBefore && i > 0 && dec_[i - 1] == kAsSpace && !dec_[i]) DecideCapital(i);  // "яаИвана"
    if (dec_[i] && Raw(i + 1) == kNbspByte && !dec_[i + 1]) DecideNbsp(i + 1);
  }
}

// Two passes with no branch on the byte: count, then fill.
void Repair::FindDoubtful() {
  static constexpr auto kDoubtful = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = kAlts[b] != Alt::None || b == kRightGuillemet || b == '\n' || b == '\r';
    return t;
  }();
  std::size_t count = 0;
  for (char c : raw_) count += kDoubtful[static_cast<unsigned char>(c)];
  doubtful_.resize(count + 1);
  std::uint32_t* out = doubtful_.data();
  const auto* raw = reinterpret_cast<const unsigned char*>(raw_.data());
  std::size_t k = 0;
  for (std::size_t i = 0, n = raw_.size(); i < n; ++i) {
    out[k] = static_cast<std::uint32_t>(i);
    k += kDoubtful[raw[i]];
  }
  doubtful_.resize(count);
}

std::string Repair::Run() {
  FindDoubtful();
  DecideByContext();
  for (std::size_t i : doubtful_) {
    const unsigned char b = Raw(i);
    if (b == kRightGuillemet) ++rightGuillemets_;
    if (dec_[i] == kAsSpace) ++spaces_;
    else if (dec_[i] && kAlts[b] == Alt::Ellipsis) ++ellipses_;
    // "аа" opening a word: "а" and a no-break space.
    if (b == kNbspByte && Raw(i + 1) == kNbspByte && !dec_[i] && !dec_[i + 1] &&
        (i == 0 || !text::IsLetter(Out(i - 1))) && text::IsLetter(kShell[Raw(i + 2)]))
      spaceAfterOneLetter_ = true;
  }
  DecideByWords();
  for (std::size_t i : doubtful_) text_[i] = static_cast<char>(Out(i));
  return std::move(text_);
}

}  // namespace kx::shell
