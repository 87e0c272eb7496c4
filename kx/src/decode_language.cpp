#include "decode.h"
#include "Cp1251.h"
#include "morphology.h"
#include "shipped_forms.h"

namespace kx {

using namespace text::literals;

std::uint32_t ShippedWordFrequency(std::string_view folded) {
  const StringTableView<FoldedKeys> forms(data::ShippedFormKeys, data::ShippedFormBegins, data::ShippedFormSlots,
                                          data::ShippedFormSlotCount);
  const std::uint32_t id = forms.Find(folded);
  return id == forms.NotFound ? 0 : data::ShippedFormFrequencies[id];
}

namespace {

bool KnownForm(std::string_view folded, bool namesToo) {
  if (folded.empty()) return false;
  if (namesToo && ShippedWordFrequency(folded) > 0) return true;  // the cheaper question first
  Lemma lemmas[Morphology::MaxLemmas];
  const std::size_t n = ShippedMorphology().Analyse(folded, lemmas);
  for (std::size_t k = 0; k < n; ++k)
    if (namesToo || lemmas[k].common || !lemmas[k].proper) return true;
  return false;
}

}  // namespace

// A form of the dictionary, or a hyphenated word whose every part is one of
// two letters or more ("какому-либо", which the dictionary does not list
// whole; not "в-ка-зе", a drawled word cut wrong), the polite -с at its end
// included ("вам-с").
bool ShippedDictionaryKnows(std::string_view folded, bool namesToo) {
  if (KnownForm(folded, namesToo)) return true;
  if (folded.find('-') == std::string_view::npos) return false;
  for (std::size_t from = 0;;) {
    const std::size_t hyphen = folded.find('-', from);
    const std::string_view part = folded.substr(from, hyphen - from);
    const bool politeS = hyphen == std::string_view::npos && part == "с"_1251;
    if (!politeS && (part.size() < 2 || !KnownForm(part, namesToo))) return false;
    if (hyphen == std::string_view::npos) return true;
    from = hyphen + 1;
  }
}

}  // namespace kx
