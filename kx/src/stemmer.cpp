#include "stemmer.h"

#include <cstdint>

// The Russian Snowball algorithm on Windows-1251 bytes. Every step looks for
// the longest ending of one class at the end of the word, inside a region
// (RV: after the first vowel; R2: the second syllable break after it), and
// cuts it off. The checker stems every word of a novel, so the endings are
// compiled into tables grouped by their last letter: a step looks only at the
// few endings that end in the word's last letter, longest first, and compares
// bytes backwards from the end. Nothing is allocated.

namespace kx {

namespace {

constexpr unsigned char kFirstLetter = 0xE0;  // а; the small letters run to я, 0xFF
constexpr std::size_t kLetters = 32;
constexpr std::size_t kMaxEnding = 6;         // "ившись", "ывшись"

// Letter index (0 = а .. 31 = я) of one Cyrillic small letter written in UTF-8.
constexpr unsigned Letter(const char8_t* utf8) {
  const unsigned cp = ((utf8[0] & 0x1Fu) << 6) | (utf8[1] & 0x3Fu);
  if ((utf8[0] & 0xE0u) != 0xC0u || cp < 0x430 || cp > 0x44F) throw "not a Russian small letter";
  return cp - 0x430;
}

constexpr unsigned char Byte(const char8_t* utf8) {
  return static_cast<unsigned char>(kFirstLetter + Letter(utf8));
}

constexpr unsigned char kA = Byte(u8"а");
constexpr unsigned char kYa = Byte(u8"я");
constexpr unsigned char kI = Byte(u8"и");
constexpr unsigned char kN = Byte(u8"н");
constexpr unsigned char kSoftSign = Byte(u8"ь");

constexpr bool IsLetter(unsigned char c) { return c >= kFirstLetter; }

// а е и о у ы э ю я, as a bit per letter index.
constexpr std::uint32_t kVowels = []() consteval {
  std::uint32_t bits = 0;
  for (const char8_t* v = u8"аеиоуыэюя"; *v; v += 2) bits |= 1u << Letter(v);
  return bits;
}();

constexpr bool IsVowel(unsigned char c) { return (kVowels >> (c - kFirstLetter)) & 1u; }

// One ending as the tables spell it: UTF-8 in the source, so that the tables
// read as Russian. `afterAorYa` marks the endings that count only after а or я
// (which itself stays).
struct Spelling {
  const char8_t* text;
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
  for (const char8_t* p = spelling.text; *p; p += 2) {
    if (ending.length == kMaxEnding) throw "ending too long";
    ending.text[ending.length++] = Byte(p);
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
    {u8"в", true},  {u8"вши", true},  {u8"вшись", true},
    {u8"ив"},       {u8"ивши"},       {u8"ившись"},
    {u8"ыв"},       {u8"ывши"},       {u8"ывшись"},
};
constexpr Spelling kAdjectiveSpellings[] = {
    {u8"ее"},  {u8"ие"},  {u8"ые"},  {u8"ое"},  {u8"ими"}, {u8"ыми"}, {u8"ей"},
    {u8"ий"},  {u8"ый"},  {u8"ой"},  {u8"ем"},  {u8"им"},  {u8"ым"},  {u8"ом"},
    {u8"его"}, {u8"ого"}, {u8"ему"}, {u8"ому"}, {u8"их"},  {u8"ых"},  {u8"ую"},
    {u8"юю"},  {u8"ая"},  {u8"яя"},  {u8"ою"},  {u8"ею"},
};
constexpr Spelling kParticipleSpellings[] = {
    {u8"ем", true}, {u8"нн", true}, {u8"вш", true}, {u8"ющ", true}, {u8"щ", true},
    {u8"ивш"},      {u8"ывш"},      {u8"ующ"},
};
constexpr Spelling kReflexiveSpellings[] = {{u8"ся"}, {u8"сь"}};
constexpr Spelling kVerbSpellings[] = {
    {u8"ла", true},  {u8"на", true}, {u8"ете", true}, {u8"йте", true}, {u8"ли", true},
    {u8"й", true},   {u8"л", true},  {u8"ем", true},  {u8"н", true},   {u8"ло", true},
    {u8"но", true},  {u8"ет", true}, {u8"ют", true},  {u8"ны", true},  {u8"ть", true},
    {u8"ешь", true}, {u8"нно", true},
    {u8"ила"}, {u8"ыла"}, {u8"ена"}, {u8"ейте"}, {u8"уйте"}, {u8"ите"}, {u8"или"},
    {u8"ыли"}, {u8"ей"},  {u8"уй"},  {u8"ил"},   {u8"ыл"},   {u8"им"},  {u8"ым"},
    {u8"ен"},  {u8"ило"}, {u8"ыло"}, {u8"ено"},  {u8"ят"},   {u8"ует"}, {u8"уют"},
    {u8"ит"},  {u8"ыт"},  {u8"ены"}, {u8"ить"},  {u8"ыть"},  {u8"ишь"}, {u8"ую"},
    {u8"ю"},
};
constexpr Spelling kNounSpellings[] = {
    {u8"а"},   {u8"ев"},  {u8"ов"},  {u8"ие"},  {u8"ье"},   {u8"е"},   {u8"иями"},
    {u8"ями"}, {u8"ами"}, {u8"еи"},  {u8"ии"},  {u8"и"},    {u8"ией"}, {u8"ей"},
    {u8"ой"},  {u8"ий"},  {u8"й"},   {u8"иям"}, {u8"ям"},   {u8"ием"}, {u8"ем"},
    {u8"ам"},  {u8"ом"},  {u8"о"},   {u8"у"},   {u8"ах"},   {u8"иях"}, {u8"ях"},
    {u8"ы"},   {u8"ь"},   {u8"ию"},  {u8"ью"},  {u8"ю"},    {u8"ия"},  {u8"ья"},
    {u8"я"},
};
constexpr Spelling kSuperlativeSpellings[] = {{u8"ейш"}, {u8"ейше"}};
constexpr Spelling kDerivationalSpellings[] = {{u8"ост"}, {u8"ость"}};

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
