#include "interner.h"

namespace kx {

std::uint32_t Interner::Hash(std::string_view s) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

std::size_t Interner::Find(std::string_view s, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.id == NotFound) return i;
    if (slot.hash != hash) continue;
    const Span& span = spans_[slot.id];
    if (span.length == s.size() && std::string_view(arena_).substr(span.begin, span.length) == s) return i;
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
