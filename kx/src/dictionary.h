// The text's own frequency dictionary, for -d.
#pragma once
#include <string>
#include <vector>

#include "vocabulary.h"

namespace kx {

// One line a form, most frequent first, then alphabetically: "   12  слово".
std::vector<std::string> DictionaryLines(const Vocabulary& v);

}  // namespace kx
