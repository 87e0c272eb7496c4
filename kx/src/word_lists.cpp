#include "word_lists.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "Cp1251.h"

namespace kx {

namespace data {
extern const char FrequencyFormsUtf8[];
extern const char FunctionWordsUtf8[];
extern const char SetPhrasesUtf8[];
extern const char IntensifiersUtf8[];
extern const char NumeralsUtf8[];
}  // namespace data

namespace {

// One word a line; '#' starts a comment line; ё is read as е, as in
// matching, and a word met again so is skipped. Only the first `limit` words
// are converted: the checker starts on every run, and most runs need 50.
std::vector<std::string> ParseList(std::string_view utf8, std::size_t limit) {
  std::vector<std::string> words;
  std::unordered_set<std::string> seen;
  std::size_t pos = 0;
  while (pos < utf8.size() && words.size() < limit) {
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string word = text::Utf8To1251(utf8.substr(pos, end - pos));
    pos = end + 1;
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (word.empty() || word[0] == '#') continue;
    std::replace(word.begin(), word.end(), '\xB8', '\xE5');
    if (!seen.insert(word).second) continue;
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::string> SortedList(std::string_view utf8) {
  std::vector<std::string> list = ParseList(utf8, SIZE_MAX);
  std::sort(list.begin(), list.end());
  return list;
}

// Two words a line, then an optional '#' comment; lines without two words are skipped.
std::vector<SetPhrase> ParsePhrases(std::string_view utf8) {
  std::vector<SetPhrase> phrases;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string line = text::Utf8To1251(utf8.substr(pos, end - pos));
    pos = end + 1;
    line = line.substr(0, line.find('#'));
    std::replace(line.begin(), line.end(), '\xB8', '\xE5');
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
      const std::size_t stop = line.find_first_of(" \t\r", at);
      words.push_back(line.substr(at, stop - at));
      at = stop;
    }
    if (words.size() == 2) phrases.push_back({words[0], words[1]});
  }
  return phrases;
}

}  // namespace

const std::vector<SetPhrase>& SetPhrases() {
  static const std::vector<SetPhrase> phrases = ParsePhrases(data::SetPhrasesUtf8);
  return phrases;
}

std::vector<std::string> MostFrequentForms(int n) {
  return ParseList(data::FrequencyFormsUtf8, n > 0 ? static_cast<std::size_t>(n) : 0);
}

const std::vector<std::string>& FunctionWords() {
  static const std::vector<std::string> words = SortedList(data::FunctionWordsUtf8);
  return words;
}

bool IsFunctionWord(std::string_view folded) {
  const std::vector<std::string>& words = FunctionWords();
  return std::binary_search(words.begin(), words.end(), folded);
}

bool IsIntensifier(std::string_view folded) {
  static const std::vector<std::string> words = SortedList(data::IntensifiersUtf8);
  return std::binary_search(words.begin(), words.end(), folded);
}

bool IsNumeral(std::string_view folded) {
  static const std::vector<std::string> words = SortedList(data::NumeralsUtf8);
  return std::binary_search(words.begin(), words.end(), folded);
}

}  // namespace kx
