/*
 * Feeds argument lists straight to the command-line parser and checks the options, the fatal flag
 * and the messages that come back. The first test runs a table in which a bad value costs one
 * message and leaves the default standing, while a missing input file is fatal. The second covers
 * the flags, report forms and encodings, and the text the options are written back as. Messages
 * come out in Cp1251 and are converted to UTF-8 before they are compared with the literals here.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp1251.h"

namespace {

struct Case {
  std::vector<std::string> args;
  // Values after parsing, given by -l, -s and -c in that order. A switch that is absent or
  // rejected must leave 9, 600 or 50: "-s1001" still expects 600, not the nearest limit 1000.
  int context, threshold, frequent;
  bool fatal;
  const char* message;  // a piece of the one message expected (UTF-8), or "" for none
};

// Brackets keep the argument edges visible in a failure: {"-l", "12"} prints as [-l][12], which
// differs from [-l12].
std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& a : v) s += "[" + a + "]";
  return s;
}

// What the shell passes when a user types into the parameter boxes, and what
// a person types at a terminal.
TEST(CommandLine, EachValueIsTakenOrReplacedWithASayingWhy) {
  const Case cases[] = {
      {{"KX32_Rep.doc", "-l9", "-s600", "-c50", "-a", "-rn"}, 9, 600, 50, false, ""},
      {{"-c7", "-s10", "f.txt", "-l3"}, 3, 10, 7, false, ""},
      {{"f", "-l1", "-s0", "-c0"}, 1, 0, 0, false, ""},
      {{"f", "-l1000", "-s1000", "-c50000"}, 1000, 1000, 50000, false, ""},
      {{"f", "-l", "-s600"}, 9, 600, 50, false, "значение не задано; взято значение по умолчанию 9"},
      {{"f", "-labc"}, 9, 600, 50, false, "значение \"abc\" не число"},
      {{"f", "-s12x"}, 9, 600, 50, false, "значение \"12x\" не число"},
      {{"f", "-l-5"}, 9, 600, 50, false, "вне пределов (допустимо от 1 до 1000)"},
      {{"f", "-l0"}, 9, 600, 50, false, "вне пределов"},
      {{"f", "-s1001"}, 9, 600, 50, false, "вне пределов (допустимо от 0 до 1000)"},
      {{"f", "-c99999999999999999999"}, 9, 600, 50, false, "вне пределов"},
      {{"f", "-l+"}, 9, 600, 50, false, "не число"},
      // A box holding " 12": the value arrives as an argument of its own.
      {{"f", "-l", "12", "-a"}, 12, 600, 50, false, "значение отделено пробелом, взято 12"},
      {{"f", "-l9", "5"}, 9, 600, 50, false, "Лишний аргумент \"5\" пропущен"},
      {{"f", "g"}, 9, 600, 50, false, "Лишний аргумент \"g\" пропущен"},
      {{"f", "-x"}, 9, 600, 50, false, "Неизвестный ключ \"-x\" пропущен"},
      {{"f", "-ab"}, 9, 600, 50, false, "Неизвестный ключ \"-ab\" пропущен"},
      {{"f", "-rq"}, 9, 600, 50, false, "неизвестная форма отчёта \"q\""},
      {{"f", "-ekoi"}, 9, 600, 50, false, "неизвестная кодировка \"koi\""},
      {{"-l9", "-a"}, 9, 600, 50, true, "Не указан входной файл"},
      {{}, 9, 600, 50, true, "Не указан входной файл"},
  };
  for (const Case& c : cases) {
    const kx::ParsedCommandLine p = kx::ParseCommandLine(c.args);
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(p.options.context, c.context);
    EXPECT_EQ(p.options.threshold, c.threshold);
    EXPECT_EQ(p.options.frequent, c.frequent);
    EXPECT_EQ(p.fatal, c.fatal);
    // An empty piece demands silence. It needs its own branch because find("") succeeds in every
    // string and would let an unwanted message pass.
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(p.messages.empty()) << text::Cp1251ToUtf8(p.messages.empty() ? "" : p.messages[0]);
    } else {
      // ASSERT, not EXPECT: the next line reads messages[0], which must not happen on an empty
      // list. The exact count also catches a second complaint about the same argument.
      ASSERT_EQ(p.messages.size(), 1u);
      EXPECT_NE(text::Cp1251ToUtf8(p.messages[0]).find(c.message), std::string::npos) << text::Cp1251ToUtf8(p.messages[0]);
    }
  }
}

TEST(CommandLine, FlagsFormsAndEncodings) {
  const kx::ParsedCommandLine p = kx::ParseCommandLine({"in.txt", "-p", "-d", "-ru", "-e1251"});
  EXPECT_EQ(p.options.input, "in.txt");
  EXPECT_TRUE(p.options.names);
  EXPECT_TRUE(p.options.dictionary);
  EXPECT_FALSE(p.options.automatic);
  EXPECT_EQ(p.options.form, kx::ReportForm::TerminalUtf8);
  EXPECT_EQ(p.options.encoding, kx::InputEncoding::Cp1251);
  // Numbers are written even when they are defaults, then the flags, then the form. The input name
  // and -e1251 leave no trace in this text.
  EXPECT_EQ(kx::SwitchesText(p.options), "-l9 -s600 -c50 -p -d -ru");

  EXPECT_TRUE(kx::ParseCommandLine({"--help"}).options.help);
  // Help needs no input file, so its absence is not fatal here as it is for {"-l9", "-a"}.
  EXPECT_FALSE(kx::ParseCommandLine({"--help"}).fatal);
  EXPECT_EQ(kx::ParseCommandLine({"f", "-e866"}).options.encoding, kx::InputEncoding::Cp866);
  EXPECT_EQ(kx::ParseCommandLine({"f", "-eutf8"}).options.encoding, kx::InputEncoding::Utf8);
  const kx::ParsedCommandLine editor = kx::ParseCommandLine({"f", "-rg", "-a"});
  EXPECT_EQ(editor.options.form, kx::ReportForm::Editor);
  EXPECT_EQ(kx::SwitchesText(editor.options), "-l9 -s600 -c50 -a -rg");
}

}  // namespace
