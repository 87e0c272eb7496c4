#include "SettingsPath.h"

#include <gtest/gtest.h>

using korvax::SettingsPathBeside;

namespace {

TEST(SettingsPath, BesideTheExecutable) {
  const struct {
    const char* name;
    std::u16string executable;
    std::u16string settings;
  } cases[] = {
      {"drive folder", u"C:\\Program Files\\Korvax\\KorvaxGUI.exe",
       u"C:\\Program Files\\Korvax\\KorvaxGUI.ini"},
      {"drive root", u"C:\\KorvaxGUI.exe", u"C:\\KorvaxGUI.ini"},
      {"network share", u"\\\\server\\share\\k.exe", u"\\\\server\\share\\KorvaxGUI.ini"},
      {"renamed program", u"D:\\tools\\korvax-old.EXE", u"D:\\tools\\KorvaxGUI.ini"},
      {"Cyrillic folder", u"C:\\\u041F\u0440\u043E\u0432\u0435\u0440\u043A\u0430\\KorvaxGUI.exe",
       u"C:\\\u041F\u0440\u043E\u0432\u0435\u0440\u043A\u0430\\KorvaxGUI.ini"},
      {"dots in the folder name", u"C:\\v1.2\\KorvaxGUI.exe", u"C:\\v1.2\\KorvaxGUI.ini"},
      // Only the backslash separates: a forward slash stays part of the name.
      {"forward slash after the last backslash", u"C:\\a\\b/KorvaxGUI.exe", u"C:\\a\\KorvaxGUI.ini"},
      {"long path prefix", u"\\\\?\\C:\\deep\\KorvaxGUI.exe", u"\\\\?\\C:\\deep\\KorvaxGUI.ini"},
      {"no folder at all", u"KorvaxGUI.exe", u"KorvaxGUI.ini"},
      {"empty", u"", u"KorvaxGUI.ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingsPathBeside(c.executable), c.settings) << c.name;
}

}  // namespace
