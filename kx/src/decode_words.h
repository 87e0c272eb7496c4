// How often a text uses the words that the repair of shell input asks about:
// the words are named first, then the text is read once and only they are
// counted, in a table small enough to stay in the cache.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "Letters.h"
#include "string_table.h"

namespace kx {

// Calls fn(begin, end, hash, head) for every run of letters (1251) with
// inner hyphens: `hash` is the run's FoldedHash, `head` that of its first
// `headSize` bytes (of the whole run when shorter), both made as it is read.
template <class Fn>
void ForEachLetterRun(std::string_view text, std::size_t headSize, Fn fn) {
  static constexpr auto kFold = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = text::FoldChar(static_cast<unsigned char>(c));
    return t;
  }();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    if (!text::IsLetter(s[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    std::uint32_t hash = FoldedHash({}), head = 0;
    for (;;) {
      hash = (hash ^ kFold[s[i]]) * 16777619u;
      ++i;
      head = i - begin == headSize ? hash : head;
      if (i < n && text::IsLetter(s[i])) continue;
      if (i + 1 < n && s[i] == '-' && text::IsLetter(s[i + 1])) continue;  // on to the hyphen and the letter
      break;
    }
    fn(begin, i, hash, i - begin < headSize ? hash : head);
  }
}

// Where a part of `text` from about `at` on may begin, so that counting the
// parts one by one counts as one pass does: the first byte from `at` on that
// no run of letters holds and that no one-letter word and the word after it
// ("в нем") stand across: neither a letter, nor a hyphen, nor a space.
inline std::size_t PartBoundFrom(std::string_view text, std::size_t at) {
  while (at < text.size() && (text::IsLetter(static_cast<unsigned char>(text[at])) || text[at] == '-' || text[at] == ' '))
    ++at;
  return std::min(at, text.size());
}

class WantedCounts {
 public:
  // Names a word to be counted (case-folded; naming it twice is harmless).
  void Want(std::string_view word) {
    const std::uint32_t hash = FoldedHash(word);
    words_.Intern(word, hash);
    named_[(hash & kNamedMask) >> 6] |= std::uint64_t{1} << (hash & 63);
  }
  // Whether a word of this FoldedHash may have been named: no when it was not.
  bool MayHaveNamed(std::uint32_t hash) const { return named_[(hash & kNamedMask) >> 6] >> (hash & 63) & 1; }
  // One occurrence of a word, with its FoldedHash: counted if it was named.
  // Most words of a text were not: a bit of their hash tells, before the table is read.
  void Saw(std::string_view word, std::uint32_t hash) {
    if (!MayHaveNamed(hash)) return;
    if (const std::uint32_t id = words_.Find(word, hash); id != Table::NotFound) ++words_.ValueOf(id);
  }
  // The same, for a table that several threads read at once: the count goes
  // to counts[id] (counts as many as Size()), added in later by AddCounts.
  void Saw(std::string_view word, std::uint32_t hash, std::uint32_t* counts) const {
    if (!MayHaveNamed(hash)) return;
    if (const std::uint32_t id = words_.Find(word, hash); id != Table::NotFound) ++counts[id];
  }
  std::uint32_t Size() const { return words_.Size(); }
  void AddCounts(const std::uint32_t* counts) {
    for (std::uint32_t id = 0; id < words_.Size(); ++id) words_.ValueOf(id) += counts[id];
  }
  // Names every word that another table names.
  void WantAll(const WantedCounts& other) {
    for (std::uint32_t id = 0; id < other.words_.Size(); ++id) Want(other.words_.Key(id));
  }
  std::uint32_t Count(std::string_view word) const { return Count(word, FoldedHash(word)); }
  std::uint32_t Count(std::string_view word, std::uint32_t hash) const {
    const std::uint32_t id = words_.Find(word, hash);
    return id == Table::NotFound ? 0 : words_.ValueOf(id);
  }

 private:
  using Table = StringTable<FoldedKeys, std::uint32_t>;
  static constexpr std::uint32_t kNamedMask = (1u << 16) - 1;  // 8 KB of bits, beside the cache's first level
  Table words_{128};
  std::array<std::uint64_t, (kNamedMask + 1) / 64> named_{};  // a bit for each hash of a named word
};

}  // namespace kx
