// The shipped frequency list as the input repair looks words up in it: made
// into tables when the checker is built (kx/lists/mkforms.cpp), so that a
// short text, checked in a few milliseconds, does not first spend them
// converting and hashing 48,000 words.
//
// The list's forms are one text in Windows-1251 (ё read as е), each ended by
// a line feed; a form's rank is its place in the list, from 1. An
// open-addressing table holds each form's hash and rank, with more than
// twice the slots the list needs, so that a miss ends soon. A form met again
// (ё and е) keeps its first, higher place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decode_words.h"

namespace kx::shipped {

struct Slot {
  std::uint32_t hash = 0;  // 0: empty
  std::uint32_t rank = 0;
};

inline constexpr std::size_t kSlots = std::size_t{1} << 17;

inline std::uint32_t Hash(std::string_view folded) { return FoldedHash(folded) | 1; }

// Zipf's law: rank r, some 100,000 / r occurrences in 100,000 words.
constexpr std::uint32_t FrequencyOfRank(std::uint32_t rank) { return 100000 / rank + 1; }

// The form of a rank, in `text`, where `begins[rank - 1]` is its first byte.
inline std::string_view FormOfRank(const char* text, const std::uint32_t* begins, std::uint32_t rank) {
  return std::string_view(text + begins[rank - 1], begins[rank] - begins[rank - 1] - 1);
}

// The slot of `folded`: its own, or the empty one where it would go.
inline std::size_t FindSlot(const Slot* slots, const char* text, const std::uint32_t* begins, std::string_view folded,
                            std::uint32_t hash) {
  for (std::size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
    const Slot& s = slots[i];
    if (s.hash == 0 || (s.hash == hash && FormOfRank(text, begins, s.rank) == folded)) return i;
  }
}

}  // namespace kx::shipped

namespace kx::data {
// Made by mkforms from kx/data/ru_frequency_forms.txt.
extern const char ShippedFormsText[];
extern const std::uint32_t ShippedFormBegins[];  // one per rank, and the end
extern const std::uint32_t ShippedFormCount;
extern const shipped::Slot ShippedFormSlots[];   // kSlots of them
}  // namespace kx::data
