// CP866 input to the checker's Windows-1251.
//
// The shell converts its 1251 text with a narrow table (the Russian letters,
// Ё ё, № and the middle dot); every other 1251 byte reaches us unchanged and
// reads, in CP866, as a letter or line drawing: « as л, » as ╗, — as Ч, – as
// Ц, … as Е, the no-break space as а, „ “ ” as Д У Ф. The repair takes each
// such byte back to its punctuation where the context shows it, and leaves
// genuine CP866 text (where those bytes are the letters they look like) alone.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parallel.h"

namespace kx {

// How often each byte value occurs in a text: one pass that the guess of the
// code page and the repair share.
using ByteCounts = std::array<std::size_t, 256>;
ByteCounts CountBytes(std::string_view bytes);

// A large text is decoded in parts of at least this many bytes, on threads.
inline constexpr std::size_t kDecodePart = 256 * 1024;
inline std::size_t DecodeParts(std::size_t bytes) { return PartsFor(bytes, kDecodePart); }

// The counts of the whole text and of each of its `threads.Parts()` parts
// (PartBegin's), counted on those threads.
struct PartByteCounts {
  ByteCounts whole{};
  std::vector<ByteCounts> parts;
};
PartByteCounts CountBytes(std::string_view bytes, PartThreads& threads);

// Every byte read as CP866, with no repair.
std::string DecodeCp866Plain(std::string_view bytes);

// True when the bytes can have come from the shell's conversion and show its
// traces (a », a dash or ellipsis glued to a word, a lone dash; with a
// dictionary, also no-break spaces glued to the end of words).
bool ShowsShellConversion(std::string_view bytes, bool (*dictionary)(std::string_view folded, bool namesToo) = nullptr);

// Plain CP866, repaired when the text shows the shell's conversion;
// `language` and `dictionary` as for DecodeInput, here optional. The result
// takes the place of the bytes.
// `threads`, when given, are DecodeParts(bytes.size()) threads to work on,
// and `counts` their CountBytes.
std::string DecodeCp866(std::string bytes, std::uint32_t (*language)(std::string_view folded) = nullptr,
                        bool (*dictionary)(std::string_view folded, bool namesToo) = nullptr,
                        PartThreads* threads = nullptr, const PartByteCounts* counts = nullptr);

}  // namespace kx
