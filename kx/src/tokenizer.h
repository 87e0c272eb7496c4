// Words, sentences and lines of a decoded (Windows-1251) text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct Word {
  std::uint32_t begin = 0;     // byte offset of the word in the text
  std::uint32_t length = 0;    // bytes; a hyphenated word is one word
  std::uint32_t line = 0;      // 1-based line of its first letter
  std::uint32_t sentence = 0;  // 0-based index of its sentence
  bool sentenceStart = false;  // first word of its sentence
  bool capitalised = false;    // its first letter is a capital
  bool allCaps = false;        // every letter is a capital (and more than one)
  bool cyrillic = false;       // made of Cyrillic letters (and hyphens)
};

struct TokenizedText {
  std::vector<Word> words;
  std::uint32_t sentences = 0;
  std::uint32_t lines = 0;
};

// Words are runs of Cyrillic or Latin letters with inner hyphens; numbers and
// punctuation are not words. Sentence ends are . ! ? and the ellipsis, but not
// abbreviations (т. е., и т. д.), initials or decimal points.
TokenizedText Tokenize(std::string_view text);

// The word as it is matched: lower case, ё read as е. Appends to `out`.
void FoldWord(std::string_view word, std::string& out);

}  // namespace kx
