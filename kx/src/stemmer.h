// Russian stemmer, written from the published Snowball Russian algorithm.
#pragma once
#include <cstddef>

namespace kx {

// `word` is one word in the checker's letters: Windows-1251, lower case, with
// ё already folded to е. The Russian algorithm only ever removes endings, so
// the stem is a prefix of the word: the result is its length in bytes.
// Words with bytes other than Russian small letters are left whole.
std::size_t RussianStemLength(const unsigned char* word, std::size_t len);

}  // namespace kx
