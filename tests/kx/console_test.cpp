// The checker's yes-or-no question at its console: the first letter of the
// line typed decides, in any code page a console sends; no line, or another
// letter, keeps the default.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console.h"

namespace {

struct Typed {
  const char* why;
  std::string input;  // what standard input holds
  bool fallback, expected;
};

const Typed kTyped[] = {
    {"y", "y\n", false, true},
    {"N", "N\n", true, false},
    {"д in CP866", "\xA4\n", false, true},
    {"Н in 1251", "\xCD\r\n", true, false},
    {"д in UTF-8, a whole word", "\xD0\xB4\xD0\xB0\n", false, true},
    {"the last line without a line end", "n", true, false},
    {"an empty line", "\n", true, true},
    {"another letter", "x\n", false, false},
    {"nothing at all: end of input", "", true, true},
    {"only the first line counts", "\nyes\n", false, false},
};

class AskYesNoTest : public ::testing::TestWithParam<Typed> {};

TEST_P(AskYesNoTest, TheFirstLetterOfTheLineDecides) {
  const Typed& t = GetParam();
  // A name of its own: the cases may run at once, in processes of their own.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("kx_console_" + name + "_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::ofstream(file, std::ios::binary) << t.input;
  ASSERT_NE(std::freopen(file.string().c_str(), "rb", stdin), nullptr);
  EXPECT_EQ(kx::AskYesNo("?", t.fallback), t.expected) << t.why;
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

INSTANTIATE_TEST_SUITE_P(Typed, AskYesNoTest, ::testing::ValuesIn(kTyped));

}  // namespace
