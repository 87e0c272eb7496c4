#include "morphology.h"

#include <algorithm>
#include <cstring>

#include "morphology_data.h"
#include "Cp1251.h"

namespace kx {

using namespace text::literals;

namespace data {
extern const char MorphologyTable[];
extern const std::size_t MorphologyTableSize;
}  // namespace data

namespace {

std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A verb's and an adjective's lemma endings.
constexpr std::string_view VerbEndings[] = {"ть"_1251, "ти"_1251, "чь"_1251, "ться"_1251, "тись"_1251, "чься"_1251};
constexpr std::string_view AdjectiveEndings[] = {"ый"_1251, "ий"_1251, "ой"_1251};

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The last letters first: most words end in none of the endings.
template <std::size_t N>
bool EndsInAny(std::string_view s, const std::string_view (&ends)[N]) {
  return !s.empty() && std::any_of(std::begin(ends), std::end(ends), [s](std::string_view e) {
    return e.back() == s.back() && EndsWith(s, e);
  });
}

// A rule's condition as letter masks (see Morphology::Rule). The generator
// writes only small Russian letters into conditions.
constexpr unsigned char kFirstLetter = 0xE0;  // а; the small letters run to я, 0xFF
constexpr std::uint64_t kOtherByte = std::uint64_t{1} << 32;
constexpr std::uint64_t kAnyByte = (kOtherByte << 1) - 1;

std::uint64_t ByteBit(unsigned char c) {
  return c >= kFirstLetter ? std::uint64_t{1} << (c - kFirstLetter) : kOtherByte;
}

// hunspell's condition on the end of the dictionary word: letters, `.` for
// any, `[...]` and `[^...]` for a set; one mask per letter tested. False for
// a condition that does not parse or tests another byte.
bool ParseCondition(std::string_view condition, std::vector<std::uint64_t>& masks) {
  const auto letter = [](char c) { return static_cast<unsigned char>(c) >= kFirstLetter; };
  for (std::size_t i = 0; i < condition.size();) {
    if (condition[i] == '[') {
      const std::size_t close = condition.find(']', i);
      if (close == std::string_view::npos) return false;
      const bool negated = i + 1 < close && condition[i + 1] == '^';
      std::uint64_t set = 0;
      for (std::size_t k = i + 1 + (negated ? 1 : 0); k < close; ++k) {
        if (!letter(condition[k])) return false;
        set |= ByteBit(static_cast<unsigned char>(condition[k]));
      }
      masks.push_back(negated ? ~set & kAnyByte : set);
      i = close + 1;
    } else {
      if (condition[i] != '.' && !letter(condition[i])) return false;
      masks.push_back(condition[i] == '.' ? kAnyByte : ByteBit(static_cast<unsigned char>(condition[i])));
      ++i;
    }
  }
  return true;
}

}  // namespace

Morphology Morphology::FromTable(std::string_view table) {
  Morphology m;
  const auto fail = [&m](const char* what) {
    m = Morphology();
    m.problem_ = std::string("Словарь словоформ "_1251) + text::Utf8To1251(what) +
                 ": повторы ищутся только по основам слов."_1251;
    return m;
  };
  if (table.empty()) return fail("не найден");
  const auto* p = reinterpret_cast<const unsigned char*>(table.data());
  if (table.size() < morph::HeaderBytes || std::memcmp(p, morph::Magic, sizeof morph::Magic) != 0)
    return fail("поврежден (это не словарь)");
  if (U32(p + 8) != morph::FormatVersion) return fail("другой версии");
  const std::uint32_t records = U32(p + 12), slots = U32(p + 16), textBytes = U32(p + 20);
  const std::uint32_t ruleCount = U32(p + 24), ruleBytes = U32(p + 28), families = U32(p + 32);
  const std::uint32_t filterBlocks = U32(p + 40);
  const std::uint64_t need = morph::HeaderBytes + std::uint64_t{records} * morph::RecordBytes +
                             std::uint64_t{slots} * 4 + textBytes + ruleBytes + std::uint64_t{families} * 8 +
                             std::uint64_t{filterBlocks} * morph::FilterBlockBytes;
  if (need != table.size() || slots == 0 || (slots & (slots - 1)) != 0 || slots < records ||
      records >= morph::IndexMask)
    return fail("поврежден (размеры не сходятся)");
  if (morph::Checksum(table.substr(morph::HeaderBytes)) != U32(p + 36)) return fail("поврежден (контрольная сумма)");

  const unsigned char* at = p + morph::HeaderBytes;
  m.records_ = at;
  m.recordCount_ = records;
  at += std::size_t{records} * morph::RecordBytes;
  m.slots_ = at;
  m.slotCount_ = slots;
  at += std::size_t{slots} * 4;
  m.text_ = std::string_view(reinterpret_cast<const char*>(at), textBytes);
  at += textBytes;
  const unsigned char* rulesEnd = at + ruleBytes;
  for (std::uint32_t r = 0; r < ruleCount; ++r) {
    if (rulesEnd - at < 4) return fail("поврежден (правила)");
    const std::size_t strip = at[1], add = at[2], condition = at[3];
    if (static_cast<std::size_t>(rulesEnd - at) < 4 + strip + add + condition) return fail("поврежден (правила)");
    const char* s = reinterpret_cast<const char*>(at + 4);
    const auto conditionBegin = static_cast<std::uint32_t>(m.conditions_.size());
    if (!ParseCondition({s + strip + add, condition}, m.conditions_)) return fail("поврежден (правила)");
    m.rules_.push_back({morph::ClassBit(static_cast<char>(at[0])), {s, strip}, {s + strip, add}, conditionBegin,
                        static_cast<std::uint32_t>(m.conditions_.size()) - conditionBegin});
    at += 4 + strip + add + condition;
  }
  if (at != rulesEnd) return fail("поврежден (правила)");
  m.families_ = at;
  m.familyCount_ = families;
  m.filter_ = at + std::size_t{families} * 8;
  m.filterBlocks_ = filterBlocks;

  // The rules come sorted by ending, then by what they strip: groups of one
  // strip, and one range of groups per ending, found by hash.
  for (std::uint32_t begin = 0; begin < m.rules_.size();) {
    std::uint32_t end = begin, classes = 0;
    for (; end < m.rules_.size() && m.rules_[end].add == m.rules_[begin].add && m.rules_[end].strip == m.rules_[begin].strip; ++end)
      classes |= m.rules_[end].classBit;
    m.groups_.push_back({m.rules_[begin].strip, classes, begin, end});
    begin = end;
  }
  m.endings_.assign(1, EndingNode());
  for (std::uint32_t begin = 0; begin < m.groups_.size();) {
    const std::string_view add = m.rules_[m.groups_[begin].begin].add;
    std::uint32_t end = begin;
    while (end < m.groups_.size() && m.rules_[m.groups_[end].begin].add == add) ++end;
    std::uint32_t node = 0;
    for (std::size_t k = add.size(); k-- > 0;) {
      const auto letter = static_cast<unsigned char>(add[k]);
      std::uint32_t child = m.endings_[node].child;
      while (child != 0 && m.endings_[child].letter != letter) child = m.endings_[child].sibling;
      if (child == 0) {
        child = static_cast<std::uint32_t>(m.endings_.size());
        EndingNode added;
        added.letter = letter;
        added.sibling = m.endings_[node].child;
        m.endings_.push_back(added);
        m.endings_[node].child = child;
      }
      node = child;
    }
    m.endings_[node].groups = {begin, end};
    begin = end;
  }
  // Classes whose rules change a verb's or an adjective's ending.
  for (const Rule& r : m.rules_) {
    if (EndsInAny(r.strip, VerbEndings)) m.verbClasses_ |= r.classBit;
    if (EndsInAny(r.strip, AdjectiveEndings)) m.adjectiveClasses_ |= r.classBit;
  }
  return m;
}

std::uint32_t Morphology::Flags(std::uint32_t id) const { return U32(records_ + std::size_t{id} * morph::RecordBytes + 4); }

std::string_view Morphology::LemmaText(std::uint32_t id) const {
  if (id >= recordCount_) return {};
  const std::uint32_t place = U32(records_ + std::size_t{id} * morph::RecordBytes);
  const std::size_t offset = place & 0xFFFFFF, length = place >> 24;
  if (offset + length > text_.size()) return {};
  return text_.substr(offset, length);
}

std::uint32_t Morphology::Find(std::string_view folded) const {
  return FindJoined(folded, morph::HashMore(morph::HashStart, folded), {});
}

std::uint32_t Morphology::FindJoined(std::string_view stem, std::uint32_t stemHash, std::string_view strip) const {
  return FindHashed(stem, strip, JoinedHash(stemHash, strip));
}

std::uint32_t Morphology::JoinedHash(std::uint32_t stemHash, std::string_view strip) {
  return morph::HashEnd(morph::HashMore(stemHash, strip));
}

bool Morphology::MayBeStem(std::uint32_t stemHash) const {
  if (filterBlocks_ == 0) return true;
  const std::uint32_t hash = morph::HashEnd(stemHash);
  const unsigned char* block = filter_ + morph::StemBlock(hash, filterBlocks_) * morph::FilterBlockBytes;
  for (int k = 0; k < 4; ++k) {
    const unsigned bit = morph::StemBit(hash, k);
    if (!((block[bit / 8] >> (bit % 8)) & 1)) return false;
  }
  return true;
}

void Morphology::PrefetchSlot(std::uint32_t hash) const {
  if (Loaded()) __builtin_prefetch(slots_ + std::size_t{hash & (slotCount_ - 1)} * 4);
}

// The dictionary's own open addressing, apart from StringTable on purpose: it
// reads bytes that may be damaged, so each probe is bounded and each index
// checked; a slot is 4 bytes, a tag of the hash beside the record index, to
// keep the table built into the checker small; and a word is looked up in two
// pieces, a stem and what a rule stripped, going on from the stem's hash.
// Inlined: Analyse calls it some fifteen times a form.
[[gnu::always_inline]] inline std::uint32_t Morphology::FindHashed(std::string_view stem, std::string_view strip,
                                                                  std::uint32_t hash) const {
  const std::size_t length = stem.size() + strip.size();
  if (!Loaded() || length == 0) return NotFound;
  const std::uint32_t tag = morph::Tag(hash);
  const std::uint32_t mask = slotCount_ - 1;
  // Most words looked up are not in the dictionary: the loop reads slots
  // and their tags, and a record only on a tag's match (seldom a false one).
  for (std::uint32_t s = hash & mask, probes = 0; probes < slotCount_; s = (s + 1) & mask, ++probes) {
    const std::uint32_t slot = U32(slots_ + std::size_t{s} * 4);
    if (slot == 0) return NotFound;
    if ((slot >> morph::IndexBits) != tag) continue;
    const std::uint32_t index = slot & morph::IndexMask;
    if (index == 0 || index > recordCount_) return NotFound;
    const std::uint32_t place = U32(records_ + std::size_t{index - 1} * morph::RecordBytes);
    const std::size_t offset = place & 0xFFFFFF;
    if ((place >> 24) != length || offset + length > text_.size()) continue;
    const char* text = text_.data() + offset;
    if (std::memcmp(text, stem.data(), stem.size()) == 0 && std::memcmp(text + stem.size(), strip.data(), strip.size()) == 0)
      return index - 1;
  }
  return NotFound;
}

std::uint32_t Morphology::Family(std::uint32_t id, bool* listed) const {
  *listed = false;
  std::uint32_t lo = 0, hi = familyCount_;
  while (lo < hi) {
    const std::uint32_t mid = (lo + hi) / 2;
    const std::uint32_t member = U32(families_ + std::size_t{mid} * 8);
    if (member == id) {
      const std::uint32_t head = U32(families_ + std::size_t{mid} * 8 + 4);
      *listed = head < recordCount_;
      return *listed ? head : id;
    }
    if (member < id) lo = mid + 1;
    else hi = mid;
  }
  return id;
}

PartOfSpeech Morphology::Guess(std::uint32_t id) const {
  const std::uint32_t classes = Flags(id) & morph::ClassBits;
  const std::string_view text = LemmaText(id);
  const bool verbEnding = EndsInAny(text, VerbEndings), adjectiveEnding = EndsInAny(text, AdjectiveEndings);
  if (verbEnding && (classes == 0 || (classes & verbClasses_))) return PartOfSpeech::Verb;
  if (adjectiveEnding && (classes & adjectiveClasses_)) return PartOfSpeech::Adjective;
  return classes != 0 ? PartOfSpeech::Noun : PartOfSpeech::Unchanging;
}

void Morphology::Add(std::uint32_t id, Lemma* out, std::size_t& n) const {
  for (std::size_t k = 0; k < n; ++k)
    if (out[k].id == id) return;
  if (n == MaxLemmas) return;
  const std::uint32_t flags = Flags(id);
  bool listed = false;
  const std::uint32_t family = Family(id, &listed);
  out[n++] = {id, family, (flags & morph::ProperEntry) != 0, (flags & morph::CommonEntry) != 0,
              (flags & morph::ClassBits) == 0 && !listed, Guess(id)};
}

bool Morphology::ConditionHolds(const Rule& rule, std::string_view stem, std::string_view strip) const {
  const std::size_t n = rule.conditionLength, length = stem.size() + strip.size();
  if (n > length) return false;
  const std::uint64_t* masks = conditions_.data() + rule.conditionBegin;
  for (std::size_t k = 0, at = length - n; k < n; ++k, ++at) {
    const char c = at < stem.size() ? stem[at] : strip[at - stem.size()];
    if (!(masks[k] & ByteBit(static_cast<unsigned char>(c)))) return false;
  }
  return true;
}

std::size_t Morphology::Analyse(std::string_view word, Lemma* out) const {
  std::size_t n = 0;
  if (!Loaded() || word.empty() || word.size() > 255) return 0;
  // The hash state of each beginning of the word, to go on from with what a
  // rule stripped.
  std::uint32_t prefix[256];
  prefix[0] = morph::HashStart;
  for (std::size_t i = 0; i < word.size(); ++i) prefix[i + 1] = morph::HashMore(prefix[i], word.substr(i, 1));
  if (const std::uint32_t id = FindJoined(word, prefix[word.size()], {}); id != NotFound) Add(id, out, n);
  // The endings the rules add, read from the word's end letter by letter:
  // the empty one, then each longer one the trie holds, leaving a stem.
  for (std::size_t k = 0, node = 0; k < word.size(); ++k) {
    const EndingNode& e = endings_[node];
    if (e.groups.begin != e.groups.end && MayBeStem(prefix[word.size() - k])) {
      const std::string_view stem = word.substr(0, word.size() - k);
      const std::uint32_t stemHash = prefix[stem.size()];
      // The slots of the first groups' words fetched together, as each is
      // likely a miss in a table larger than the cache; read in order below.
      constexpr std::uint32_t Ahead = 32;
      std::uint32_t hashes[Ahead];
      for (std::uint32_t g = e.groups.begin; g < e.groups.end && g - e.groups.begin < Ahead; ++g)
        PrefetchSlot(hashes[g - e.groups.begin] = JoinedHash(stemHash, groups_[g].strip));
      // One dictionary word to look up per group of rules that strip the same
      // letters; the rules' conditions only when it has one of their classes.
      for (std::uint32_t g = e.groups.begin; g < e.groups.end; ++g) {
        const Group& group = groups_[g];
        const std::uint32_t id = g - e.groups.begin < Ahead ? FindHashed(stem, group.strip, hashes[g - e.groups.begin])
                                                            : FindJoined(stem, stemHash, group.strip);
        if (id == NotFound) continue;
        const std::uint32_t flags = Flags(id);
        if (!(flags & group.classes)) continue;
        for (std::uint32_t r = group.begin; r < group.end; ++r)
          if ((flags & rules_[r].classBit) && ConditionHolds(rules_[r], stem, group.strip)) {
            Add(id, out, n);
            break;
          }
      }
    }
    const auto letter = static_cast<unsigned char>(word[word.size() - 1 - k]);
    std::uint32_t child = e.child;
    while (child != 0 && endings_[child].letter != letter) child = endings_[child].sibling;
    if (child == 0) break;
    node = child;
  }
  return n;
}

std::vector<Lemma> Morphology::Analyse(std::string_view folded) const {
  Lemma lemmas[MaxLemmas];
  return std::vector<Lemma>(lemmas, lemmas + Analyse(folded, lemmas));
}

std::string_view ShippedTable() { return std::string_view(data::MorphologyTable, data::MorphologyTableSize); }

const Morphology& ShippedMorphology() {
  static const Morphology shipped = Morphology::FromTable(ShippedTable());
  return shipped;
}

}  // namespace kx
