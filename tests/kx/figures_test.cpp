// The copywriter's figures: «вода», classical and academic «тошнота», the
// most frequent content lemmas, and the verdict by the norms of docs/kx.md.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "aids_fixture.h"

namespace {

std::vector<std::string> FigureLines(const kx::Outcome& out) {
  std::vector<std::string> lines;
  bool in = false;
  for (const std::string& line : kx_test::Body(out)) {
    in = in || line.rfind("  вода: ", 0) == 0;
    if (in) lines.push_back(line);
    if (line.rfind("  По меркам копирайтеров: ", 0) == 0) break;
  }
  return lines;
}

std::string Verdict(const kx::Outcome& out) {
  const std::vector<std::string> lines = FigureLines(out);
  if (lines.empty()) return "";
  const std::string& last = lines.back();
  const std::string head = "  По меркам копирайтеров: ";
  return last.substr(head.size(), last.find(" (норма") - head.size());
}

TEST(Figures, OnASmallTextAsCountedByHand) {
  // 11 words. Water: «и» (a function word), «очень», «просто» (fillers): 3 of 11.
  // Content lemmas: кот 2, молоко 2, любить, пить, собака, спать 1 each; the
  // five most frequent (ties in alphabetical order) hold 7 of the 11 words.
  // Classical: the square root of 2.
  const kx::Outcome out = kx_test::CheckWithAids("Кот очень любил молоко, и кот пил молоко. Собака просто спала.");
  const std::vector<std::string> expected = {
      "  вода: 27,3 % (служебные и пустые слова)",
      "  классическая тошнота: 1,4 (чаще всего \"кот\": 2)",
      "  академическая тошнота: 63,6 % (доля 5 самых частых слов)",
      "  частые слова: кот 2, молоко 2, любить 1, пить 1, собака 1",
      "  По меркам копирайтеров: текст короче 100 слов, мерки к нему не применяются (норма: тошнота до 7,0 в тексте до "
      "2000 слов, академическая до 9,0 %, вода до 70,0 %).",
  };
  EXPECT_EQ(FigureLines(out), expected);
}

std::string Tolstoy() {
  std::ifstream in(std::string(KORVAX_SHARED_DATA) + "/texts/tolstoy_posle_bala.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Figures, VerdictByTheNorms) {
  std::string repetitive;
  for (int i = 0; i < 60; ++i) repetitive += "Кот спит. ";  // 120 words: кот 60 times, a root of 7,7
  const std::string story = Tolstoy();
  ASSERT_GT(story.size(), 10000u);
  // The same story with three words of water after each of its words.
  const std::string watery = std::regex_replace(story, std::regex("([а-яА-ЯёЁ]+)"), "$1 и вот так");
  struct Case {
    const char* name;
    std::string text;
    const char* verdict;
  };
  const Case cases[] = {
      {"one word over and over", repetitive, "текст перегружен повторами"},
      {"a story", story, "нормально"},
      {"the story drowned in water", watery, "нормально, но много воды"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Verdict(kx_test::CheckWithAids(c.text)), c.verdict);
  }
}

}  // namespace
