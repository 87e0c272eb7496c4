#include <string>
#include <unordered_map>
#include <vector>

#include "decode.h"
#include "word_lists.h"

namespace kx {

// The shipped list is sorted by frequency; a form's rank r stands for about
// 100,000 / r occurrences in a text of 100,000 words (Zipf's law), at least 1.
std::uint32_t ShippedWordFrequency(std::string_view folded) {
  struct Forms {
    std::vector<std::string> list = MostFrequentForms(1 << 20);  // the whole list
    std::unordered_map<std::string_view, std::uint32_t> frequency;
    Forms() {
      frequency.reserve(list.size());
      for (std::size_t rank = 0; rank < list.size(); ++rank)
        frequency.emplace(list[rank], static_cast<std::uint32_t>(100000 / (rank + 1) + 1));
    }
  };
  static const Forms forms;
  const auto it = forms.frequency.find(folded);
  return it == forms.frequency.end() ? 0 : it->second;
}

}  // namespace kx
