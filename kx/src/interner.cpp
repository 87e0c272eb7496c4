#include "interner.h"

namespace kx {

std::uint32_t Interner::Hash(std::string_view s) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

std::size_t Interner::Slot(std::string_view s, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t id = slots_[i];
    if (id == NotFound) return i;
    const Span& span = spans_[id];
    if (span.hash == hash && std::string_view(arena_).substr(span.begin, span.length) == s) return i;
  }
}

std::uint32_t Interner::Find(std::string_view s) const { return slots_[Slot(s, Hash(s))]; }

std::uint32_t Interner::Intern(std::string_view s) {
  const std::uint32_t hash = Hash(s);
  std::size_t slot = Slot(s, hash);
  if (slots_[slot] != NotFound) return slots_[slot];
  const auto id = static_cast<std::uint32_t>(spans_.size());
  spans_.push_back({static_cast<std::uint32_t>(arena_.size()), static_cast<std::uint32_t>(s.size()), hash});
  arena_.append(s);
  slots_[slot] = id;
  if (spans_.size() * 2 > slots_.size()) Grow();
  return id;
}

std::string_view Interner::Text(std::uint32_t id) const {
  const Span& span = spans_[id];
  return std::string_view(arena_).substr(span.begin, span.length);
}

void Interner::Grow() {
  slots_.assign(slots_.size() * 2, NotFound);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t id = 0; id < spans_.size(); ++id) {
    std::size_t i = spans_[id].hash & mask;
    while (slots_[i] != NotFound) i = (i + 1) & mask;
    slots_[i] = id;
  }
}

}  // namespace kx
