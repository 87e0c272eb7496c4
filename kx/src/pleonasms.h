// Pleonasms: two words of which one already says what the other does
// («вернуться обратно», «свободная вакансия»), from our own list in
// kx/data/pleonasms.txt, matched by lemma.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "tokenizer.h"
#include "vocabulary.h"

namespace kx {

// The most words that may stand between the two («вернулся к себе обратно»).
constexpr std::size_t MaxPleonasmGap = 3;

struct Pleonasm {
  std::uint32_t first = 0;      // index of the earlier word
  std::uint32_t second = 0;     // index of the later word
  std::uint32_t redundant = 0;  // the one of the two that can go
};

// Each place where both words of an entry stand in one sentence and one block
// of the document (a heading and its text are two), in either
// order, at most MaxPleonasmGap words apart with nothing but spaces between
// (a comma or a dash between them makes them two thoughts, not one). In text
// order of the earlier word. Frequent words and names are not left out: the
// fault is in the meaning.
std::vector<Pleonasm> FindPleonasms(std::string_view text, const TokenizedText& tokens, const Vocabulary& v);

// How many entries the shipped list has (each a pair of lemmas).
std::size_t PleonasmEntryCount();

}  // namespace kx
