// The structure of a decoded (Windows-1251) text as a reader sees it: which
// lines are paragraphs of prose, headings, list items, table rows or code,
// and which pieces of the text are no words of it (paths, identifiers,
// addresses, code). The tokeniser consults it; the pair finder compares only
// words of one block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kx {

enum class BlockKind : std::uint8_t {
  Prose,     // a paragraph: lines joined by single line breaks
  Heading,   // a short line without final punctuation, or one in capitals
  ListItem,  // "• ...", "- ...", "1. ...", "а) ..." with its continuation lines
  Cell,      // one cell of a table row (cells are split by tabs or '|')
  Code,      // a line of code or a C comment: no words of the text
};

struct Block {
  std::uint32_t begin = 0;  // byte offset of its first character
  BlockKind kind = BlockKind::Prose;
};

// A piece of a line that holds no word of the text.
struct Span {
  std::uint32_t begin = 0, end = 0;
};

struct Document {
  // In text order. Block k runs from blocks[k].begin to the next block's
  // begin; blank lines between blocks belong to none and join nothing.
  std::vector<Block> blocks;
  // In text order, not overlapping, each within one line: file names and
  // paths, identifiers glued with '_' or '.', URLs and e-mail addresses,
  // man-page references ("socket(2)"), command-line options, code lines and
  // C comments.
  std::vector<Span> inert;
  // A large text's lines are read in parts on threads, from these line
  // starts; each part counts its letters that follow a non-letter
  // (LetterStarts), which bounds the words the tokeniser finds in it.
  // Empty when read in one part.
  std::vector<std::size_t> partStarts, partLetterStarts;
};

// The rules are those of docs/kx.md, "Text structure".
Document ReadStructure(std::string_view text);

// A text this large or larger is read in parts on threads, by the structure
// and the tokeniser: below it a thread's start costs more than it saves.
inline constexpr std::size_t kPartBytes = 128 * 1024;
// The starts of `parts` nearly equal parts of a text, each moved on to a
// line's start (past a whole CR LF; fewer parts when lines are long), the
// first 0.
std::vector<std::size_t> LineStarts(std::string_view text, std::size_t parts);
// How many letters of [from, to) follow a byte that is no letter.
std::size_t LetterStarts(std::string_view text, std::size_t from, std::size_t to);

}  // namespace kx
