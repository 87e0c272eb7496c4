#include "CheckCommand.h"

#include <gtest/gtest.h>

#include "Charts.h"

using korvax::BuildCommandLine;
using korvax::CheckOptions;
using korvax::ReportLines;
using korvax::TranslateDetailLine;

namespace {

using Lines = std::vector<std::string>;

TEST(CheckCommand, CommandLine) {
  const struct {
    const char* name;
    CheckOptions options;
    std::string line;
  } cases[] = {
      {"defaults", {"9", "600", "50"}, "KX KX32_Rep.doc -l9 -s600 -c50 -a -rn"},
      {"all checked", {"9", "600", "50", true, true, true}, "KX KX32_Rep.doc -l9 -s600 -c50 -p -d -rn"},
      {"questions only", {"9", "600", "50", true, false, false}, "KX KX32_Rep.doc -l9 -s600 -c50 -rn"},
      {"names only", {"9", "600", "50", false, true, false}, "KX KX32_Rep.doc -l9 -s600 -c50 -a -p -rn"},
      {"dictionary only", {"9", "600", "50", false, false, true}, "KX KX32_Rep.doc -l9 -s600 -c50 -a -d -rn"},
      {"empty box", {"9", "", "50"}, "KX KX32_Rep.doc -l9 -s -c50 -a -rn"},
      {"box holding a space", {" ", "600", "50"}, "KX KX32_Rep.doc -l  -s600 -c50 -a -rn"},
      {"texts as they stand", {"\"1\"", "600", " 5x "}, "KX KX32_Rep.doc -l\"1\" -s600 -c 5x  -a -rn"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildCommandLine(c.options), c.line) << c.name;
}

// The four header lines every report below starts with.
const std::u8string Header = u8"h1\nh2\nh3\nh4\n";

struct ReportCase {
  const char* name;
  std::string report;  // CP866, as the checker writes it
  bool detailed;
  Lines shown;         // 1251
};

std::string Report(std::u8string_view body) { return Dos866(Header + std::u8string(body)); }

TEST(CheckCommand, ReportLines) {
  using namespace std::string_literals;
  const ReportCase cases[] = {
      // The header.
      {"empty report", "", false, {}},
      {"header alone", Report(u8""), false, {}},
      {"fewer than four lines", "h1\nh2", true, {}},
      {"header lines holding the detail mark",
       "a dist = 1\nb dist = 2\r\nc dist = 3\nd dist = 4\nbody\n", true, {"body"}},
      // Line ends.
      {"CP866 converted", Report(u8"Ёж, №1 · слово\n"), false, {Win1251(u8"Ёж, №1 · слово")}},
      {"last line without LF", Report(u8"a\nlast"), false, {"a", "last"}},
      {"empty body lines", Report(u8"\n\nx\n\n"), false, {"", "", "x", ""}},
      {"CR LF", "h1\r\nh2\r\nh3\r\nh4\r\na\r\nb\r\n", false, {"a", "b"}},
      {"CR elsewhere dropped", Report(u8"a\rb\r\r\n\r\nc\r"), false, {"ab", "", "c"}},
      {"CR alone ends no line", "h1\rh2\rh3\rh4\rh5\nbody", false, {}},
      // The DOS end of file mark.
      {"0x1A at a line start ends the report", Report(u8"a\n\x1A" u8"b\nc\n"), false, {"a"}},
      {"0x1A after the last LF", Report(u8"a\n\x1A"), false, {"a"}},
      {"0x1A inside a line is kept", Report(u8"a\x1A" u8"b\nc\x1A"), false, {"a\x1A" "b", "c\x1A"}},
      {"0x1A in the header ends the report", "h1\n\x1Ah2\nh3\nh4\nbody\n", false, {}},
      // Detail lines.
      {"detail line dropped", Report(u8"total\nx dist = 1 line 2 sim = 3 badness = 4\nend\n"), false,
       {"total", "end"}},
      {"detail line translated", Report(u8"x dist = 1 line 2 sim = 3 badness = 4\n"), true,
       {Win1251(u8"x Расст. = 1 Стр. 2 Похож. = 3 Плох. = 4")}},
      {"label missing", Report(u8"x dist = 1 line 2 badness = 4\n"), true,
       {Win1251(u8"x Расст. = 1 Стр. 2 Плох. = 4")}},
      {"first occurrence only", Report(u8"a dist = 1 dist = 2 line 3 line 4 sim = 5 sim = 6\n"), true,
       {Win1251(u8"a Расст. = 1 dist = 2 Стр. 3 line 4 Похож. = 5 sim = 6")}},
      {"label earlier in the line", Report(u8"in line 7 word dist = 1 line 2\n"), true,
       {Win1251(u8"in Стр. 7 word Расст. = 1 line 2")}},
      {"labels without the detail mark", Report(u8"a line 2 sim = 3 badness = 4\n"), true,
       {"a line 2 sim = 3 badness = 4"}},
      {"mark compared byte for byte", Report(u8"a Dist = 1\nb dist =1\nc dist  = 1\n"), false,
       {"a Dist = 1", "b dist =1", "c dist  = 1"}},
      {"Russian around the labels", Report(u8"слово dist = 2 line 3\n"), true,
       {Win1251(u8"слово Расст. = 2 Стр. 3")}},
      {"CR inside the mark", Report(u8"x dist\r = 1\n"), false, {}},
  };
  for (const ReportCase& c : cases) EXPECT_EQ(ReportLines(c.report, c.detailed), c.shown) << c.name;
}

TEST(CheckCommand, TranslatedLabelsAreExactBytes) {
  EXPECT_EQ(TranslateDetailLine(" dist =  line  sim =  badness = "),
            "\x20\xD0\xE0\xF1\xF1\xF2\x2E\x20\x3D\x20\x20\xD1\xF2\xF0\x2E\x20\x20\xCF\xEE\xF5\xEE\xE6\x2E\x20\x3D"
            "\x20\x20\xCF\xEB\xEE\xF5\x2E\x20\x3D\x20");
}

}  // namespace
