// Words, sentences and lines of a decoded (Windows-1251) text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document.h"

namespace kx {

// One for every word of a text, so kept small: the flags share a 32-bit
// unit with the length, which no text the checker takes (128 MB at most)
// makes longer than 28 bits hold.
struct Word {
  std::uint32_t begin = 0;              // byte offset of the word in the text
  std::uint32_t line = 0;               // 1-based line of its first letter
  std::uint32_t sentence = 0;           // 0-based index of its sentence
  std::uint32_t block = 0;              // index of its block in the document: repeats count only within one
  std::uint32_t length : 28 = 0;        // bytes; a hyphenated word is one word
  std::uint32_t sentenceStart : 1 = 0;  // first word of its sentence
  std::uint32_t capitalised : 1 = 0;    // its first letter is a capital
  std::uint32_t allCaps : 1 = 0;        // every letter is a capital (and more than one)
  std::uint32_t cyrillic : 1 = 0;       // made of Cyrillic letters (and hyphens)
};
static_assert(sizeof(Word) == 20, "a word takes five 32-bit units");

struct TokenizedText {
  std::vector<Word> words;
  std::uint32_t sentences = 0;
  std::uint32_t lines = 0;
};

// Words are runs of Cyrillic or Latin letters with inner hyphens and
// apostrophes ("кто-нибудь", "д'Артаньян"); numbers, letters glued to digits
// ("5-й", "А4") and punctuation are not words. Sentence ends are . ! ? and the
// ellipsis, a run of them counting once ("?!", "?.."), but not before a small
// letter ("— Куда? — спросил он"), not after abbreviations (т. е., см., г.; и
// т. д. only before a capital), initials ("А. С. Пушкин") or within numbers
// (3,5 and 3.5). A line end closes a sentence unless the line stops on a comma,
// colon or hyphen or the next line goes on with a small letter. Lines end at
// LF, CR LF and a lone CR. The pieces of the text that the document marks as
// no words of it (paths, identifiers, code) are passed over; each word knows
// its block.
TokenizedText Tokenize(std::string_view text, const Document& document);
// The same, reading the document's structure first.
TokenizedText Tokenize(std::string_view text);

// The word as it is matched: lower case, ё read as е. Appends to `out`.
void FoldWord(std::string_view word, std::string& out);

}  // namespace kx
