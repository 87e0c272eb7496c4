// The report for a person at a terminal (-ru: colour through a pty, none on a
// pipe or with NO_COLOR) and for an editor (-rg: FILE:LINE:COLUMN lines), from
// the real kx program.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kText[] =
    "Она попробовала горох - невкусно, потом попробовала корки - и стала есть.\n"
    "\tПотом она вернулась обратно домой.\n";

// A file of its own for each test and process: ctest runs the tests at
// once, and other trees may run the same tests on the same machine.
std::string WriteText() {
  const std::string path = ::testing::TempDir() + "report-forms-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                           std::to_string(getpid()) + ".txt";
  std::ofstream(path, std::ios::binary) << kText;
  return path;
}

struct KxRun {
  std::string out;
  int status = -1;
};

// Runs kx with its standard output on a pty (`terminal`) or a pipe, and
// NO_COLOR set to `noColour` unless it is null; stderr goes nowhere.
KxRun RunKx(const std::vector<std::string>& args, bool terminal, const char* noColour) {
  int master = -1, slave = -1, pipeFds[2] = {-1, -1};
  if (terminal) {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
  } else if (pipe(pipeFds) != 0) {
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    const int out = terminal ? slave : pipeFds[1];
    dup2(out, 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 2);
    if (noColour) setenv("NO_COLOR", noColour, 1); else unsetenv("NO_COLOR");
    std::vector<char*> argv{const_cast<char*>(KX_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KX_BINARY, argv.data());
    _exit(127);
  }
  const int in = terminal ? master : pipeFds[0];
  close(terminal ? slave : pipeFds[1]);
  KxRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;) run.out.append(buffer, static_cast<std::size_t>(n));
  close(in);
  waitpid(child, &run.status, 0);
  // A pty turns LF into CR LF.
  for (std::size_t at; (at = run.out.find("\r\n")) != std::string::npos;) run.out.erase(at, 1);
  return run;
}

std::string LineWith(const std::string& out, const std::string& part) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(part) != std::string::npos) return line;
  return "";
}

TEST(TerminalReport, ColoursTheWordsOnATerminalOnly) {
  const std::string file = WriteText();
  struct Case {
    const char* name;
    bool terminal;
    const char* noColour;
    const char* pair;       // the summary line of the pair, as shown
    const char* pleonasm;   // and of the pleonasm
  };
  const Case cases[] = {
      {"a terminal", true, nullptr,
       "\x1b[32m1\x1b[0m: Она \x1b[1;31mпопробовала\x1b[0m горох - невкусно, потом \x1b[1;31mпопробовала\x1b[0m корки - и стала есть.",
       "\x1b[32m2\x1b[0m (плеоназм): Потом она \x1b[1;35mвернулась\x1b[0m \x1b[1;35mобратно\x1b[0m домой."},
      {"NO_COLOR on a terminal", true, "1", "1: Она [попробовала] горох - невкусно, потом [попробовала] корки - и стала есть.",
       "2 (плеоназм): Потом она [вернулась] [обратно] домой."},
      {"an empty NO_COLOR is no NO_COLOR", true, "", "\x1b[32m1\x1b[0m: Она \x1b[1;31mпопробовала\x1b[0m", "\x1b[32m2\x1b[0m"},
      {"a pipe", false, nullptr, "Стр. 1: Она [попробовала] горох - невкусно, потом [попробовала] корки - и стала есть.",
       "Стр. 2 (плеоназм): Потом она [вернулась] [обратно] домой."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KxRun run = RunKx({file, "-a", "-ru"}, c.terminal, c.noColour);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out;
    EXPECT_EQ(LineWith(run.out, "горох - невкусно").rfind(c.pair, 0), 0u) << run.out;
    EXPECT_EQ(LineWith(run.out, "плеоназм").rfind(c.pleonasm, 0), 0u) << run.out;
    // Only the marked words are coloured: the detail lines never are.
    EXPECT_EQ(LineWith(run.out, " dist = ").find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find('\x1b') != std::string::npos, c.terminal && !(c.noColour && *c.noColour));
  }
}

// What an editor's error format (vim's "%f:%l:%c: %m", Emacs' compilation
// mode, a VS Code problem matcher) reads from each line.
TEST(EditorReport, EachFindingIsALineAnEditorJumpsFrom) {
  const std::string file = WriteText();
  const KxRun run = RunKx({file, "-a", "-rg"}, false, nullptr);
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out;
  const std::regex format("^(.+):([0-9]+):([0-9]+): (повтор|плеоназм) «(.+?)» \\((.+)\\)$");
  std::vector<std::string> textLines;
  {
    std::istringstream text(kText);
    for (std::string l; std::getline(text, l);) textLines.push_back(l);
  }
  std::istringstream lines(run.out);
  std::vector<std::string> kinds;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, format)) << line;
    EXPECT_EQ(m[1].str(), file);
    const std::size_t row = std::stoul(m[2].str()), column = std::stoul(m[3].str());
    ASSERT_GE(row, 1u);
    ASSERT_LE(row, textLines.size());
    // The column counts characters (a tab is one), from 1: the word is there.
    std::u32string wide;
    for (std::size_t i = 0; i < textLines[row - 1].size();) {
      const unsigned char c = static_cast<unsigned char>(textLines[row - 1][i]);
      const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
      char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : c & 0x0F;
      for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(textLines[row - 1][i + k]) & 0x3F);
      wide.push_back(cp);
      i += n;
    }
    ASSERT_LE(column, wide.size());
    const std::string words = m[5].str();
    const std::string first = words.substr(0, words.find(' '));
    std::string at;
    for (std::size_t i = column - 1; i < wide.size() && wide[i] != U' '; ++i) {
      const char32_t cp = wide[i];
      if (cp < 0x80) at.push_back(static_cast<char>(cp));
      else at += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    EXPECT_EQ(at.substr(0, first.size()), first) << line;
    kinds.push_back(m[4].str());
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"повтор", "плеоназм"}));
  EXPECT_NE(LineWith(run.out, ":1:41: повтор «попробовала» (уже на 1:5 «попробовала»").find("замены: отведать"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(LineWith(run.out, "плеоназм"), file + ":2:12: плеоназм «вернулась обратно» (лишнее: «обратно»)");
}

TEST(EditorReport, ProblemsGoToStandardErrorAndTheExitCodeSaysSo) {
  const KxRun run = RunKx({::testing::TempDir() + "no-such-text.txt", "-a", "-rg"}, false, nullptr);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  EXPECT_EQ(run.out, "");
}

}  // namespace
