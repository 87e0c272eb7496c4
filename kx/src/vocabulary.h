// The distinct word forms of a text, each folded, stemmed and classed once:
// a novel has some 300,000 words but only about 40,000 forms.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tokenizer.h"

namespace kx {

struct Form {
  std::string text;            // folded: lower case, ё as е
  std::uint32_t stem = 0;      // id of its stem; equal ids, equal stems
  std::uint32_t stemLength = 0;
  std::uint32_t count = 0;     // occurrences in the text
  std::uint32_t head = 0;      // its first three bytes: a quick test before comparing roots
  bool cyrillic = false;
  bool functionWord = false;   // never a tautology
  bool frequent = false;       // among the -c most frequent forms
};

struct Vocabulary {
  std::vector<Form> forms;
  std::vector<std::uint32_t> tokenForm;  // the form of each word of the text
  std::uint32_t stemCount = 0;
};

// `frequent`: how many of the shipped list's most frequent forms to mark.
Vocabulary BuildVocabulary(std::string_view text, const std::vector<Word>& words, int frequent);

}  // namespace kx
