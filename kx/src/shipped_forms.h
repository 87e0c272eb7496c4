// The shipped frequency list as the input repair looks words up in it: made
// into a table when the checker is built (kx/lists/mkforms.cpp), so that a
// short text, checked in a few milliseconds, does not first spend them
// converting and hashing 48,000 words.
//
// The table is a StringTable of FoldedKeys written out as arrays and read
// through StringTableView: a form's id is its place among the distinct forms,
// and its frequency stands at that id. A form met again (ё and е) keeps its
// first, higher place.
#pragma once
#include <cstddef>
#include <cstdint>

#include "string_table.h"

namespace kx::shipped {

// Zipf's law: rank r (the place in the list, from 1), some 100,000 / r
// occurrences in 100,000 words.
constexpr std::uint32_t FrequencyOfRank(std::uint32_t rank) { return 100000 / rank + 1; }

}  // namespace kx::shipped

namespace kx::data {
// Made by mkforms from kx/data/ru_frequency_forms.txt.
extern const char ShippedFormKeys[];               // the forms in 1251, folded, one after another
extern const std::uint32_t ShippedFormBegins[];    // one per id, and the end
extern const StringSlot ShippedFormSlots[];
extern const std::size_t ShippedFormSlotCount;
extern const std::uint32_t ShippedFormFrequencies[];  // one per id
}  // namespace kx::data
