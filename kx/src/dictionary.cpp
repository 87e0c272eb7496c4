#include "dictionary.h"

#include <algorithm>
#include <numeric>

namespace kx {

std::vector<std::string> DictionaryLines(const Vocabulary& v) {
  std::vector<std::uint32_t> order(v.forms.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (v.forms[a].count != v.forms[b].count) return v.forms[a].count > v.forms[b].count;
    // 1251 keeps the Russian letters in alphabetical order, ё being folded.
    return v.forms[a].text < v.forms[b].text;  // char_traits compare as unsigned
  });
  std::vector<std::string> lines;
  lines.reserve(order.size());
  for (std::uint32_t id : order) {
    std::string count = std::to_string(v.forms[id].count);
    lines.push_back(std::string(count.size() < 7 ? 7 - count.size() : 0, ' ') + count + "  " + v.forms[id].text);
  }
  return lines;
}

}  // namespace kx
