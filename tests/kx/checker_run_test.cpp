// The checker as the shell runs it: a file in the current folder, the report
// korvax.log beside it, an exit code; and every bad input the shell can send.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <string>
#include <vector>

#include "CheckCommand.h"
#include "DosWin.h"
#include "app.h"
#include "Cp1251.h"

using korvax::DosToWin;
using korvax::ReportLines;
using korvax::WinToDos;

using namespace text::literals;

namespace {

namespace fs = std::filesystem;

// A fresh folder made current for one test, removed afterwards.
class InFreshFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    // A clock reading too: the same test may run at the same time in another build.
    folder_ = fs::temp_directory_path() /
              ("kx_run_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path previous_, folder_;
};

// The report's lines as CP866 bytes; fails the test unless every line ends
// with CR LF and holds only what the shell can convert back.
std::vector<std::string> WellFormedLines(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < report.size()) {
    const std::size_t end = report.find("\r\n", pos);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF";
      break;
    }
    lines.push_back(report.substr(pos, end - pos));
    pos = end + 2;
  }
  const std::string table = WinToDos("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя·№"_1251);
  for (const std::string& line : lines)
    for (char c : line) {
      const bool ascii = c >= 0x20 && c < 0x7F;
      if (!ascii && table.find(c) == std::string::npos) {
        ADD_FAILURE() << "byte " << static_cast<int>(static_cast<unsigned char>(c)) << " in: " << text::Cp1251ToUtf8(DosToWin(line));
        break;
      }
    }
  return lines;
}

struct BadInput {
  const char* name;
  std::vector<std::string> args;
  const char* file;      // written as KX32_Rep.doc unless null
  std::string bytes;
  int exitCode;
  const char* message;   // a piece of the first body line (UTF-8)
};

TEST_F(InFreshFolder, EveryBadInputGivesAClearLineAWellFormedReportAndAnExitCode) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 7919) & 0xFF));
  const std::string text = WinToDos("Кошка спала, кошка ела."_1251) + "\r\n";
  const BadInput cases[] = {
      {"no input named", {"-l9", "-a", "-rn"}, nullptr, "", kx::BadCommandLine, "Не указан входной файл"},
      {"missing file", {"KX32_Rep.doc", "-a"}, nullptr, "", kx::InputUnreadable, "Входной файл не найден"},
      {"a folder", {".", "-a"}, nullptr, "", kx::InputUnreadable, "проверка не выполнена"},
      {"empty file", {"KX32_Rep.doc", "-a"}, "KX32_Rep.doc", "", kx::NothingToCheck, "Текст пуст"},
      {"what the shell writes for an empty text", {"KX32_Rep.doc", "-a"}, "KX32_Rep.doc", "\r\n", kx::NothingToCheck,
       "Текст пуст"},
      {"binary garbage", {"KX32_Rep.doc", "-a"}, "KX32_Rep.doc", garbage, kx::NothingToCheck, "не похож на текст"},
      {"no words", {"KX32_Rep.doc", "-a"}, "KX32_Rep.doc", "12, 34 - 56!\r\n", kx::NothingToCheck,
       "нет ни одного слова"},
      {"empty value", {"KX32_Rep.doc", "-l9", "-s", "-c50", "-a", "-rn"}, "KX32_Rep.doc", text, kx::Checked,
       "Ключ -s (порог чувствительности): значение не задано; взято значение по умолчанию 600."},
      {"not a number", {"KX32_Rep.doc", "-labc", "-a"}, "KX32_Rep.doc", text, kx::Checked, "не число"},
      {"negative", {"KX32_Rep.doc", "-l-5", "-a"}, "KX32_Rep.doc", text, kx::Checked, "вне пределов"},
      {"huge", {"KX32_Rep.doc", "-c99999999999999999999", "-a"}, "KX32_Rep.doc", text, kx::Checked, "вне пределов"},
      {"unknown switch", {"KX32_Rep.doc", "-z", "-a"}, "KX32_Rep.doc", text, kx::Checked, "Неизвестный ключ"},
      {"extra argument", {"KX32_Rep.doc", "-l9", "x", "-a"}, "KX32_Rep.doc", text, kx::Checked, "Лишний аргумент"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("KX32_Rep.doc");
    fs::remove(contract::ReportFile);
    if (c.file) Write(c.file, c.bytes);
    EXPECT_EQ(kx::RunChecker(c.args), c.exitCode);
    const std::vector<std::string> lines = WellFormedLines(Read(contract::ReportFile));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(text::Cp1251ToUtf8(DosToWin(lines[4])).find(c.message), std::string::npos)
        << text::Cp1251ToUtf8(DosToWin(lines[4]));
  }
}

// What the shell does with the report: four header lines skipped, detail
// lines dropped or translated.
TEST_F(InFreshFolder, TheShellShowsASummaryBeforeEachDetailAndNoFalseDetails) {
  Write("KX32_Rep.doc",
        WinToDos("Он сказал: «x dist = 1 line 2». Старая лошадь тянула телегу, и лошади было тяжело…\r\n"
                        "Кошка спала, кошка ела — и снова кошка.\r\n"_1251));
  // -s0: the pairs taken for intended come too, marked in their summary lines.
  ASSERT_EQ(kx::RunChecker({"KX32_Rep.doc", "-l9", "-s0", "-c50", "-a", "-rn"}), kx::Checked);
  const std::string report = Read(contract::ReportFile);
  const std::vector<std::string> lines = WellFormedLines(report);

  const std::vector<std::string> brief = ReportLines(report, false);
  const std::vector<std::string> full = ReportLines(report, true);
  ASSERT_EQ(full.size(), lines.size() - 4);
  std::size_t details = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const std::string shown = text::Cp1251ToUtf8(full[i]);
    if (shown.find(" Расст. = ") == std::string::npos) continue;
    ++details;
    // The labels in their order, each translated by the shell.
    const std::size_t d = shown.find(" Расст. = "), l = shown.find(" Стр. "), s = shown.find(" Похож. = "),
                      b = shown.find(" Плох. = ");
    EXPECT_TRUE(d < l && l < s && s < b && b != std::string::npos) << shown;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(text::Cp1251ToUtf8(full[i - 1]).rfind("Стр. ", 0), 0u) << "no summary before: " << shown;
  }
  EXPECT_EQ(details, 3u);  // лошадь/лошади, кошка/кошка twice
  EXPECT_EQ(brief.size(), full.size() - details);
  // The text's own " dist = " is quoted in the first fragment, made harmless:
  // had it stayed, the shell would have taken that summary for a detail.
  bool quoted = false;
  for (const std::string& line : brief) quoted |= text::Cp1251ToUtf8(line).find("\"x dist= 1 line 2\"") != std::string::npos;
  EXPECT_TRUE(quoted);
  EXPECT_EQ(text::Cp1251ToUtf8(DosToWin(lines[2])).rfind("Параметры: -l9 -s0 -c50 -a -rn", 0), 0u);
  // «Кошка спала, кошка ела»: parallel clauses, kept by the shell as a summary with its mark.
  bool marked = false;
  for (const std::string& line : brief)
    marked |= text::Cp1251ToUtf8(line).rfind("Стр. 2 (приём): [Кошка] спала, [кошка]", 0) == 0;
  EXPECT_TRUE(marked);
}

// A very large text is checked in one pass; memory stays a small multiple of it.
TEST_F(InFreshFolder, AFiftyMegabyteTextIsChecked) {
  const std::string paragraph = WinToDos("Каштанка бегала взад и вперед и не находила хозяина, а между тем становилось темно. "
      "По обе стороны улицы зажглись фонари, и во всех окнах показались огни.\r\n"_1251);
  std::string text;
  text.reserve(50u << 20);
  while (text.size() < (50u << 20)) text += paragraph;
  Write("KX32_Rep.doc", text);
  text = {};
  EXPECT_EQ(kx::RunChecker({"KX32_Rep.doc", "-l9", "-s600", "-c50", "-a", "-rn"}), kx::Checked);
  const std::string report = Read(contract::ReportFile);
  EXPECT_NE(report.find(WinToDos("Удобочитаемость:"_1251)), std::string::npos);
}

TEST_F(InFreshFolder, TheTerminalFormGoesToStandardOutputAndLeavesNoFile) {
  Write("t.txt", "Кошка спала, потом кошка ела.\n");  // UTF-8, as typed in a terminal
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(kx::RunChecker({"t.txt", "-a", "-ru"}), kx::Checked);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Стр. 1: [Кошка] спала, потом [кошка] ела."), std::string::npos) << out;
  EXPECT_NE(out.find("кодировка UTF-8"), std::string::npos);
  EXPECT_FALSE(fs::exists(contract::ReportFile));
}

}  // namespace
