#include "decode.h"
#include "shipped_forms.h"

namespace kx {

std::uint32_t ShippedWordFrequency(std::string_view folded) {
  const shipped::Slot& s = data::ShippedFormSlots[shipped::FindSlot(
      data::ShippedFormSlots, data::ShippedFormsText, data::ShippedFormBegins, folded, shipped::Hash(folded))];
  return s.hash ? shipped::FrequencyOfRank(s.rank) : 0;
}

}  // namespace kx
