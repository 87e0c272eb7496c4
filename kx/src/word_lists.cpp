#include "word_lists.h"

#include <algorithm>

#include "text1251.h"

namespace kx {

namespace data {
extern const char FrequencyFormsUtf8[];
extern const char FunctionWordsUtf8[];
}  // namespace data

namespace {

// One word a line; '#' starts a comment line; ё is read as е, as in matching.
std::vector<std::string> ParseList(const char* utf8) {
  std::vector<std::string> words;
  const std::string text = Utf8To1251(utf8);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (word.empty() || word[0] == '#') continue;
    std::replace(word.begin(), word.end(), '\xB8', '\xE5');
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

const std::vector<std::string>& FrequencyForms() {
  static const std::vector<std::string> forms = ParseList(data::FrequencyFormsUtf8);
  return forms;
}

bool IsFunctionWord(std::string_view folded) {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> list = ParseList(data::FunctionWordsUtf8);
    std::sort(list.begin(), list.end());
    return list;
  }();
  return std::binary_search(words.begin(), words.end(), folded);
}

}  // namespace kx
