#include <algorithm>
#include <array>

#include "decode_shell.h"
#include "Letters.h"
#include "parallel.h"

namespace kx::shell {
namespace {

unsigned char FoldedAt(const std::string& s, std::size_t i) { return text::FoldChar(static_cast<unsigned char>(s[i])); }
bool LowAt(const std::string& s, std::size_t i) { return text::IsLower(static_cast<unsigned char>(s[i])); }

// The single-letter Russian words: а в и к о с у я.
bool OneLetterWord(unsigned char folded) {
  switch (folded) {
    case 0xE0: case 0xE2: case 0xE8: case 0xEA: case 0xEE: case 0xF1: case 0xF3: case 0xFF: return true;
    default: return false;
  }
}
bool Preposition(unsigned char folded) {  // в к о с у
  return folded == 0xE2 || folded == 0xEA || folded == 0xEE || folded == 0xF1 || folded == 0xF3;
}

// Russian words begin with л and a consonant only in лб-, лг-, лж-, ль-
// (лба, лгать, лжец, льдина): any other such л is «.
bool GuillemetBeforeConsonant(unsigned char next) {
  switch (next) {
    case 0xE2: case 0xE4: case 0xE7: case 0xE9: case 0xEA: case 0xEB: case 0xEC: case 0xED: case 0xEF:
    case 0xF0: case 0xF1: case 0xF2: case 0xF4: case 0xF5: case 0xF6: case 0xF7: case 0xF8: case 0xF9:
      return true;  // в д з й к л м н п р с т ф х ц ч ш щ
    default:
      return (next | 0x20) >= 'a' && (next | 0x20) <= 'z';
  }
}

}  // namespace

// Words are counted only if some asked word has the same length (up to 15)
// and the same first two letters: most of the text is passed over unhashed.
std::size_t Repair::StartKey(std::size_t b, std::size_t e) const {
  const std::size_t two = FoldedAt(text_, b) << 8 | (e - b > 1 ? FoldedAt(text_, b + 1) : 0);
  return two << 4 | std::min<std::size_t>(e - b, 15);
}
bool Repair::WantedStart(std::size_t b, std::size_t e) const {
  const std::size_t key = StartKey(b, e);
  return wantedStarts_[key >> 6] >> (key & 63) & 1;
}
void Repair::WantStart(std::size_t b, std::size_t e) {
  const std::size_t key = StartKey(b, e);
  wantedStarts_[key >> 6] |= std::uint64_t{1} << (key & 63);
}

std::uint32_t Repair::Count(std::size_t b, std::size_t e) const { return words_.Count(Span(b, e)); }
std::uint32_t Repair::FormsCount(std::size_t b, std::size_t e) const {
  return e - b > kFormsPrefix ? forms_.Count(Span(b, b + kFormsPrefix)) : 0;
}
// The text uses the word, or another form of it, elsewhere, or the language
// has it (a word of three letters or more: the dictionary's shorter ones are
// too easily made by cutting a word).
bool Repair::Known(std::size_t b, std::size_t e, bool forms) const {
  return Count(b, e) >= 1 || (forms && FormsCount(b, e) >= 1) || CommonInLanguage(b, e) ||
         (e - b >= 3 && InDictionary(b, e));
}
// The text has the word, or a form of it, more than once, or the language has it.
bool Repair::KnownWhole(std::size_t b, std::size_t e, bool forms) const {
  return Count(b, e) >= 2 || (forms && FormsCount(b, e) >= 2) || InLanguage(b, e) > 0 || InDictionary(b, e);
}
std::string Repair::Folded(std::size_t b, std::size_t e) const {
  std::string folded;
  folded.reserve(e - b);
  for (std::size_t i = b; i < e; ++i) folded.push_back(static_cast<char>(FoldedAt(text_, i)));
  return folded;
}
// How common the word is in the language, when a word list is given.
std::uint32_t Repair::InLanguage(std::size_t b, std::size_t e) const { return language_ ? language_(Folded(b, e)) : 0; }
bool Repair::InDictionary(std::size_t b, std::size_t e) const { return dictionary_ && dictionary_(Folded(b, e), true); }
int Repair::WholeOrRest(std::size_t b, std::size_t e, std::size_t restBegin, std::size_t restEnd) const {
  if (!dictionary_) return 0;
  const bool whole = InDictionary(b, e), rest = InDictionary(restBegin, restEnd);
  return whole == rest ? 0 : whole ? 1 : -1;
}
// Enough to take a piece of a glued word for a word: a common one, or a long
// one (short rare ones, "бак", "лом", are too easily made by cutting a word).
bool Repair::CommonInLanguage(std::size_t b, std::size_t e) const {
  const std::uint32_t frequency = InLanguage(b, e);
  return frequency >= 20 || (frequency > 0 && e - b >= 6);
}

// The rest of a doubtful word is a word of the text, and the whole is not,
// or is far rarer than the rest (a glued form repeats, but seldom). A rest
// that begins where the whole does ("ВЫДВИНУТО" of "ВЫДВИНУТОЕ") shares its
// beginning with it: only the words themselves count then.
bool Repair::Splits(std::size_t b, std::size_t e, std::size_t restBegin, std::size_t restEnd, bool byRatio) const {
  const bool forms = restBegin != b;
  const bool wholeKnown = KnownWhole(b, e, forms);  // first: the rest is then seldom asked of the language
  if (wholeKnown && !byRatio) return false;
  if (!Known(restBegin, restEnd, forms)) return false;
  return !wholeKnown || std::uint64_t{Count(b, e)} * 16 < Count(restBegin, restEnd);
}

void Repair::Ask(Asking& to, Question q, std::size_t b, std::size_t e, std::size_t restBegin, std::size_t restEnd) const {
  to.questions.push_back({q, b, e});
  for (const auto& [from, end] : {std::pair{b, e}, std::pair{restBegin, restEnd}}) {
    to.words.Want(Span(from, end));
    if (end - from > kFormsPrefix) to.forms.Want(Span(from, from + kFormsPrefix));
    to.starts.push_back(static_cast<std::uint32_t>(StartKey(from, end)));
  }
}

// The questions of the runs that the doubtful bytes doubtful_[from, to)
// touch, asked into `to`.
void Repair::AskAbout(Asking& to, std::size_t from, std::size_t end) {
  std::size_t asked = Size();
  // (`e`, when known: the run's end)
  const auto ask = [&](std::size_t b, std::size_t e = 0) {
    if (b == asked) return;
    asked = b;
    AskQuestions(to, b, e ? e : RunEnd(b));
  };
  for (std::size_t d = from; d < end; ++d) {
    const std::size_t i = doubtful_[d];
    if (!LetterAt(i)) continue;
    const bool begins = !Continues(i);
    if (begins) ask(i);
    else if (Raw(i) == kNbspByte && !Continues(i - 1)) ask(i - 1);
    if (!begins && !LetterAt(i + 1) && !(Raw(i + 1) == '-' && LetterAt(i + 2))) ask(RunBegin(i), i + 1);
  }
}

// Which words are doubtful, and what the answer needs to know of the text.
void Repair::AskQuestions(Asking& to, std::size_t b, std::size_t e) {
  const std::size_t len = e - b;
  const unsigned char first = Raw(b), last = Raw(e - 1);
  if (len >= 3 && Raw(b + 1) == kNbspByte && text::IsLetter(text_[b + 2])) {
    const unsigned char folded = FoldedAt(text_, b);
    const bool small = LowAt(text_, b);
    if ((small && folded == 0xE0) || (small && len == 3 && (folded == 0xE8 || folded == 0xFF))) {
      // No Russian word begins with "аа", "иа" or "яа": "а\xA0если", "и\xA0в".
      Set(b + 1, kAsSpace);
    } else if (small && (folded == 0xE8 || folded == 0xFF)) {
      Ask(to, Question::OneLetter, b, e, b + 2, e);  // the same, when the rest is a word: "я\xA0знаю"
    } else if ((spaceAfterOneLetter_ || (language_ && spaces_ >= 2)) && OneLetterWord(folded) && len > 3 &&
               !(len == 4 && Preposition(folded))) {
      // ("вас", "как": three letters are a word; "сани": a preposition takes no particle)
      Ask(to, Question::OneLetter, b, e, b + 2, e);
      std::string apart(1, text_[b]);
      apart.append(text_, b + 2, len - 2);
      to.pairs.Want(apart);
    }
  }
  if (spaces_ >= 2 && len >= 3 && last == kNbspByte && e < Size() && (Dec(e) == kAsDash || Dec(e) == kAsOpening)) {
    // A text that sets its dashes after a no-break space ("слово\xA0– слово")
    // and hardly ever after a plain one: so is this one.
    if (Dec(e) == kAsDash && dashesAfterNbsp_ >= 3 && dashesAfterNbsp_ > 4 * dashesAfterSpace_)
      Set(e - 1, kAsSpace);
    else
      Ask(to, Question::BeforeDash, b, e, b, e - 1);
  }
  if (len == 2 && (first == kLowQuote || first == kLeftQuote) && OneLetterWord(FoldedAt(text_, b + 1))) {
    AddOpener(to, b, e);  // "УИ": “И
    return;
  }
  if (len < 2 || !LowAt(text_, b + 1)) {
    bool capitals = len >= 2 && kAlts[last] == Alt::Ellipsis;
    for (std::size_t i = b; capitals && i + 1 < e; ++i) capitals = text::IsUpper(static_cast<unsigned char>(text_[i]));
    if (capitals) Ask(to, Question::CapsEllipsis, b, e, b, e - 1);
    return;
  }
  // Below: a doubtful first byte before a small letter.
  const Alt a = kAlts[first];
  if (first == kNbspByte && spaces_ >= 2 && len >= 4 && b > 0 && !text::IsLetter(static_cast<unsigned char>(text_[b - 1]))) {
    Ask(to, Question::StartSpace, b, e, b + 1, e);  // " \xA0вихря"
    return;
  }
  if (a == Alt::Ellipsis && ellipses_ >= 1 && len <= 4) {
    Ask(to, Question::StartEllipsis, b, e, b + 1, e);
  } else if (a == Alt::Dash && spaces_ >= 2 && Raw(b + 1) == kNbspByte && len >= 3 && LowAt(text_, b + 2)) {
    Ask(to, Question::StartDash, b, e, b + 2, e);
  } else if (first == kGuillemetByte && rightGuillemets_ > 0 && GuillemetBeforeConsonant(FoldedAt(text_, b + 1))) {
    Set(b, kAsOpening);  // "лпри": «при
  } else if (first == kGuillemetByte || first == kLowQuote || first == kLeftQuote) {
    AddOpener(to, b, e);
  }
}

void Repair::AddOpener(Asking& to, std::size_t b, std::size_t e) const {
  std::size_t before = b;
  while (before > 0 && text::IsSpace(static_cast<unsigned char>(text_[before - 1]))) --before;
  const bool afterWord = before > 0 && text::IsLetter(static_cast<unsigned char>(text_[before - 1]));
  const unsigned char first = Raw(b);
  to.openers.push_back({b, e, static_cast<std::uint8_t>(first == kGuillemetByte ? 0 : first == kLowQuote ? 1 : 2),
                         afterWord});
}

// Reads the text once, counting the words asked about, the beginnings of the
// longer ones, and each one-letter word with the word after it ("в нем" as
// "внем"), so that a glued "ванем" can be weighed against the words apart.
// A large text in parts on threads (bounded by PartBoundFrom), which read
// the tables at once, each counting into arrays of its own that are then
// added up.
void Repair::CountWords() {
  const std::size_t n = Size();
  const std::size_t parts = threads_.Parts();
  std::vector<std::size_t> bounds(parts + 1, n);
  bounds[0] = 0;
  for (std::size_t k = 1; k < parts; ++k) bounds[k] = PartBoundFrom(text_, std::max(PartBegin(n, parts, k), bounds[k - 1]));
  std::vector<PartCounts> counts(parts);
  threads_.Run([&](std::size_t k) {
    PartCounts& c = counts[k];
    c.words.assign(words_.Size(), 0);
    c.forms.assign(forms_.Size(), 0);
    c.pairs.assign(pairs_.Size(), 0);
    CountWords(bounds[k], bounds[k + 1], c);
  });
  for (const PartCounts& c : counts) {
    words_.AddCounts(c.words.data());
    forms_.AddCounts(c.forms.data());
    pairs_.AddCounts(c.pairs.data());
  }
}

void Repair::CountWords(std::size_t from, std::size_t to, PartCounts& into) const {
  const auto* s = reinterpret_cast<const unsigned char*>(text_.data());
  const char* t = text_.data();
  std::size_t prevBegin = 0, prevEnd = 0;
  std::string apart;
  std::uint32_t* words = into.words.data();
  std::uint32_t* forms = into.forms.data();
  std::uint32_t* pairs = into.pairs.data();
  const std::string_view part = std::string_view(text_).substr(from, to - from);
  ForEachLetterRun(part, kFormsPrefix, [&](std::size_t b, std::size_t e, std::uint32_t hash, std::uint32_t head) {
    b += from;
    e += from;
    // An asked word shares its length and first letters with the runs that
    // are it; the beginnings of longer words count only in runs that do so
    // with some asked word.
    words_.Saw(std::string_view(t + b, e - b), hash, words);
    if (e - b > kFormsPrefix && forms_.MayHaveNamed(head) && WantedStart(b, e))
      forms_.Saw(std::string_view(t + b, kFormsPrefix), head, forms);
    if (spaceAfterOneLetter_ && prevEnd - prevBegin == 1 && OneLetterWord(FoldedAt(text_, prevBegin)) &&
        std::all_of(s + prevEnd, s + b, [](unsigned char c) { return c == ' '; })) {
      apart.assign(1, text_[prevBegin]);
      apart.append(text_, b, e - b);
      pairs_.Saw(apart, FoldedHash(apart), pairs);
    }
    prevBegin = b;
    prevEnd = e;
  });
}

// A one-letter word, a no-break space, the next word: "вагимназии".
bool Repair::SpaceAfterOneLetterWord(std::size_t b, std::size_t e) const {
  const unsigned char folded = FoldedAt(text_, b);
  const std::size_t len = e - b;
  if (LowAt(text_, b) && (folded == 0xE8 || folded == 0xFF)) return Known(b + 2, e);  // "я\xA0знаю"
  // Where only the rest is a word, it is the one: "в\xA0малине" (the whole
  // is asked first, and is mostly a word: "капала" is left to the counts).
  if (dictionary_ && !InDictionary(b, e) && InDictionary(b + 2, e)) return true;
  if (!CommonInLanguage(b + 2, e) && Count(b + 2, e) + FormsCount(b + 2, e) < 2) return false;
  if (!KnownWhole(b, e)) return true;
  std::string apart(1, text_[b]);
  apart.append(text_, b + 2, len - 2);
  return pairs_.Count(apart) >= 2 * Count(b, e);
}

void Repair::Answer(const Asked& q) {
  const std::size_t b = q.b, e = q.e;
  switch (q.question) {
    case Question::OneLetter:
      if (SpaceAfterOneLetterWord(b, e)) Set(b + 1, kAsSpace);
      break;
    case Question::BeforeDash:  // "словоа–"
      if (Known(b, e - 1, false) && !KnownWhole(b, e, false)) Set(e - 1, kAsSpace);
      break;
    case Question::CapsEllipsis:  // "ЯЕ" is "Я…"
      if (Splits(b, e, b, e - 1, true)) Set(e - 1, kAsClosing);
      break;
    case Question::StartEllipsis:  // "…и вдруг"
      if (Splits(b, e, b + 1, e, true)) Set(b, kAsClosing);
      break;
    case Question::StartSpace:  // "Угол \xA0вихря": a space and a no-break one
      if (Splits(b, e, b + 1, e, false)) Set(b, kAsSpace);
      break;
    case Question::StartDash:  // "–\xA0или"
      if (Splits(b, e, b + 2, e, false)) {
        Set(b, kAsDash);
        Set(b + 1, kAsSpace);
      }
      break;
  }
}

// Two words that a no-break space joins ("Размер\xA0изображения", a menu's
// item or a name, which begin with a capital; after a short word the space
// is the one-letter words' question), read as one run "Размераизображения":
// in a text that sets no-break spaces after words as documents do (before
// numbers, Latin names, a menu's >), a capitalised run the language lacks,
// with exactly one а inside that parts it
// into two words of the dictionary of four letters or more each, one of them
// a common one, which the text also uses apart (the dictionary's short rare words, "напр", "вник",
// "бат", are too easily made by cutting a word: "Направник", "баталион").
// The language is asked only of runs long enough, and the whole first: most
// runs are words.
void Repair::FindGluedWords() {
  if (!dictionary_ || spacesAfterWords_ < 2) return;
  constexpr std::size_t kPiece = 4;
  std::size_t runEnd = 0;  // the run last looked at ends here
  for (std::size_t i : doubtful_) {
    if (i < runEnd || Raw(i) != kNbspByte || Dec(i) || !LetterAt(i - 1) || !LetterAt(i + 1)) continue;
    const std::size_t b = RunBegin(i), e = RunEnd(i);
    runEnd = e;
    if (e - b < 2 * kPiece + 1 || !text::IsUpper(static_cast<unsigned char>(text_[b])) || InLanguage(b, e) > 0) continue;
    bool wholeAsked = false;
    std::size_t split = 0;
    int splits = 0;
    for (std::size_t k = b + kPiece; k + kPiece < e && splits < 2; ++k) {
      if (Raw(k) != kNbspByte || text_[k - 1] == '-' || text_[k + 1] == '-') continue;
      // One of the two a common word (the frequency list is the cheaper
      // question): most places in most runs are passed over on it.
      if (InLanguage(b, k) == 0 && InLanguage(k + 1, e) == 0) continue;
      if (!wholeAsked) {
        wholeAsked = true;
        if (InDictionary(b, e)) break;  // a word after all
      }
      if (InDictionary(b, k) && InDictionary(k + 1, e)) {
        split = k;
        ++splits;
      }
    }
    if (splits != 1) continue;
    glued_.push_back({b, split, e});
    for (const auto& [from, to] : {std::pair{b, split}, std::pair{split + 1, e}}) {
      words_.Want(Span(from, to));
      WantStart(from, to);
    }
  }
}

void Repair::SplitGluedWord(const Glued& g) {
  if (Count(g.b, g.at) >= 1 && Count(g.at + 1, g.e) >= 1) Set(g.at, kAsSpace);
}

// How often the text and the language have a consulted candidate, with its
// first letter and without it.
void Repair::CountOpener(Candidate& c) const {
  if (!c.consulted) return;
  // The language's counts add to the text's: "лишь" stays, "лне" is «не.
  c.whole = Count(c.at, c.end) + InLanguage(c.at, c.end);
  c.rest = Count(c.at + 1, c.end) + FormsCount(c.at + 1, c.end) + InLanguage(c.at + 1, c.end);
  // Where only one reading is a word of the language, it is the one:
  // "лжупела" is «жупела, "лишь" stays.
  if (const int verdict = WholeOrRest(c.at, c.end, c.at + 1, c.end); verdict < 0) {
    c.whole = 0;
    c.rest = std::max<std::uint32_t>(c.rest, 1);
  } else if (verdict > 0) {
    c.rest = 0;
  }
}

bool Repair::LetterAt(std::size_t i) const { return i < text_.size() && text::IsLetter(static_cast<unsigned char>(text_[i])); }
// The letter at i continues a run: a letter, or a hyphen between letters, before it.
bool Repair::Continues(std::size_t i) const {
  return i > 0 && (LetterAt(i - 1) || (text_[i - 1] == '-' && i >= 2 && LetterAt(i - 2)));
}
// Back over letters, and over a hyphen with a letter before it.
std::size_t Repair::RunBegin(std::size_t i) const {
  const auto* s = reinterpret_cast<const unsigned char*>(text_.data());
  for (;;) {
    while (i > 0 && text::IsLetter(s[i - 1])) --i;
    if (i < 2 || s[i - 1] != '-' || !text::IsLetter(s[i - 2])) return i;
    i -= 2;
  }
}
// On over letters, and over a hyphen with a letter after it.
std::size_t Repair::RunEnd(std::size_t i) const {
  const auto* s = reinterpret_cast<const unsigned char*>(text_.data());
  const std::size_t n = Size();
  for (++i;;) {
    while (i < n && text::IsLetter(s[i])) ++i;
    if (i + 1 >= n || s[i] != '-' || !text::IsLetter(s[i + 1])) return i;
    i += 2;
  }
}

// Doubtful words that context alone does not settle, decided by the words
// the text uses elsewhere. A word is doubtful when a doubtful byte begins
// it, ends it, or follows its first letter; each is asked about once.
//
// A large text asks in parts of whole lines on threads (a question reads its
// own run, and what stands before an opening mark is settled by then), each
// part into tables of its own, which are then taken in the text's order.
void Repair::DecideByWords() {
  const std::vector<std::size_t> bounds = LineParts();
  std::vector<Asking> parts(bounds.size() - 1);
  threads_.Run([&](std::size_t k) { AskAbout(parts[k], bounds[k], bounds[k + 1]); });
  // The parts taken in order, into each table and list by a task of its
  // own, the four on threads when there are enough; the first part's tables
  // become the tables, the others' are named in them.
  const auto tables = [&](WantedCounts Asking::*table, WantedCounts& into) {
    into = std::move(parts[0].*table);
    for (std::size_t k = 1; k < parts.size(); ++k) into.WantAll(parts[k].*table);
  };
  const auto merge = [&](std::size_t task) {
    switch (task) {
      case 0: tables(&Asking::words, words_); break;
      case 1: tables(&Asking::forms, forms_); break;
      case 2:
        tables(&Asking::pairs, pairs_);
        for (const Asking& part : parts)
          for (std::uint32_t key : part.starts) wantedStarts_[key >> 6] |= std::uint64_t{1} << (key & 63);
        break;
      case 3: {
        if (parts.size() == 1) {
          questions_.swap(parts[0].questions);
          openers_.swap(parts[0].openers);
          break;
        }
        std::size_t questions = 0, openers = 0;
        for (const Asking& part : parts) {
          questions += part.questions.size();
          openers += part.openers.size();
        }
        questions_.reserve(questions);
        openers_.reserve(openers);
        for (Asking& part : parts) {  // each part let go once taken, so that the lists are not held twice
          questions_.insert(questions_.end(), part.questions.begin(), part.questions.end());
          openers_.insert(openers_.end(), part.openers.begin(), part.openers.end());
          std::vector<Asked>().swap(part.questions);
          std::vector<Candidate>().swap(part.openers);
        }
        break;
      }
    }
  };
  constexpr std::size_t kMergeTasks = 4;
  if (threads_.Parts() >= kMergeTasks) {
    threads_.Run([&](std::size_t task) {
      if (task < kMergeTasks) merge(task);
    });
  } else {
    for (std::size_t task = 0; task < kMergeTasks; ++task) merge(task);
  }
  // The quote pairing reads no further than the line either (its channels
  // start afresh at each line end): it runs in the same parts, each with its
  // own marks and openers. Only the openers that a closing mark consults
  // need counts.
  const std::size_t pieces = bounds.size() - 1;
  const std::vector<std::size_t> from = PartStarts(bounds);
  const auto openersOf = [&](std::size_t k) {
    const auto before = [](std::size_t at) { return [at](const Candidate& c) { return c.at < at; }; };
    const auto b = std::partition_point(openers_.begin(), openers_.end(), before(from[k]));
    return std::pair{b, std::partition_point(b, openers_.end(), before(from[k + 1]))};
  };
  // The byte before a part: the line end that the pairing saw last.
  const auto lastBefore = [&](std::size_t k) { return k == 0 ? 0 : from[k] - 1; };
  quoteMarks_.assign(pieces, {});
  threads_.Run([&](std::size_t k) {
    ListQuoteMarks(bounds[k], bounds[k + 1], quoteMarks_[k]);
    const auto [ob, oe] = openersOf(k);
    PairQuotes(false, quoteMarks_[k], ob, oe, lastBefore(k));
    // Of those, where only the word without its first letter is one of the
    // language ("лжупела", "Дуспей"), the letter is the opening mark: the
    // pairing then takes it as open, and a closing mark that follows nested
    // quotes ("„успей ... „прежним“ ... войти!“") finds it open. A rest of
    // three letters or more. The part's first pass is then run anew.
    if (!dictionary_) return;
    bool taken = false;
    for (auto c = ob; c != oe; ++c) {
      if (!c->consulted || c->end - c->at < 4 || InDictionary(c->at, c->end) || !InDictionary(c->at + 1, c->end))
        continue;
      Set(c->at, kAsOpening);
      c->taken = taken = true;
    }
    if (!taken) return;
    for (auto c = ob; c != oe; ++c) c->consulted = false;
    ListQuoteMarks(bounds[k], bounds[k + 1], quoteMarks_[k]);
    PairQuotes(false, quoteMarks_[k], ob, oe, lastBefore(k));
  });
  std::erase_if(openers_, [](const Candidate& c) { return c.taken; });
  for (const Candidate& c : openers_) {
    if (!c.consulted) continue;
    for (std::size_t begin : {c.at, c.at + 1}) {
      words_.Want(Span(begin, c.end));
      if (c.end - begin > kFormsPrefix) forms_.Want(Span(begin, begin + kFormsPrefix));
      WantStart(begin, c.end);
    }
  }
  FindGluedWords();
  CountWords();
  // The answers, the glued words and the openers' counts each read and
  // settle their own run alone, and each list is in the text's order: a
  // large text takes them in its parts on threads, and each part then pairs
  // its quotes, choosing, and lets go of its held closing quotes.
  const auto inPart = [&](auto& list, std::size_t k, auto runOf) {
    const auto before = [&](std::size_t at) { return [at, &runOf](const auto& item) { return runOf(item) < at; }; };
    const auto b = std::partition_point(list.begin(), list.end(), before(from[k]));
    return std::pair{b, std::partition_point(b, list.end(), before(from[k + 1]))};
  };
  threads_.Run([&](std::size_t k) {
    const auto [q, qEnd] = inPart(questions_, k, [](const Asked& a) { return a.b; });
    std::for_each(q, qEnd, [this](const Asked& a) { Answer(a); });
    const auto [g, gEnd] = inPart(glued_, k, [](const Glued& a) { return a.b; });
    std::for_each(g, gEnd, [this](const Glued& a) { SplitGluedWord(a); });
    const auto [c, cEnd] = openersOf(k);
    std::for_each(c, cEnd, [this](Candidate& a) { CountOpener(a); });
    PairQuotes(true, quoteMarks_[k], c, cEnd, lastBefore(k));
    std::vector<std::uint32_t>().swap(quoteMarks_[k]);
    for (std::size_t d = bounds[k]; d < bounds[k + 1]; ++d)
      text_[doubtful_[d]] = static_cast<char>(kReleased[static_cast<unsigned char>(text_[doubtful_[d]])]);
  });
}

// Of the candidates since the last quotation mark, the one that a closing
// mark answers, the nearest first: one whose rest is a word of the text and
// which is itself rare ("лне" beside "не", not "ли" beside "и"). When no
// opening mark is open: else one that follows no word (the particle "ли"
// always follows one), else a lone candidate, else one the text has at most
// twice.
bool Repair::ChooseOpener(const std::vector<Candidate*>& pending, bool strictOnly) {
  const auto pick = [&](auto fits) {
    return std::find_if(pending.rbegin(), pending.rend(), [&](const Candidate* k) { return fits(*k); });
  };
  auto it = pick([](const Candidate& c) { return c.rest > 0 && c.whole <= std::max<std::uint32_t>(3, c.rest / 100); });
  if (it == pending.rend() && !strictOnly) {
    it = pick([](const Candidate& c) { return c.rest > 0 && !c.afterWord; });
    if (it == pending.rend() && pending.size() == 1 && (pending[0]->whole <= 5 || pending[0]->whole < pending[0]->rest))
      it = pending.rbegin();
    if (it == pending.rend()) it = pick([](const Candidate& c) { return c.whole <= 2; });
  }
  if (it == pending.rend()) return false;
  Set((*it)->at, kAsOpening);
  return true;
}

// A » that nothing opens may close a « glued to the word before it, which
// is no candidate: "называемыхлтерминами»", "выражениюл apt?...»". Between
// `from` and `to`, the nearest л after a word of the language, where the
// letters with it make none, and the word after it is one (or a space
// follows): the dictionary alone tells.
bool Repair::GluedGuillemet(std::size_t from, std::size_t to) {
  for (std::size_t k = to; k-- > from + 1;) {
    if (Raw(k) != kGuillemetByte || Dec(k) || !LetterAt(k - 1)) continue;
    const std::size_t b = RunBegin(k), e = RunEnd(k);
    if (k - b < 3 || InDictionary(b, e) || !InDictionary(b, k)) continue;
    if (e > k + 1 ? !InDictionary(k + 1, e) : Raw(k + 1) != ' ') continue;
    Set(k, kAsOpening);
    return true;
  }
  return false;
}

// An opening « „ “ before a small letter shows only in its closing mark:
// each » (“ after „, ” after “) takes a candidate since the previous mark of
// its kind, unless a certain opening mark of its line answers it (quotes
// seldom nest within their own kind, so a fitting candidate after it wins).
// A first pass, not choosing, marks the candidates that will be consulted.
// The line ends, », and the quotation marks decided as such among
// doubtful_[from, to), which alone hold their own byte: a table of the
// text's bytes tells, with no branch.
void Repair::ListQuoteMarks(std::size_t from, std::size_t to, std::vector<std::uint32_t>& marks) const {
  static constexpr auto kMark = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned char b : {static_cast<unsigned char>('\n'), static_cast<unsigned char>('\r'), kRightGuillemet,
                            kGuillemetByte, kLowQuote, kLeftQuote, kClosingDoubleHeld, kRightQuote})
      t[b] = 1;
    return t;
  }();
  const auto* s = reinterpret_cast<const unsigned char*>(text_.data());
  std::size_t count = 0;
  for (std::size_t d = from; d < to; ++d) count += kMark[s[doubtful_[d]]];
  marks.resize(count + 1);  // and a slot for the last write
  std::size_t k = 0;
  for (std::size_t d = from; d < to; ++d) {
    marks[k] = doubtful_[d];
    k += kMark[s[doubtful_[d]]];
  }
  marks.resize(k);
}

// A part of whole lines: its `marks` (ListQuoteMarks), the openers of its
// lines [first, end), and `last`, the line end before it (0 at the text's start).
void Repair::PairQuotes(bool choose, const std::vector<std::uint32_t>& marks, Openers first, Openers end,
                        std::size_t last) {
  struct Channel {
    int depth = 0;
    std::vector<Candidate*> pending;
  };
  Channel channels[3];  // « », „ “, “ ”
  // Whether the mark closed something: a candidate, or an opening mark.
  const auto close = [this, choose](Channel& c) {
    bool closed = c.depth > 0;
    if (!choose) {
      for (Candidate* k : c.pending) k->consulted = true;
      if (c.depth > 0) --c.depth;
    } else if (ChooseOpener(c.pending, c.depth > 0)) {
      closed = true;
    } else if (c.depth > 0) {
      --c.depth;
    }
    c.pending.clear();
    return closed;
  };
  const auto open = [](Channel& c) {
    ++c.depth;
    c.pending.clear();
  };
  // (openers after the last mark close nothing: they are never read in)
  Openers next = first;
  for (std::size_t i : marks) {
    for (; next != end && next->at <= i; ++next)
      if (!next->taken) channels[next->channel].pending.push_back(&*next);
    const unsigned char b = Raw(i);
    const Decision d = Dec(i);
    if (b == '\n' || b == '\r') {
      for (Channel& c : channels) c = Channel{};
    } else if (b == kRightGuillemet) {
      if (!close(channels[0]) && choose && dictionary_) GluedGuillemet(last, i);
    } else if (b == kGuillemetByte && d == kAsOpening) {
      open(channels[0]);
    } else if (b == kLowQuote && d == kAsOpening) {
      open(channels[1]);
    } else if (b == kLeftQuote && d) {
      if (d == kAsOpening) open(channels[2]);
      else close(channels[1]);
    } else if (b == kRightQuote && d == kAsClosing) {
      close(channels[2]);
    }
    last = i;
  }
}

}  // namespace kx::shell
