#include "stemmer.h"

#include <cstdint>

#include "Cp1251.h"

// The Russian Snowball algorithm on Windows-1251 bytes. Every step looks for
// the longest ending of one class at the end of the word, inside a region
// (RV: after the first vowel; R2: the second syllable break after it), and
// cuts it off. The checker stems every word of a novel, so the endings are
// compiled into tables grouped by their last letter: a step looks only at the
// few endings that end in the word's last letter, longest first, and compares
// bytes backwards from the end. Nothing is allocated.

namespace kx {

using namespace text::literals;

namespace {

constexpr unsigned char kFirstLetter = 0xE0;  // а; the small letters run to я, 0xFF
constexpr std::size_t kLetters = 32;
constexpr std::size_t kMaxEnding = 6;         // "ившись", "ывшись"

// The byte of a Russian small letter, which the tables are made of.
constexpr unsigned char Byte(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b < kFirstLetter) throw "not a Russian small letter";
  return b;
}

constexpr unsigned char kA = Byte(*"а"_1251);
constexpr unsigned char kYa = Byte(*"я"_1251);
constexpr unsigned char kI = Byte(*"и"_1251);
constexpr unsigned char kN = Byte(*"н"_1251);
constexpr unsigned char kSoftSign = Byte(*"ь"_1251);

constexpr bool IsLetter(unsigned char c) { return c >= kFirstLetter; }

// а е и о у ы э ю я, as a bit per letter index.
constexpr std::uint32_t kVowels = []() consteval {
  std::uint32_t bits = 0;
  for (const char* v = "аеиоуыэюя"_1251; *v; ++v) bits |= 1u << (Byte(*v) - kFirstLetter);
  return bits;
}();

constexpr bool IsVowel(unsigned char c) { return (kVowels >> (c - kFirstLetter)) & 1u; }

// One ending as the tables spell it: Russian in the source, so that the
// tables read as Russian. `afterAorYa` marks the endings that count only after а or я
// (which itself stays).
struct Spelling {
  const char* text;  // 1251
  bool afterAorYa = false;
};

struct Ending {
  unsigned char text[kMaxEnding] = {};  // Windows-1251
  unsigned char length = 0;
  bool afterAorYa = false;
};

// One class of endings, grouped by last letter: the endings ending in letter k
// are endings[start[k]] .. endings[start[k + 1] - 1], the longest first.
template <std::size_t N>
struct EndingClass {
  Ending endings[N];
  unsigned char start[kLetters + 1] = {};
};

constexpr Ending Compile(const Spelling& spelling) {
  Ending ending;
  for (const char* p = spelling.text; *p; ++p) {
    if (ending.length == kMaxEnding) throw "ending too long";
    ending.text[ending.length++] = Byte(*p);
  }
  ending.afterAorYa = spelling.afterAorYa;
  return ending;
}

template <std::size_t N>
consteval EndingClass<N> Compile(const Spelling (&spellings)[N]) {
  EndingClass<N> result;
  std::size_t count = 0;
  for (std::size_t letter = 0; letter < kLetters; ++letter) {
    result.start[letter] = static_cast<unsigned char>(count);
    for (std::size_t length = kMaxEnding; length > 0; --length) {
      for (const Spelling& spelling : spellings) {
        const Ending ending = Compile(spelling);
        if (ending.length == length && ending.text[length - 1] == kFirstLetter + letter)
          result.endings[count++] = ending;
      }
    }
  }
  result.start[kLetters] = static_cast<unsigned char>(count);
  if (count != N) throw "an ending was lost";
  return result;
}

constexpr Spelling kPerfectiveGerundSpellings[] = {
    {"в"_1251, true},  {"вши"_1251, true},  {"вшись"_1251, true},
    {"ив"_1251},       {"ивши"_1251},       {"ившись"_1251},
    {"ыв"_1251},       {"ывши"_1251},       {"ывшись"_1251},
};
constexpr Spelling kAdjectiveSpellings[] = {
    {"ее"_1251},  {"ие"_1251},  {"ые"_1251},  {"ое"_1251},  {"ими"_1251}, {"ыми"_1251}, {"ей"_1251},
    {"ий"_1251},  {"ый"_1251},  {"ой"_1251},  {"ем"_1251},  {"им"_1251},  {"ым"_1251},  {"ом"_1251},
    {"его"_1251}, {"ого"_1251}, {"ему"_1251}, {"ому"_1251}, {"их"_1251},  {"ых"_1251},  {"ую"_1251},
    {"юю"_1251},  {"ая"_1251},  {"яя"_1251},  {"ою"_1251},  {"ею"_1251},
};
constexpr Spelling kParticipleSpellings[] = {
    {"ем"_1251, true}, {"нн"_1251, true}, {"вш"_1251, true}, {"ющ"_1251, true}, {"щ"_1251, true},
    {"ивш"_1251},      {"ывш"_1251},      {"ующ"_1251},
};
constexpr Spelling kReflexiveSpellings[] = {{"ся"_1251}, {"сь"_1251}};
constexpr Spelling kVerbSpellings[] = {
    {"ла"_1251, true},  {"на"_1251, true}, {"ете"_1251, true}, {"йте"_1251, true}, {"ли"_1251, true},
    {"й"_1251, true},   {"л"_1251, true},  {"ем"_1251, true},  {"н"_1251, true},   {"ло"_1251, true},
    {"но"_1251, true},  {"ет"_1251, true}, {"ют"_1251, true},  {"ны"_1251, true},  {"ть"_1251, true},
    {"ешь"_1251, true}, {"нно"_1251, true},
    {"ила"_1251}, {"ыла"_1251}, {"ена"_1251}, {"ейте"_1251}, {"уйте"_1251}, {"ите"_1251}, {"или"_1251},
    {"ыли"_1251}, {"ей"_1251},  {"уй"_1251},  {"ил"_1251},   {"ыл"_1251},   {"им"_1251},  {"ым"_1251},
    {"ен"_1251},  {"ило"_1251}, {"ыло"_1251}, {"ено"_1251},  {"ят"_1251},   {"ует"_1251}, {"уют"_1251},
    {"ит"_1251},  {"ыт"_1251},  {"ены"_1251}, {"ить"_1251},  {"ыть"_1251},  {"ишь"_1251}, {"ую"_1251},
    {"ю"_1251},
};
constexpr Spelling kNounSpellings[] = {
    {"а"_1251},   {"ев"_1251},  {"ов"_1251},  {"ие"_1251},  {"ье"_1251},   {"е"_1251},   {"иями"_1251},
    {"ями"_1251}, {"ами"_1251}, {"еи"_1251},  {"ии"_1251},  {"и"_1251},    {"ией"_1251}, {"ей"_1251},
    {"ой"_1251},  {"ий"_1251},  {"й"_1251},   {"иям"_1251}, {"ям"_1251},   {"ием"_1251}, {"ем"_1251},
    {"ам"_1251},  {"ом"_1251},  {"о"_1251},   {"у"_1251},   {"ах"_1251},   {"иях"_1251}, {"ях"_1251},
    {"ы"_1251},   {"ь"_1251},   {"ию"_1251},  {"ью"_1251},  {"ю"_1251},    {"ия"_1251},  {"ья"_1251},
    {"я"_1251},
};
constexpr Spelling kSuperlativeSpellings[] = {{"ейш"_1251}, {"ейше"_1251}};
constexpr Spelling kDerivationalSpellings[] = {{"ост"_1251}, {"ость"_1251}};

constexpr auto kPerfectiveGerund = Compile(kPerfectiveGerundSpellings);
constexpr auto kAdjective = Compile(kAdjectiveSpellings);
constexpr auto kParticiple = Compile(kParticipleSpellings);
constexpr auto kReflexive = Compile(kReflexiveSpellings);
constexpr auto kVerb = Compile(kVerbSpellings);
constexpr auto kNoun = Compile(kNounSpellings);
constexpr auto kSuperlative = Compile(kSuperlativeSpellings);
constexpr auto kDerivational = Compile(kDerivationalSpellings);

// The word being stemmed and the current end of its stem.
struct Cut {
  const unsigned char* word;
  std::size_t end;
};

// The longest ending of `endings` that ends the stem and lies at or after
// `region`, or nullptr.
template <std::size_t N>
const Ending* LongestEnding(const EndingClass<N>& endings, const Cut& cut, std::size_t region) {
  if (cut.end <= region) return nullptr;
  const std::size_t room = cut.end - region;
  const unsigned last = cut.word[cut.end - 1] - kFirstLetter;
  for (unsigned i = endings.start[last]; i < endings.start[last + 1]; ++i) {
    const Ending& ending = endings.endings[i];
    if (ending.length > room) continue;
    const unsigned char* tail = cut.word + cut.end - ending.length;
    std::size_t k = ending.length - 1;  // the last letter is known to match
    while (k > 0 && tail[k - 1] == ending.text[k - 1]) --k;
    if (k == 0) return &ending;
  }
  return nullptr;
}

// Cuts the longest ending of the class off the stem. Only the longest one
// counts: when it needs а or я before it and finds neither, nothing is cut,
// not even a shorter ending of the same class.
template <std::size_t N>
bool CutEnding(const EndingClass<N>& endings, Cut& cut, std::size_t region) {
  const Ending* ending = LongestEnding(endings, cut, region);
  if (!ending) return false;
  const std::size_t start = cut.end - ending->length;
  if (ending->afterAorYa) {
    if (start <= region) return false;  // the а or я must lie in the region too
    const unsigned char before = cut.word[start - 1];
    if (before != kA && before != kYa) return false;
  }
  cut.end = start;
  return true;
}

bool EndsInDoubleN(const Cut& cut, std::size_t region) {
  return cut.end >= region + 2 && cut.word[cut.end - 1] == kN && cut.word[cut.end - 2] == kN;
}

struct Regions {
  std::size_t rv;  // after the first vowel
  std::size_t r2;  // after a vowel and a consonant, twice
};

// Both regions are counted from the whole word, before any ending is cut.
Regions MarkRegions(const unsigned char* word, std::size_t len) {
  std::size_t i = 0;
  auto skipTo = [&](bool vowel) {
    while (i < len && IsVowel(word[i]) != vowel) ++i;
    if (i < len) ++i;
  };
  skipTo(true);
  const std::size_t rv = i;
  skipTo(false);
  skipTo(true);
  skipTo(false);
  return {rv, i};
}

// Step 1: a perfective gerund, or else an optional reflexive ending followed by
// an adjectival (adjective, possibly after a participle), verb or noun ending.
void CutInflection(Cut& cut, std::size_t rv) {
  if (CutEnding(kPerfectiveGerund, cut, rv)) return;
  CutEnding(kReflexive, cut, rv);
  if (CutEnding(kAdjective, cut, rv)) {
    CutEnding(kParticiple, cut, rv);
    return;
  }
  if (!CutEnding(kVerb, cut, rv)) CutEnding(kNoun, cut, rv);
}

// Step 4: a superlative ending (then нн becomes н), or нн becomes н, or a
// final soft sign goes.
void TidyUp(Cut& cut, std::size_t rv) {
  if (CutEnding(kSuperlative, cut, rv)) {
    if (EndsInDoubleN(cut, rv)) --cut.end;
  } else if (EndsInDoubleN(cut, rv)) {
    --cut.end;
  } else if (cut.end > rv && cut.word[cut.end - 1] == kSoftSign) {
    --cut.end;
  }
}

}  // namespace

std::size_t RussianStemLength(const unsigned char* word, std::size_t len) {
  for (std::size_t i = 0; i < len; ++i)
    if (!IsLetter(word[i])) return len;
  const Regions regions = MarkRegions(word, len);
  Cut cut{word, len};
  CutInflection(cut, regions.rv);
  if (cut.end > regions.rv && word[cut.end - 1] == kI) --cut.end;  // step 2
  CutEnding(kDerivational, cut, regions.r2);                        // step 3
  TidyUp(cut, regions.rv);
  return cut.end;
}

}  // namespace kx
