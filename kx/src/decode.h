// What arrives in the checker's input, turned into clean Windows-1251 text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

enum class InputEncoding { Auto, Cp866, Cp1251, Utf8 };

// Decodes the input file's bytes into Windows-1251 text with real punctuation
// (« » — – … “ ” „ and the no-break space at their 1251 places). For CP866 it
// also undoes the shell's narrow conversion, which leaves those characters at
// their 1251 byte values where CP866 reads them as letters and line drawing;
// only when the text shows that conversion (a », a dash glued to a word...)
// and has no byte the shell never writes, so genuine CP866 stays as it is.
// UTF-8 characters that 1251 lacks become '?', a non-letter. Line ends are
// kept as they came; CP866 and 1251 keep every byte's place. With Auto the
// encoding is guessed from the bytes: UTF-8 when they read as UTF-8 with
// multi-byte characters, else CP866 or 1251 by which makes more Russian
// letters; `detected`, when given, receives the one used.
//
// `language` tells how common a word form (1251, lower case, ё as е) is in
// the language, as a count in a text of some 100,000 words (0: not a word).
// The repair then also settles the doubtful words that a short text is too
// short to tell about. By default the checker's own frequency list answers;
// nullptr leaves the repair to the text alone.
//
// `dictionary` tells whether a word form (folded the same way) is a word of
// the language at all, however rare; with `namesToo` false, a word that is
// not only a name ("егоров" is only a name, "вера" both). Where a doubtful
// byte makes a word in one reading and none in the other ("вамалине" or
// "в\xA0малине"), the dictionary decides; and a text whose only traces are
// no-break spaces glued to words ("Инструментыа> Редактор") is known by it
// for the shell's. By default the checker's dictionary answers; nullptr goes
// without.
using WordFrequencyFn = std::uint32_t (*)(std::string_view folded);
using WordKnownFn = bool (*)(std::string_view folded, bool namesToo);
std::uint32_t ShippedWordFrequency(std::string_view folded);
bool ShippedDictionaryKnows(std::string_view folded, bool namesToo = true);
std::string DecodeInput(std::string_view bytes, InputEncoding encoding, InputEncoding* detected = nullptr,
                        WordFrequencyFn language = ShippedWordFrequency,
                        WordKnownFn dictionary = ShippedDictionaryKnows);
// The same, the result taking the place of the bytes: a large text is held
// once, not as bytes and text side by side.
std::string DecodeInputInPlace(std::string&& bytes, InputEncoding encoding, InputEncoding* detected = nullptr,
                               WordFrequencyFn language = ShippedWordFrequency,
                               WordKnownFn dictionary = ShippedDictionaryKnows);

}  // namespace kx
