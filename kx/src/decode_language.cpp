#include "decode.h"
#include "shipped_forms.h"

namespace kx {

std::uint32_t ShippedWordFrequency(std::string_view folded) {
  const StringTableView<FoldedKeys> forms(data::ShippedFormKeys, data::ShippedFormBegins, data::ShippedFormSlots,
                                          data::ShippedFormSlotCount);
  const std::uint32_t id = forms.Find(folded);
  return id == forms.NotFound ? 0 : data::ShippedFormFrequencies[id];
}

}  // namespace kx
