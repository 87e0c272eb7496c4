// The report's lines as its writers and readers see them: the header set
// last but shown first, each line whole, and a finding's parts where they
// stand in its summary line even when the line had to change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp1251.h"
#include "report.h"
#include "report_forms.h"

using namespace text::literals;

namespace {

kx::Report Sample() {
  kx::Report r;
  r.Add("Первая строка"_1251);
  kx::Report::FindingMarks m;
  m.lines = "3-4";
  m.marker = " (приём)"_1251;
  m.marks[0][0] = 0, m.marks[0][1] = 4;    // [aa]
  m.marks[1][0] = 16, m.marks[1][1] = 20;  // [bb], behind a label that loses a space
  r.AddFinding("[aa] x dist = 1 [bb] end", m);
  r.AddDetail("   aa/bb dist = 1 line 3 sim = 0 badness = 1000");
  r.Add("");
  r.SetHeader("Файл: t.txt"_1251, "Параметры"_1251);
  return r;
}

TEST(Report, KeepsEveryLineWholeAndInOrder) {
  const kx::Report r = Sample();
  const kx::Report::LineList lines = r.Lines();
  std::vector<std::string> all;
  for (const std::string_view line : lines) all.push_back(text::Cp1251ToUtf8(line));
  const std::vector<std::string> expected = {
      "kx 1.0 - проверка текста на тавтологии и удобочитаемость",
      "Файл: t.txt",
      "Параметры",
      std::string(60, '-'),
      "Первая строка",
      "Стр. 3-4 (приём): [aa] x dist= 1 [bb] end",
      "   aa/bb dist = 1 line 3 sim = 0 badness = 1000",
      ""};
  EXPECT_EQ(all, expected);
  ASSERT_EQ(lines.size(), expected.size());
  EXPECT_EQ(text::Cp1251ToUtf8(lines[5]), expected[5]);
  std::string utf8;
  for (const std::string& line : expected) utf8 += line + "\n";
  EXPECT_EQ(r.Utf8(), utf8);
  ASSERT_EQ(r.Findings().size(), 1u);
  EXPECT_EQ(r.Findings()[0].line, 5u);
}

TEST(Report, AFindingsPartsAreFoundInItsLine) {
  const kx::Report r = Sample();
  // In UTF-8, the line numbers first, the marked words in colour or in brackets.
  EXPECT_NE(kx::TerminalReport(r, false).find("\nПервая строка\n3-4 (приём): [aa] x dist= 1 [bb] end\n   aa/bb dist = 1"),
            std::string::npos);
  EXPECT_NE(kx::TerminalReport(r, true).find("\n\x1b[32m3-4\x1b[0m (приём): \x1b[1;31maa\x1b[0m x dist= 1 "
                                              "\x1b[1;31mbb\x1b[0m end\n"),
            std::string::npos)
      << kx::TerminalReport(r, true);
}

}  // namespace
