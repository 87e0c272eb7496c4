// How often a text uses the words that the repair of shell input asks about:
// the words are named first, then the text is read once and only they are
// counted, in a table small enough to stay in the cache.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Letters.h"

namespace kx {

// Calls fn(begin, end) for every run of letters (1251) with inner hyphens.
template <class Fn>
void ForEachLetterRun(std::string_view text, Fn fn) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    if (!text::IsLetter(s[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < n && (text::IsLetter(s[i]) || (s[i] == '-' && i + 1 < n && text::IsLetter(s[i + 1])))) ++i;
    fn(begin, i);
  }
}

// FNV-1a over the folded bytes (lower case, ё as е), continuing from `hash`.
inline std::uint32_t FoldedHash(std::string_view word, std::uint32_t hash = 2166136261u) {
  for (char c : word) hash = (hash ^ text::FoldChar(static_cast<unsigned char>(c))) * 16777619u;
  return hash;
}

class WantedCounts {
 public:
  // Names a word to be counted (case-folded; naming it twice is harmless).
  void Want(std::string_view word) { Want(word, FoldedHash(word)); }
  void Want(std::string_view word, std::uint32_t hash);
  // One occurrence of a word, with its FoldedHash: counted if it was named.
  void Saw(std::string_view word, std::uint32_t hash);
  std::uint32_t Count(std::string_view word) const { return Count(word, FoldedHash(word)); }
  std::uint32_t Count(std::string_view word, std::uint32_t hash) const;

 private:
  struct Slot {
    std::uint32_t hash = 0, begin = 0, length = 0, count = 0;  // hash 0: empty
  };
  std::size_t Find(std::string_view word, std::uint32_t hash) const;
  void Grow();

  std::string keys_;  // the named words, folded, one after another
  std::vector<Slot> slots_ = std::vector<Slot>(256);
  std::size_t used_ = 0;
};

}  // namespace kx
