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

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// hunspell's condition on the end of the dictionary word: letters, `.` for
// any, `[...]` and `[^...]` for a set.
bool ConditionHolds(std::string_view condition, std::string_view word) {
  struct Token { std::string_view set; bool negated, any; };
  Token tokens[32];
  std::size_t n = 0;
  for (std::size_t i = 0; i < condition.size() && n < 32;) {
    if (condition[i] == '[') {
      const std::size_t close = condition.find(']', i);
      if (close == std::string_view::npos) return false;
      const bool negated = i + 1 < close && condition[i + 1] == '^';
      const std::size_t from = i + 1 + (negated ? 1 : 0);
      tokens[n++] = {condition.substr(from, close - from), negated, false};
      i = close + 1;
    } else {
      tokens[n++] = {condition.substr(i, 1), false, condition[i] == '.'};
      ++i;
    }
  }
  if (n > word.size()) return false;
  const std::size_t at = word.size() - n;
  for (std::size_t k = 0; k < n; ++k) {
    if (tokens[k].any) continue;
    const bool in = tokens[k].set.find(word[at + k]) != std::string_view::npos;
    if (in == tokens[k].negated) return false;
  }
  return true;
}

}  // namespace

Morphology Morphology::FromTable(std::string_view table) {
  Morphology m;
  const auto fail = [&m](const char* what) {
    m = Morphology();
    m.problem_ = "Словарь словоформ "_1251 + text::Utf8To1251(what) + ": повторы ищутся только по основам слов."_1251;
    return m;
  };
  if (table.empty()) return fail("не найден");
  const auto* p = reinterpret_cast<const unsigned char*>(table.data());
  if (table.size() < morph::HeaderBytes || std::memcmp(p, morph::Magic, sizeof morph::Magic) != 0)
    return fail("поврежден (это не словарь)");
  if (U32(p + 8) != morph::FormatVersion) return fail("другой версии");
  const std::uint32_t records = U32(p + 12), slots = U32(p + 16), textBytes = U32(p + 20);
  const std::uint32_t ruleCount = U32(p + 24), ruleBytes = U32(p + 28), families = U32(p + 32);
  const std::uint64_t need = morph::HeaderBytes + std::uint64_t{records} * morph::RecordBytes +
                             std::uint64_t{slots} * 4 + textBytes + ruleBytes + std::uint64_t{families} * 8;
  if (need != table.size() || slots == 0 || (slots & (slots - 1)) != 0 || slots < records)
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
    m.rules_.push_back({morph::ClassBit(static_cast<char>(at[0])), {s, strip}, {s + strip, add},
                        {s + strip + add, condition}});
    at += 4 + strip + add + condition;
  }
  if (at != rulesEnd) return fail("поврежден (правила)");
  m.families_ = at;
  m.familyCount_ = families;

  // The rules come sorted by ending; one range per ending, found by hash.
  std::size_t size = 16;
  while (size < m.rules_.size() * 2) size <<= 1;
  m.endings_.assign(size, RuleRange{0, 0, 0});
  for (std::uint32_t begin = 0; begin < m.rules_.size();) {
    std::uint32_t end = begin;
    while (end < m.rules_.size() && m.rules_[end].add == m.rules_[begin].add) ++end;
    const std::uint32_t h = morph::Hash(m.rules_[begin].add);
    std::size_t s = h & (size - 1);
    while (m.endings_[s].end != 0) s = (s + 1) & (size - 1);
    m.endings_[s] = {h, begin, end};
    m.longestEnding_ = std::max(m.longestEnding_, m.rules_[begin].add.size());
    begin = end;
  }
  // Classes whose rules change a verb's or an adjective's ending.
  static const std::string VerbEndings[] = {"ть"_1251, "ти"_1251, "чь"_1251, "ться"_1251, "тись"_1251, "чься"_1251};
  static const std::string AdjectiveEndings[] = {"ый"_1251, "ий"_1251, "ой"_1251};
  for (const Rule& r : m.rules_) {
    for (const std::string& e : VerbEndings)
      if (EndsWith(r.strip, e)) m.verbClasses_ |= r.classBit;
    for (const std::string& e : AdjectiveEndings)
      if (EndsWith(r.strip, e)) m.adjectiveClasses_ |= r.classBit;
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
  if (!Loaded() || folded.empty()) return NotFound;
  const std::uint32_t mask = slotCount_ - 1;
  for (std::uint32_t s = morph::Hash(folded) & mask, probes = 0; probes < slotCount_; s = (s + 1) & mask, ++probes) {
    const std::uint32_t slot = U32(slots_ + std::size_t{s} * 4);
    if (slot == 0 || slot > recordCount_) return NotFound;
    if (LemmaText(slot - 1) == folded) return slot - 1;
  }
  return NotFound;
}

std::uint32_t Morphology::Family(std::uint32_t id) const {
  std::uint32_t lo = 0, hi = familyCount_;
  while (lo < hi) {
    const std::uint32_t mid = (lo + hi) / 2;
    const std::uint32_t member = U32(families_ + std::size_t{mid} * 8);
    if (member == id) {
      const std::uint32_t head = U32(families_ + std::size_t{mid} * 8 + 4);
      return head < recordCount_ ? head : id;
    }
    if (member < id) lo = mid + 1;
    else hi = mid;
  }
  return id;
}

PartOfSpeech Morphology::Guess(std::uint32_t id) const {
  const std::uint32_t classes = Flags(id) & morph::ClassBits;
  const std::string_view text = LemmaText(id);
  static const std::string Verb[] = {"ть"_1251, "ти"_1251, "чь"_1251, "ться"_1251, "тись"_1251, "чься"_1251};
  static const std::string Adjective[] = {"ый"_1251, "ий"_1251, "ой"_1251};
  const auto endsIn = [&text](const std::string* ends, std::size_t n) {
    return std::any_of(ends, ends + n, [&text](const std::string& e) { return EndsWith(text, e); });
  };
  const bool verbEnding = endsIn(Verb, std::size(Verb)), adjectiveEnding = endsIn(Adjective, std::size(Adjective));
  if (verbEnding && (classes == 0 || (classes & verbClasses_))) return PartOfSpeech::Verb;
  if (adjectiveEnding && (classes & adjectiveClasses_)) return PartOfSpeech::Adjective;
  return classes != 0 ? PartOfSpeech::Noun : PartOfSpeech::Unchanging;
}

void Morphology::Add(std::uint32_t id, Lemma* out, std::size_t& n) const {
  for (std::size_t k = 0; k < n; ++k)
    if (out[k].id == id) return;
  if (n == MaxLemmas) return;
  const std::uint32_t flags = Flags(id);
  out[n++] = {id, Family(id), (flags & morph::ProperEntry) != 0, (flags & morph::CommonEntry) != 0,
              (flags & morph::ClassBits) == 0, Guess(id)};
}

const Morphology::RuleRange* Morphology::Ending(std::string_view add) const {
  const std::uint32_t h = morph::Hash(add);
  const std::size_t mask = endings_.size() - 1;
  for (std::size_t s = h & mask;; s = (s + 1) & mask) {
    const RuleRange& r = endings_[s];
    if (r.end == 0) return nullptr;
    if (r.hash == h && rules_[r.begin].add == add) return &r;
  }
}

std::size_t Morphology::Analyse(std::string_view word, Lemma* out) const {
  std::size_t n = 0;
  if (!Loaded() || word.empty() || word.size() > 255) return 0;
  if (const std::uint32_t id = Find(word); id != NotFound) Add(id, out, n);
  std::string base;
  for (std::size_t k = 0; k <= longestEnding_ && k < word.size(); ++k) {
    const RuleRange* range = Ending(word.substr(word.size() - k));
    if (!range) continue;
    const std::string_view stem = word.substr(0, word.size() - k);
    std::string_view lastStrip;
    std::uint32_t id = NotFound, flags = 0;
    for (std::uint32_t r = range->begin; r < range->end; ++r) {
      const Rule& rule = rules_[r];
      if (r == range->begin || rule.strip != lastStrip) {
        lastStrip = rule.strip;
        base.assign(stem);
        base += rule.strip;
        id = Find(base);
        flags = id == NotFound ? 0 : Flags(id);
      }
      if (id != NotFound && (flags & rule.classBit) && ConditionHolds(rule.condition, base)) Add(id, out, n);
    }
  }
  return n;
}

std::vector<Lemma> Morphology::Analyse(std::string_view folded) const {
  Lemma lemmas[MaxLemmas];
  return std::vector<Lemma>(lemmas, lemmas + Analyse(folded, lemmas));
}

const Morphology& ShippedMorphology() {
  static const Morphology shipped =
      Morphology::FromTable(std::string_view(data::MorphologyTable, data::MorphologyTableSize));
  return shipped;
}

}  // namespace kx
