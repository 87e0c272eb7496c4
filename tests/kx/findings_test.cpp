// The findings' lines: the same whether the vocabulary still has the form of
// every word or only the findings kept theirs, and each pair with its own
// replacements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp1251.h"
#include "findings.h"
#include "report.h"
#include "tokenizer.h"
#include "vocabulary.h"

using namespace text::literals;

namespace {

// Members initialise in declaration order, and each later one reads those before it: the text is
// converted to 1251 first, then tokenised, then given a vocabulary. Moving a member up would use
// one not yet built. The words count from 0: «сказал» 1, «скажет» 3, «сказал» again 10, the last
// «вакансия» 13.
struct Checked {
  std::string text = text::Utf8To1251(
      "Он сказал, что скажет правду.\r\nСвободная вакансия ждала, и он сказал снова.\r\nСвободная вакансия.\r\n");
  kx::TokenizedText tokens = kx::Tokenize(text);
  kx::Vocabulary v = kx::BuildVocabulary(text, tokens.words, 0);
};

// Hand-made findings that point at words of Checked by index, so the report is tested apart from
// the search. Each distance is the difference of the indices, 10 - 3 = 7 for the second pair.
kx::Findings Found() {
  kx::Findings f;
  kx::Pair p;
  p.first = 1, p.second = 3, p.distance = 2, p.similarity = 80, p.badness = 700;  // сказал/скажет
  f.pairs.push_back(p);
  p.first = 3, p.second = 10, p.distance = 7, p.similarity = 80, p.badness = 650, p.intended = true;  // скажет/сказал
  f.pairs.push_back(p);
  f.pleonasms.push_back({5, 6, 5});    // свободная вакансия
  f.pleonasms.push_back({12, 13, 12});  // on the third line
  return f;
}

// Drops the report's first four lines, so index 0 here is the first finding's summary.
std::vector<std::string> Lines(const kx::Report& r) {
  std::vector<std::string> lines;
  for (std::size_t i = 4; i < r.Lines().size(); ++i) lines.push_back(text::Cp1251ToUtf8(r.Lines()[i]));
  return lines;
}

TEST(Findings, KeptFormsGiveTheSameLinesAsTheWholeVocabulary) {
  Checked c;
  // Found() relies on this count: with another split into words its indices would name other
  // words.
  ASSERT_EQ(c.tokens.words.size(), 14u);
  kx::Findings f = Found();
  f.AddReplacements({"молвил"_1251, "произнёс"_1251});
  // The empty call still takes a place, that of the second pair.
  f.AddReplacements({});

  kx::Report whole;
  kx::AddFindings(whole, c.text, c.tokens, c.v, f, {});
  const std::vector<std::string> editor = kx::EditorLines("t.txt", c.text, c.tokens, f);

  // The forms must be kept while tokenForm is still right; after the next line there would be
  // nothing correct left to copy.
  f.KeepForms(c.v);
  c.v.tokenForm.assign(c.v.tokenForm.size(), 0);  // every word now says the first form: only the kept ones are right
  kx::Report kept;
  kx::AddFindings(kept, c.text, c.tokens, c.v, f, {});
  EXPECT_EQ(Lines(kept), Lines(whole));
  EXPECT_EQ(kx::EditorLines("t.txt", c.text, c.tokens, f), editor);

  const std::vector<std::string> lines = Lines(whole);
  // Four findings of two lines each: the summary at an even index, its detail line after it.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1].rfind("   сказал/скажет dist = 2", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("; замены: молвил, произнёс"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].rfind("Стр. 1-2 (приём): ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("   скажет/сказал dist = 7", 0), 0u) << lines[3];
  EXPECT_EQ(lines[3].find("замены"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[5].rfind("   свободная/вакансия", 0), 0u) << lines[5];
  EXPECT_NE(lines[5].find("; лишнее: свободная"), std::string::npos) << lines[5];
  EXPECT_EQ(lines[6].rfind("Стр. 3 (плеоназм): ", 0), 0u) << lines[6];
  ASSERT_EQ(editor.size(), 4u);
  EXPECT_NE(text::Cp1251ToUtf8(editor[0]).find("замены: молвил, произнёс)"), std::string::npos) << editor[0];
  EXPECT_EQ(text::Cp1251ToUtf8(editor[1]).find("замены"), std::string::npos) << editor[1];
}

TEST(Findings, ReplacementsBelongToTheirPair) {
  kx::Findings f;
  EXPECT_EQ(f.ReplacementsOf(0), "");
  f.AddReplacements({"a", "b"});
  f.AddReplacements({});
  f.AddReplacements({"c"});
  EXPECT_EQ(f.ReplacementsOf(0), "a, b");
  EXPECT_EQ(f.ReplacementsOf(1), "");
  EXPECT_EQ(f.ReplacementsOf(2), "c");
  // Index 1 was added empty, index 3 lies past the last one added; both read as an empty string.
  EXPECT_EQ(f.ReplacementsOf(3), "");  // a pair none were looked for
}

}  // namespace
