#include "decode_words.h"

namespace kx {
namespace {

std::uint32_t NonZero(std::uint32_t hash) { return hash | 1; }

}  // namespace

std::size_t WantedCounts::Find(std::string_view word, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.hash == 0) return i;
    if (s.hash != hash || s.length != word.size()) continue;
    const char* key = keys_.data() + s.begin;
    std::size_t k = 0;
    while (k < word.size() && static_cast<unsigned char>(key[k]) == text::FoldChar(static_cast<unsigned char>(word[k]))) ++k;
    if (k == word.size()) return i;
  }
}

void WantedCounts::Want(std::string_view word, std::uint32_t hash) {
  hash = NonZero(hash);
  if (slots_[Find(word, hash)].hash != 0) return;
  if (++used_ * 2 > slots_.size()) Grow();  // kept at most half full, so that a miss ends soon
  Slot& s = slots_[Find(word, hash)];
  s = Slot{hash, static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(word.size()), 0};
  for (char c : word) keys_.push_back(static_cast<char>(text::FoldChar(static_cast<unsigned char>(c))));
}

void WantedCounts::Saw(std::string_view word, std::uint32_t hash) {
  Slot& s = slots_[Find(word, NonZero(hash))];
  if (s.hash != 0) ++s.count;
}

std::uint32_t WantedCounts::Count(std::string_view word, std::uint32_t hash) const {
  return slots_[Find(word, NonZero(hash))].count;
}

void WantedCounts::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.hash == 0) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].hash != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

}  // namespace kx
