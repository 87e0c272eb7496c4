#include "fragment.h"

#include <algorithm>

namespace kx {

namespace {

constexpr std::size_t Around = 30;      // bytes of context on either side
constexpr std::size_t LongGap = 100;    // a gap longer than this is elided
constexpr std::size_t GapKept = 40;     // bytes kept at each end of an elided gap

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0'; }
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

void AppendSafe(unsigned char c, std::string& out) {
  if (c >= 0x20 && c < 0x7F) { out.push_back(static_cast<char>(c)); return; }
  if (c >= 0xC0 || c == 0xA8 || c == 0xB8 || c == 0xB7 || c == 0xB9) { out.push_back(static_cast<char>(c)); return; }
  switch (c) {
    case 0x85: out += "..."; return;
    case 0x96: case 0x97: out.push_back('-'); return;
    case 0x91: case 0x92: out.push_back('\''); return;
    case 0x84: case 0x93: case 0x94: case 0xAB: case 0xBB: case 0x8B: case 0x9B: out.push_back('"'); return;
    case 0xAD: return;  // soft hyphen: invisible in the text, so in the report too
    case '\t': case '\r': case '\n': case 0xA0: out.push_back(' '); return;
    default: out.push_back(c < 0x20 || c == 0x7F ? ' ' : '?'); return;
  }
}

// Safe, with every run of spaces made one space.
std::string Squeezed(std::string_view piece) {
  std::string out;
  for (char ch : piece) {
    if (IsSpace(ch)) {
      if (out.empty() || out.back() != ' ') out.push_back(' ');
    } else {
      AppendSafe(static_cast<unsigned char>(ch), out);
    }
  }
  return out;
}

// Where the left context of a word at `begin` starts: at most Around bytes
// back, not across a line break, and not inside a word.
std::size_t LeftEdge(std::string_view text, std::size_t begin) {
  std::size_t left = begin > Around ? begin - Around : 0;
  for (std::size_t k = begin; k > left; --k)
    if (IsLineBreak(text[k - 1])) return k;
  if (left == 0) return 0;
  while (left < begin && !IsSpace(text[left - 1])) ++left;
  return left;
}

std::size_t RightEdge(std::string_view text, std::size_t end) {
  std::size_t right = std::min(text.size(), end + Around);
  for (std::size_t k = end; k < right; ++k)
    if (IsLineBreak(text[k])) return k;
  if (right == text.size()) return right;
  while (right > end && !IsSpace(text[right])) --right;
  return right;
}

std::string Gap(std::string_view gap) {
  if (gap.size() <= LongGap) return Squeezed(gap);
  std::size_t head = GapKept, tail = gap.size() - GapKept;
  while (head > 0 && !IsSpace(gap[head])) --head;
  while (tail < gap.size() && !IsSpace(gap[tail - 1])) ++tail;
  return Squeezed(gap.substr(0, head)) + " ... " + Squeezed(gap.substr(tail));
}

void Marked(const std::string& word, std::string& out) {
  out.push_back('[');
  out += word;
  out.push_back(']');
}

}  // namespace

std::string ReportSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendSafe(static_cast<unsigned char>(c), out);
  return out;
}

std::string WithoutDetailLabel(std::string text) {
  for (std::size_t at; (at = text.find(" dist = ")) != std::string::npos;) text.replace(at, 8, " dist= ");
  return text;
}

std::string PairFragment(std::string_view text, const std::vector<Word>& words, const Pair& pair) {
  const Word& a = words[pair.first];
  const Word& b = words[pair.second];
  const std::size_t left = LeftEdge(text, a.begin);
  const std::size_t right = RightEdge(text, b.begin + b.length);
  std::string out;
  if (left > 0 && !IsLineBreak(text[left - 1])) out += "...";
  out += Squeezed(text.substr(left, a.begin - left));
  Marked(Squeezed(text.substr(a.begin, a.length)), out);
  out += Gap(text.substr(a.begin + a.length, b.begin - (a.begin + a.length)));
  Marked(Squeezed(text.substr(b.begin, b.length)), out);
  out += Squeezed(text.substr(b.begin + b.length, right - (b.begin + b.length)));
  if (right < text.size() && !IsLineBreak(text[right])) out += "...";
  return out;
}

}  // namespace kx
