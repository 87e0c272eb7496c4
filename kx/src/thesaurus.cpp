#include "thesaurus.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "beside_program.h"
#include "Cp1251.h"
#include "Letters.h"
#include "tokenizer.h"

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#include <immintrin.h>
#define KX_SSE2 1
#endif

namespace kx {

using namespace text::literals;

namespace {

// The longest line of the shipped file has 1,156 bytes; one of 16 KB is no entry.
constexpr std::size_t MaxLine = 16 * 1024;
// The most meanings one headword has there is 215 (for «а»).
constexpr unsigned MaxMeanings = 1000;

class Lines {
 public:
  explicit Lines(std::string_view bytes) : bytes_(bytes) {}
  // The next line without its CR LF; false at the end.
  bool Next(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', pos_);
    if (end == std::string_view::npos) end = bytes_.size();
    line = bytes_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    return true;
  }
  std::size_t Number() const { return number_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0, number_ = 0;
};

// One character of the file at `p`, which moves past it: false for a control
// byte other than line ends and tabs, or for bytes that are not UTF-8.
bool CleanCharacter(std::string_view bytes, const unsigned char*& p) {
  const unsigned char c = *p;
  if ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\r' || c == '\t') {
    ++p;
    return true;
  }
  if (c < 0x80) return false;  // a control byte
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = static_cast<std::size_t>(p - begin);
  if (text::NextUtf8CodePoint(bytes, i) < 0) return false;
  p = begin + i;
  return true;
}

bool CleanUtf8Narrow(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    // A Russian letter: D0 or D1, then a continuation byte.
    if ((*p & 0xFE) == 0xD0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) p += 2;
    else if (!CleanCharacter(bytes, p)) return false;
  }
  return true;
}

#ifdef KX_SSE2
// Sixty-four bytes at a time: those made only of printable ASCII, line ends
// and Russian letters (D0 or D1, then a continuation byte) pass at once,
// which is nearly all of the file; others go a character at a time.
__attribute__((target("sse2"))) bool CleanUtf8Wide(std::string_view bytes) {
  const auto* const end = reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const __m128i contLimit = _mm_set1_epi8(static_cast<char>(0xC0)), leadBits = _mm_set1_epi8(static_cast<char>(0xFE)),
                lead = _mm_set1_epi8(static_cast<char>(0xD0)), one = _mm_set1_epi8(1), space = _mm_set1_epi8(0x20),
                lf = _mm_set1_epi8('\n');
  std::uint64_t carry = 0;  // the last byte passed is a lead byte, its continuation still to come
  while (end - p >= 64) {
    std::uint64_t conts = 0, leads = 0;
    __m128i plain = _mm_set1_epi8(-1);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      // As signed bytes, 80..BF are those below C0; one more than 20..7E is
      // above 20, and wraps for 7F and every high byte.
      const __m128i c = _mm_cmplt_epi8(v, contLimit);
      const __m128i l = _mm_cmpeq_epi8(_mm_and_si128(v, leadBits), lead);
      const __m128i t = _mm_or_si128(_mm_cmpgt_epi8(_mm_add_epi8(v, one), space), _mm_cmpeq_epi8(v, lf));
      plain = _mm_and_si128(plain, _mm_or_si128(t, _mm_or_si128(c, l)));
      conts |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(c))} << (16 * k);
      leads |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(l))} << (16 * k);
    }
    // Every byte one of those, and a continuation byte exactly after each lead.
    if (_mm_movemask_epi8(plain) == 0xFFFF && conts == ((leads << 1) | carry)) {
      carry = leads >> 63;
      p += 64;
      continue;
    }
    if (carry) --p;  // back to the lead byte
    carry = 0;
    for (const auto* const stop = p + 64; p < stop && p < end;)
      if (!CleanCharacter(bytes, p)) return false;
  }
  if (carry) --p;
  const std::size_t done = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(bytes.data()));
  return CleanUtf8Narrow(bytes.substr(done));
}
#endif

// Whether every byte is as the checker takes a thesaurus: UTF-8, with no
// control bytes other than line ends and tabs.
bool CleanUtf8(std::string_view bytes) {
#ifdef KX_SSE2
  if (__builtin_cpu_supports("sse2")) return CleanUtf8Wide(bytes);
#endif
  return CleanUtf8Narrow(bytes);
}

// The 1251 byte of each character D0 80..D1 BF (U+0400..U+047F), by its
// last seven bits: the Russian letters and Ё, ё; '?' for the others.
constexpr std::array<char, 128> RussianLetters = [] {
  std::array<char, 128> letters{};
  for (unsigned k = 0; k < 128; ++k) {
    const unsigned cp = 0x400 + k;
    letters[k] = cp >= 0x410 && cp <= 0x44F ? static_cast<char>(0xC0 + (cp - 0x410))
                 : cp == 0x401              ? '\xA8'
                 : cp == 0x451              ? '\xB8'
                                            : '?';
  }
  return letters;
}();

// Checked UTF-8 (CleanUtf8) in the checker's letters, added to `out`:
// characters 1251 lacks become '?', which no offered word holds.
void AppendCp1251(std::string_view bytes, std::string& out) {
  const std::size_t from = out.size();
  out.resize(from + bytes.size());  // never longer than the UTF-8
  char* to = out.data() + from;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      *to++ = static_cast<char>(c);
      ++p;
    } else if (c == 0xD0 || c == 0xD1) {
      *to++ = RussianLetters[((c & 1u) << 6) | (p[1] & 0x3Fu)];
      p += 2;
    } else {
      std::size_t i = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(bytes.data()));
      text::NextUtf8CodePoint(bytes, i);
      *to++ = '?';
      p = reinterpret_cast<const unsigned char*>(bytes.data()) + i;
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

// The same folded as FoldWord folds (lower case, ё as е), by the byte itself
// below 80 and 80 + the last seven bits of D0 80..D1 BF above.
constexpr std::array<char, 256> FoldedLetters = [] {
  std::array<char, 256> folded{};
  for (unsigned k = 0; k < 256; ++k)
    folded[k] = static_cast<char>(text::FoldChar(k < 0x80 ? static_cast<unsigned char>(k)
                                                          : static_cast<unsigned char>(RussianLetters[k - 0x80])));
  return folded;
}();

// A headword of checked UTF-8 in the checker's letters, folded as FoldWord
// folds them (the conversion makes no soft hyphens), written at `to`, which
// has room for as many bytes as the UTF-8 has; returns the end.
char* CopyFolded(std::string_view head, char* to) {
  const auto* p = reinterpret_cast<const unsigned char*>(head.data());
  const auto* const end = p + head.size();
  while (p < end) {
    if (*p < 0x80) {
      *to++ = FoldedLetters[*p++];
    } else if (*p == 0xD0 || *p == 0xD1) {
      *to++ = FoldedLetters[0x80 | ((*p & 1u) << 6) | (p[1] & 0x3Fu)];
      p += 2;
    } else {
      std::size_t i = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(head.data()));
      text::NextUtf8CodePoint(head, i);
      *to++ = '?';
      p = reinterpret_cast<const unsigned char*>(head.data()) + i;
    }
  }
  return to;
}

// Whether a line of checked UTF-8 has more than `limit` characters.
bool LongerThan(std::string_view line, std::size_t limit) {
  if (line.size() <= limit) return false;
  std::size_t characters = 0;
  for (const char ch : line) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return characters > limit;
}

std::uint32_t Hash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// A word or phrase that the report can carry: Russian or Latin letters,
// with spaces and hyphens between. Others ('?' for characters 1251 lacks,
// digits, brackets) are skipped, not offered.
bool Offerable(std::string_view word) {
  if (word.empty() || word.size() > 60) return false;
  for (char ch : word) {
    const auto c = static_cast<unsigned char>(ch);
    if (!text::IsLetter(c) && c != ' ' && c != '-') return false;
  }
  return text::IsLetter(static_cast<unsigned char>(word.front())) &&
         text::IsLetter(static_cast<unsigned char>(word.back()));
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Damaged(std::size_t line, std::string_view what) {
  const std::string where = line ? " (строка "_1251 + std::to_string(line) + ")" : "";
  return std::string("Словарь замен "_1251) + ThesaurusFileName + " поврежден"_1251 + where + ": " + text::Utf8To1251(what) +
         "; замены не предлагаются."_1251;
}

}  // namespace

Thesaurus Thesaurus::Load(const std::string& path) {
  Thesaurus t;
  std::FILE* file = OpenUtf8Path(path);
  if (!file) {
    t.problem_ = std::string("Словарь замен "_1251) + ThesaurusFileName + " не найден рядом с программой; замены не предлагаются."_1251;
    return t;
  }
  bool tooLarge = false, failed = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size < 0) failed = true;
    else if (static_cast<std::size_t>(size) > MaxThesaurusBytes) tooLarge = true;
    else failed = !t.bytes_.Take(file, static_cast<std::size_t>(size));
  } else {
    failed = true;
  }
  std::fclose(file);
  if (tooLarge) {
    t.problem_ = std::string("Словарь замен "_1251) + ThesaurusFileName + " слишком велик для словаря; замены не предлагаются."_1251;
  } else if (failed) {
    t.problem_ = std::string("Словарь замен "_1251) + ThesaurusFileName + " не читается; замены не предлагаются."_1251;
  } else {
    t.problem_ = t.Read();
  }
  return t.problem_.empty() ? std::move(t) : Refused(std::move(t.problem_));
}

Thesaurus Thesaurus::Parse(std::string_view bytes) {
  Thesaurus t;
  t.bytes_.Copy(bytes);
  t.problem_ = t.Read();
  return t.problem_.empty() ? std::move(t) : Refused(std::move(t.problem_));
}

// The format: a line naming the encoding, then for each headword a line
// "слово|N" and N lines "(отношение)|слово|слово...". The whole file is
// checked here: its bytes, then its structure; an entry's words are turned
// into the checker's letters and taken apart only when it is asked for.
std::string Thesaurus::Read() {
  const char* const start = bytes_.View().data();
  std::string_view bytes = bytes_.View();
  if (bytes.size() > MaxThesaurusBytes) return Damaged(0, "файл слишком велик");
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (!CleanUtf8(bytes)) return Damaged(0, "в нем двоичные данные или не UTF-8");
  // Past this point every line is checked UTF-8, and all that the structure
  // rests on (line ends, bars, digits, brackets, spaces) is ASCII, the same
  // bytes in UTF-8 and in 1251; line lengths count characters.
  Lines lines(bytes);
  std::string_view line;
  if (!lines.Next(line) || Trimmed(line) != "UTF-8") return Damaged(1, "нет строки кодировки UTF-8");
  // Room for the shipped file's 11,000 entries with no growing.
  slots_.assign(std::bit_ceil(std::max<std::size_t>(bytes.size() / 96, 16)), 0);
  entries_.reserve(bytes.size() / 200);
  heads_.resize(bytes.size() / 20);
  std::size_t headsEnd = 0;  // heads_ is filled to here
  while (lines.Next(line)) {
    if (LongerThan(line, MaxLine)) return Damaged(lines.Number(), "слишком длинная строка");
    if (Trimmed(line).empty()) continue;
    const std::size_t bar = line.rfind('|');
    unsigned meanings = 0;
    bool number = bar != std::string_view::npos && bar + 1 < line.size();
    for (std::size_t k = bar + 1; number && k < line.size(); ++k) {
      if (line[k] < '0' || line[k] > '9' || meanings > MaxMeanings) number = false;
      else meanings = meanings * 10 + static_cast<unsigned>(line[k] - '0');
    }
    if (!number || bar == 0 || meanings == 0 || meanings > MaxMeanings || line[0] == '(')
      return Damaged(lines.Number(), "ожидалась строка \"слово|число\"");
    const std::string_view head = Trimmed(line.substr(0, bar));
    Entry entry;
    entry.meanings = static_cast<std::uint16_t>(meanings);
    for (unsigned m = 0; m < meanings; ++m) {
      if (!lines.Next(line)) return Damaged(lines.Number(), "файл обрывается посреди статьи");
      if (m == 0) entry.begin = static_cast<std::uint32_t>(line.data() - start);
      if (LongerThan(line, MaxLine)) return Damaged(lines.Number(), "слишком длинная строка");
      if (line.empty() || line[0] != '(' || line.find('|') == std::string_view::npos)
        return Damaged(lines.Number(), "ожидалась строка \"(отношение)|слово\"");
    }
    entry.end = static_cast<std::uint32_t>(line.data() + line.size() - start);
    // The headword folded as FoldWord does (the conversion makes no soft hyphens).
    entry.head = static_cast<std::uint32_t>(headsEnd);
    if (heads_.size() < headsEnd + head.size()) heads_.resize(std::max(2 * heads_.size(), headsEnd + head.size()));
    headsEnd = static_cast<std::size_t>(CopyFolded(head, heads_.data() + headsEnd) - heads_.data());
    entry.headLength = static_cast<std::uint16_t>(headsEnd - entry.head);
    entries_.push_back(entry);
    // A headword met twice keeps its first entry.
    if (!Index(static_cast<std::uint32_t>(entries_.size() - 1))) {
      entries_.pop_back();
      headsEnd = entry.head;
    }
  }
  heads_.resize(headsEnd);
  if (entries_.empty()) return Damaged(lines.Number(), "в нем нет ни одной статьи");
  return {};
}

Thesaurus Thesaurus::Refused(std::string problem) {
  // Nothing of a damaged file is kept.
  Thesaurus t;
  t.problem_ = std::move(problem);
  return t;
}

std::int64_t Thesaurus::Find(std::string_view head) const {
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = Hash(head) & mask;; s = (s + 1) & mask) {
    const std::uint32_t slot = slots_[s];
    if (slot == 0) return -1;
    if (HeadOf(entries_[slot - 1]) == head) return slot - 1;
  }
}

bool Thesaurus::Index(std::uint32_t entry) {
  // At most half full, so that a search soon meets an empty slot.
  if (2 * entries_.size() > slots_.size()) {
    std::vector<std::uint32_t> old(2 * slots_.size(), 0);
    old.swap(slots_);
    for (const std::uint32_t slot : old)
      if (slot != 0) {
        std::size_t s = Hash(HeadOf(entries_[slot - 1])) & (slots_.size() - 1);
        while (slots_[s] != 0) s = (s + 1) & (slots_.size() - 1);
        slots_[s] = slot;
      }
  }
  const std::string_view head = HeadOf(entries_[entry]);
  const std::size_t mask = slots_.size() - 1;
  std::size_t s = Hash(head) & mask;
  for (; slots_[s] != 0; s = (s + 1) & mask)
    if (HeadOf(entries_[slots_[s] - 1]) == head) return false;
  slots_[s] = entry + 1;
  return true;
}

// The synonyms of an entry, then its similar terms, each once, and only those
// the report can carry.
Thesaurus::Words Thesaurus::Unpack(const Entry& entry) const {
  static const std::string Synonym = "(синоним)"_1251, Similar = "(сходный термин)"_1251;
  auto& text = *texts_.emplace_back(std::make_unique<std::string>());
  AppendCp1251(bytes_.View().substr(entry.begin, entry.end - entry.begin), text);
  Words out;
  out.first = static_cast<std::uint32_t>(words_.size());
  std::vector<std::string_view> similar;
  // The words met, folded: the headword first, then each in `folded`, which
  // never grows past its room (no word folds longer), so the views hold.
  std::string folded;
  folded.reserve(text.size());
  std::vector<std::string_view> seen(1, HeadOf(entry));
  Lines lines(text);
  std::string_view line;
  for (unsigned m = 0; m < entry.meanings && lines.Next(line); ++m) {
    const std::size_t tagEnd = line.find('|');
    const std::string_view tag = line.substr(0, tagEnd);
    const bool synonym = tag == Synonym, alike = tag == Similar;
    if (!synonym && !alike) continue;  // antonyms and related terms replace nothing
    for (std::size_t at = tagEnd + 1; at <= line.size();) {
      std::size_t end = line.find('|', at);
      if (end == std::string_view::npos) end = line.size();
      const std::string_view word = Trimmed(line.substr(at, end - at));
      at = end + 1;
      if (!Offerable(word)) continue;
      const std::size_t from = folded.size();
      FoldWord(word, folded);
      const std::string_view key = std::string_view(folded).substr(from);
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
        folded.resize(from);
        continue;
      }
      seen.push_back(key);
      if (synonym) words_.push_back(word);
      else similar.push_back(word);
    }
  }
  words_.insert(words_.end(), similar.begin(), similar.end());
  out.count = static_cast<std::uint32_t>(words_.size()) - out.first;
  return out;
}

std::vector<std::string_view> Thesaurus::Alternatives(std::string_view lemma) const {
  const std::int64_t found = Find(lemma);
  if (found < 0) return {};
  auto [at, added] = unpacked_.try_emplace(static_cast<std::uint32_t>(found));
  if (added) at->second = Unpack(entries_[static_cast<std::size_t>(found)]);
  const Words w = at->second;
  return std::vector<std::string_view>(words_.begin() + w.first, words_.begin() + w.first + w.count);
}

std::vector<std::string> Thesaurus::HeadwordsWithPrefix(std::string_view stem) const {
  std::vector<std::string> out;
  if (stem.empty()) return out;
  if (sortedHeads_.empty()) {
    // Sorted by their first eight bytes as one number, most significant
    // first, and only where those are the same by the rest.
    struct Key {
      std::uint64_t prefix;
      std::uint32_t entry;
    };
    std::vector<Key> keys(entries_.size());
    for (std::uint32_t e = 0; e < entries_.size(); ++e) {
      const std::string_view head = HeadOf(entries_[e]);
      std::uint64_t prefix = 0;
      for (std::size_t k = 0; k < 8; ++k)
        prefix = (prefix << 8) | (k < head.size() ? static_cast<unsigned char>(head[k]) : 0u);
      keys[e] = {prefix, e};
    }
    const auto before = [&](const Key& a, const Key& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      return HeadOf(entries_[a.entry]) < HeadOf(entries_[b.entry]);
    };
    // The file is in nearly alphabetical order: its runs in order are merged
    // two by two, in a number of rounds that grows as the log of the runs.
    std::vector<std::size_t> runs{0};
    for (std::size_t k = 1; k < keys.size(); ++k)
      if (before(keys[k], keys[k - 1])) runs.push_back(k);
    runs.push_back(keys.size());
    std::vector<Key> merged(keys.size());
    while (runs.size() > 2) {
      std::vector<std::size_t> next{0};
      for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
        const std::size_t end = r + 2 < runs.size() ? runs[r + 2] : runs[r + 1];
        std::merge(keys.begin() + runs[r], keys.begin() + runs[r + 1], keys.begin() + runs[r + 1], keys.begin() + end,
                   merged.begin() + runs[r], before);
        next.push_back(end);
      }
      keys.swap(merged);
      runs.swap(next);
    }
    sortedHeads_.reserve(keys.size());
    for (const Key& key : keys) sortedHeads_.push_back(key.entry);
  }
  auto it = std::lower_bound(sortedHeads_.begin(), sortedHeads_.end(), stem,
                             [&](std::uint32_t e, std::string_view s) { return HeadOf(entries_[e]) < s; });
  for (; it != sortedHeads_.end(); ++it) {
    const std::string_view head = HeadOf(entries_[*it]);
    if (head.substr(0, stem.size()) != stem) break;
    out.emplace_back(head);
  }
  return out;
}

}  // namespace kx
