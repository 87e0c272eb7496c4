// The real texts sent the way the shell sends them (UTF-16 from the
// clipboard, its own conversion to 1251, the narrow conversion to CP866):
// the checker must see the words of the original text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "DosWin.h"
#include "decode.h"
#include "decode_cp866.h"
#include "decode_utf8.h"
#include "tokenizer.h"

using korvax::WinToDos;

namespace {

// A file that can't be opened gives an empty string, which the tests catch with their assertion
// that the text is not empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    long cp = text::NextUtf8CodePoint(utf8, i);
    if (cp < 0) cp = 0xFFFD;
    // Code points above U+FFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
    // bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// What the shell writes to the checker's input: the text as the rich edit
// gives it (CR LF line ends), in 1251, through WinToDos, with a final CR LF.
std::string AsShellWritesIt(const std::string& utf8) {
  // Puts a CR before every LF without looking for one already there, so the text passed in should
  // have bare LF line ends.
  std::string crlf;
  for (char c : utf8) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return WinToDos(text::Cp1251FromUtf16(Utf16FromUtf8(crlf))) + "\r\n";
}

// The folded words of each line.
using Lines = std::vector<std::vector<std::string>>;

Lines WordsByLine(const std::string& text) {
  const kx::TokenizedText t = kx::Tokenize(text);
  // LineOf counts from 1, hence the - 1 below. Lines without words keep their empty list, so that
  // the same index means the same line in both readings of a text.
  Lines lines(t.lines + 1);
  for (std::size_t k = 0; k < t.words.size(); ++k) {
    const kx::Word& w = t.words[k];
    std::string folded;
    kx::FoldWord(std::string_view(text).substr(w.begin, w.length), folded);
    lines.at(t.LineOf(k) - 1).push_back(folded);
  }
  return lines;
}

// Length of the longest common subsequence, with two rows in place of the whole table: {мама,
// мыла, раму} and {мама, раму} give 2. Equal lists, which need no table, return at once. After the
// swap prev holds the last finished row; with an empty list it is still all zeros.
std::size_t CommonSubsequence(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a == b) return a.size();
  std::vector<std::size_t> prev(b.size() + 1), row(b.size() + 1);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j)
      row[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], row[j - 1]);
    std::swap(prev, row);
  }
  return prev[b.size()];
}

// How many differing lines are printed for a text: 8 unless the environment variable is set, and 0
// if its value doesn't start with a number.
const std::size_t kShownDifferences = std::getenv("KX_ROUNDTRIP_SHOW") ? std::atoi(std::getenv("KX_ROUNDTRIP_SHOW")) : 8;

// Found falls when words are lost, Genuine when false ones appear. One word of 1000 split in two
// leaves 999 common out of 1001 seen: 99.9 % found, 99.8 % genuine. An empty side counts as 100 %,
// so neither figure is enough alone.
struct Agreement {
  std::size_t reference = 0, seen = 0, common = 0;
  std::vector<std::string> firstDifferences;
  double Found() const { return reference ? 100.0 * common / reference : 100.0; }
  double Genuine() const { return seen ? 100.0 * common / seen : 100.0; }
};

std::string Joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t k = from; k < std::min(to, words.size()); ++k) s += text::Cp1251ToUtf8(words[k]) + " ";
  return s;
}

// Line by line (the decoding keeps every line end), the longest common
// subsequence of the two word lists.
Agreement Compare(const Lines& reference, const Lines& seen) {
  Agreement a;
  // Runs to the longer of the two, so that words on lines that only one side has still count
  // against the agreement.
  for (std::size_t line = 0; line < std::max(reference.size(), seen.size()); ++line) {
    static const std::vector<std::string> none;
    const auto& r = line < reference.size() ? reference[line] : none;
    const auto& s = line < seen.size() ? seen[line] : none;
    a.reference += r.size();
    a.seen += s.size();
    const std::size_t common = CommonSubsequence(r, s);
    a.common += common;
    if (common == r.size() && common == s.size()) continue;
    if (a.firstDifferences.size() < kShownDifferences) {
      std::size_t k = 0;
      while (k < r.size() && k < s.size() && r[k] == s[k]) ++k;
      // Shows up to three words before the first difference and five from it on: a difference at
      // word 10 prints words 7 to 14.
      const std::size_t from = k > 3 ? k - 3 : 0;
      a.firstDifferences.push_back("line " + std::to_string(line + 1) + ": [" + Joined(r, from, k + 5) +
                                   "] seen as [" + Joined(s, from, k + 5) + "]");
    }
  }
  return a;
}

// Every text of the shared data, by file name.
std::vector<std::string> Texts() {
  std::vector<std::string> names;
  // With an error code a missing folder gives an empty list, not an exception while the tests are
  // still being registered. ShellRoundTripData then reports it, as the parameterized tests would
  // have no cases to fail.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(KORVAX_SHARED_DATA "/texts", error))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ShellRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST(ShellRoundTripData, TextsArePresent) { EXPECT_FALSE(Texts().empty()) << KORVAX_SHARED_DATA "/texts"; }

TEST_P(ShellRoundTrip, CheckerSeesTheOriginalWords) {
  const std::string original = ReadFile(std::string(KORVAX_SHARED_DATA "/texts/") + GetParam());
  ASSERT_FALSE(original.empty()) << "missing text " << GetParam();
  const std::string shell = AsShellWritesIt(original);

  // The reference goes through the same decoder and tokenizer, so a difference comes from the
  // shell's conversions or their repair.
  const Lines reference = WordsByLine(kx::DecodeInput(original, kx::InputEncoding::Utf8));
  kx::InputEncoding detected = kx::InputEncoding::Auto;
  // The checker's way (with its word list), and the text alone.
  const Lines repaired = WordsByLine(kx::DecodeInput(shell, kx::InputEncoding::Auto, &detected));
  const Lines alone = WordsByLine(kx::DecodeInput(shell, kx::InputEncoding::Cp866, nullptr, nullptr));
  // A baseline for the printed figures only; nothing is expected of it.
  const Lines naive = WordsByLine(kx::DecodeCp866Plain(shell));
  EXPECT_EQ(detected, kx::InputEncoding::Cp866);

  const Agreement fixed = Compare(reference, repaired), plain = Compare(reference, naive),
                  byText = Compare(reference, alone);
  std::printf("%s: %zu words; repaired: %.3f %% found, %.3f %% of seen genuine (%zu seen); "
              "plain CP866: %.3f %% found, %.3f %% genuine\n",
              GetParam().c_str(), fixed.reference, fixed.Found(), fixed.Genuine(), fixed.seen, plain.Found(),
              plain.Genuine());
  std::printf("  by the text alone, no word list: %.3f %% found, %.3f %% genuine\n", byText.Found(), byText.Genuine());
  for (const std::string& d : fixed.firstDifferences) std::printf("  %s\n", d.c_str());
  EXPECT_GE(fixed.Found(), 99.9);
  EXPECT_GE(fixed.Genuine(), 99.9);
  EXPECT_GE(byText.Found(), 99.9);
  EXPECT_GE(byText.Genuine(), 99.9);
}

// What a user pastes is often a few paragraphs: each text cut at line ends
// into pieces of some 2,000 bytes, each piece sent and checked alone, where
// the text says little about its own words and the word list must help.
TEST_P(ShellRoundTrip, ShortPiecesKeepTheirWords) {
  const std::string original = ReadFile(std::string(KORVAX_SHARED_DATA "/texts/") + GetParam());
  ASSERT_FALSE(original.empty());
  Agreement total, alone;
  std::size_t pieces = 0;
  for (std::size_t at = 0; at < original.size() && pieces < 300; ++pieces) {
    // Cuts at the first line end 2,000 bytes or more on, so no word or UTF-8 sequence is split.
    // The last piece runs to the end of the text, and stepping past it ends the loop.
    std::size_t end = original.find('\n', std::min(original.size(), at + 2000));
    if (end == std::string::npos) end = original.size();
    const std::string piece = original.substr(at, end - at);
    at = end + 1;
    const std::string shell = AsShellWritesIt(piece);
    const Lines reference = WordsByLine(kx::DecodeInput(piece, kx::InputEncoding::Utf8));
    const Agreement a = Compare(reference, WordsByLine(kx::DecodeInput(shell, kx::InputEncoding::Cp866)));
    const Agreement b = Compare(reference, WordsByLine(kx::DecodeInput(shell, kx::InputEncoding::Cp866, nullptr, nullptr)));
    // Sums the counts, not the percentages, so a short piece weighs no more than its words. The
    // figures without the word list are only printed here.
    for (auto [sum, part] : {std::pair{&total, &a}, std::pair{&alone, &b}}) {
      sum->reference += part->reference;
      sum->seen += part->seen;
      sum->common += part->common;
    }
    for (const std::string& d : a.firstDifferences)
      if (total.firstDifferences.size() < kShownDifferences) total.firstDifferences.push_back(d);
  }
  std::printf("%s in %zu pieces: %.3f %% found, %.3f %% genuine; by each piece alone, no word list: %.3f %% found\n",
              GetParam().c_str(), pieces, total.Found(), total.Genuine(), alone.Found());
  for (const std::string& d : total.firstDifferences) std::printf("  %s\n", d.c_str());
  EXPECT_GE(total.Found(), 99.9);
  EXPECT_GE(total.Genuine(), 99.9);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShellRoundTrip, ::testing::ValuesIn(Texts()), [](const auto& info) {
  // GoogleTest takes only letters, digits and underscores in these names, and each must be unique:
  // "a-b.txt" becomes "a_b", so a text called "a_b.txt" beside it would clash.
  std::string name = info.param.substr(0, info.param.find('.'));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
