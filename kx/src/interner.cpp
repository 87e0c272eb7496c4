#include "interner.h"

#include <cstring>

namespace kx {

// Eight bytes at a time: words are short, and a byte-by-byte hash was the
// larger part of looking one up.
std::uint32_t Interner::Hash(std::string_view s) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, s.data() + i, 8);
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (i < s.size()) {
    std::uint64_t chunk = 0;
    for (std::size_t k = i; k < s.size(); ++k) chunk = (chunk << 8) | static_cast<unsigned char>(s[k]);
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  h *= 0xC4CEB9FE1A85EC53ull;
  return static_cast<std::uint32_t>(h >> 32);
}

namespace {

// Words are a few bytes long: a plain loop beats a call to memcmp.
bool Same(const char* stored, std::string_view s) {
  for (std::size_t k = 0; k < s.size(); ++k)
    if (stored[k] != s[k]) return false;
  return true;
}

}  // namespace

std::size_t Interner::Find(std::string_view s, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.id == NotFound) return i;
    if (slot.hash != hash) continue;
    const Span& span = spans_[slot.id];
    if (span.length == s.size() && Same(arena_.data() + span.begin, s)) return i;
  }
}

std::uint32_t Interner::Find(std::string_view s) const { return slots_[Find(s, Hash(s))].id; }

std::uint32_t Interner::Intern(std::string_view s) {
  const std::uint32_t hash = Hash(s);
  const std::size_t at = Find(s, hash);
  if (slots_[at].id != NotFound) return slots_[at].id;
  const auto id = static_cast<std::uint32_t>(spans_.size());
  spans_.push_back({static_cast<std::uint32_t>(arena_.size()), static_cast<std::uint32_t>(s.size())});
  arena_.append(s);
  slots_[at] = {hash, id};
  if (spans_.size() * 2 > slots_.size()) Grow();
  return id;
}

std::string_view Interner::Text(std::uint32_t id) const {
  const Span& span = spans_[id];
  return std::string_view(arena_).substr(span.begin, span.length);
}

void Interner::Grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{0, NotFound});
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id == NotFound) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].id != NotFound) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace kx
