#include "fragment.h"

#include <algorithm>

#include "KxContract.h"

namespace kx {

namespace {

constexpr std::size_t Around = 30;      // bytes of context on either side
constexpr std::size_t LongGap = 100;    // a gap longer than this is elided
constexpr std::size_t GapKept = 40;     // bytes kept at each end of an elided gap

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0'; }
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// What each 1251 byte becomes in the report: itself, an ASCII stand-in, or nothing.
struct SafeTable {
  char text[256][4] = {};
  constexpr SafeTable() {
    for (int c = 0; c < 256; ++c) {
      const bool table = c >= 0xC0 || c == 0xA8 || c == 0xB8 || c == 0xB7 || c == 0xB9;
      text[c][0] = (c >= 0x20 && c < 0x7F) || table ? static_cast<char>(c) : c < 0x20 || c == 0x7F ? ' ' : '?';
    }
    Set(0x85, "...");
    Set(0x96, "-"), Set(0x97, "-");
    Set(0x91, "'"), Set(0x92, "'");
    for (int c : {0x84, 0x93, 0x94, 0xAB, 0xBB, 0x8B, 0x9B}) Set(c, "\"");
    Set(0xAD, "");  // soft hyphen: invisible in the text, so in the report too
    Set(0xA0, " ");
    Set(0x95, "\xB7");  // a bullet: the middle dot, which the shell converts back
  }
  constexpr void Set(int c, const char* s) {
    int k = 0;
    for (; s[k]; ++k) text[c][k] = s[k];
    text[c][k] = 0;
  }
};
constexpr SafeTable Safe;

void AppendSafe(unsigned char c, std::string& out) {
  const char* s = Safe.text[c];
  if (s[1] == 0) {
    if (s[0]) out.push_back(s[0]);
  } else {
    out += s;
  }
}

// Safe, with every run of spaces made one space, and the text's own square
// brackets made round ones: in a fragment [ ] mark the pair's words.
std::string Squeezed(std::string_view piece) {
  std::string out;
  for (char ch : piece) {
    if (IsSpace(ch)) {
      if (out.empty() || out.back() != ' ') out.push_back(' ');
    } else if (ch == '[' || ch == ']') {
      out.push_back(ch == '[' ? '(' : ')');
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
  std::string before = Squeezed(gap.substr(0, head)), after = Squeezed(gap.substr(tail));
  while (!before.empty() && before.back() == ' ') before.pop_back();
  while (!after.empty() && after.front() == ' ') after.erase(0, 1);
  return before + " ... " + after;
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

bool IsReportSafe(std::string_view text) {
  for (char c : text) {
    const char* s = Safe.text[static_cast<unsigned char>(c)];
    if (s[0] != c || s[1] != 0) return false;
  }
  return true;
}

std::string WithoutDetailLabel(std::string text) {
  for (std::size_t at; (at = text.find(contract::DistLabel)) != std::string::npos;)
    text.replace(at, contract::DistLabel.size(), " dist= ");
  return text;
}

MarkedFragment PairFragmentMarked(std::string_view text, const std::vector<Word>& words, const Pair& pair) {
  const Word& a = words[pair.first];
  const Word& b = words[pair.second];
  const std::size_t left = LeftEdge(text, a.begin);
  const std::size_t right = RightEdge(text, b.begin + b.length);
  MarkedFragment m;
  std::string& out = m.text;
  if (left > 0 && !IsLineBreak(text[left - 1])) out += "...";
  std::string before = Squeezed(text.substr(left, a.begin - left));
  if (out.empty() && !before.empty() && before[0] == ' ') before.erase(0, 1);  // a paragraph's indent
  out += before;
  m.marks[0].begin = out.size();
  Marked(Squeezed(text.substr(a.begin, a.length)), out);
  m.marks[0].end = out.size();
  out += Gap(text.substr(a.begin + a.length, b.begin - (a.begin + a.length)));
  m.marks[1].begin = out.size();
  Marked(Squeezed(text.substr(b.begin, b.length)), out);
  m.marks[1].end = out.size();
  std::string after = Squeezed(text.substr(b.begin + b.length, right - (b.begin + b.length)));
  if (!after.empty() && after.back() == ' ') after.pop_back();
  out += after;
  if (right < text.size() && !IsLineBreak(text[right])) out += "...";
  return m;
}

std::string PairFragment(std::string_view text, const std::vector<Word>& words, const Pair& pair) {
  return PairFragmentMarked(text, words, pair).text;
}

}  // namespace kx
