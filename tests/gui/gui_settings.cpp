// The parameters and options kept in "KorvaxGUI.ini" beside the program: a
// table of start/exit cycles on a real file (what the window shows at start,
// what the file holds after the run), then every way of ending the program,
// each of which must save the settings and exit with code 0.
#include "harness.h"

#include <functional>

namespace {

const int kChecks[] = {chVopr, chNames, chDic, chShow, chRep};

// The values of the window's three edit boxes and five check boxes.
struct Values {
  std::wstring context, porog, freq;
  std::string checks;  // one '0' or '1' per check box, in table order
};
const Values kDefaults{L"9", L"600", L"50", "00000"};

// The file as the program leaves it after a run: section Main and the eight
// keys in table order, the text in Windows-1251.
std::string ini_of(const Values& v) {
  static const wchar_t* const check_keys[] = {L"chVopr", L"chNames", L"chDic", L"chShow", L"chRep"};
  std::wstring text = L"[Main]\r\nedContext=" + v.context + L"\r\nedPorog=" + v.porog + L"\r\nedFreq=" +
                      v.freq + L"\r\n";
  for (int i = 0; i < 5; ++i) text += std::wstring(check_keys[i]) + L"=" + wchar_t(v.checks[i]) + L"\r\n";
  return to_codepage(text, 1251);
}

std::string printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char b[8];
    if (c >= 32 && c < 127) out += (char)c;
    else snprintf(b, sizeof b, "\\x%02x", c), out += b;
  }
  return out;
}

Values shown(const Shell& s) {
  std::string checks;
  for (int id : kChecks) checks += is_checked(s.control(id)) ? '1' : '0';
  return {text_of(s.control(edContext)), text_of(s.control(edPorog)), text_of(s.control(edFreq)), checks};
}

void check_shown(const char* name, const Shell& s, const Values& want) {
  Values got = shown(s);
  ok(got.context == want.context && got.porog == want.porog && got.freq == want.freq &&
         got.checks == want.checks,
     "%s: the window shows \"%s\" \"%s\" \"%s\" %s, expected \"%s\" \"%s\" \"%s\" %s", name,
     u8(got.context.substr(0, 40)).c_str(), u8(got.porog).c_str(), u8(got.freq).c_str(), got.checks.c_str(),
     u8(want.context.substr(0, 40)).c_str(), u8(want.porog).c_str(), u8(want.freq).c_str(), want.checks.c_str());
  SIZE size = outer_size(s.form());
  ok(size.cx == 550 && size.cy == 412, "%s: MainForm is %ld x %ld at start, expected 550 x 412", name,
     size.cx, size.cy);
}

void click(const Shell& s, int id) {
  DWORD_PTR r;
  ok(SendMessageTimeoutW(s.control(id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &r),
     "%s did not answer its click", kControlNames[id]);
}

void kill(const Shell& s) {
  HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, s.pid());
  ok(p && TerminateProcess(p, 7), "the shell could not be killed");
  if (p) {
    WaitForSingleObject(p, 5000);
    CloseHandle(p);
  }
}

// ---- start/exit cycles ------------------------------------------------------

enum Start { NoFile, WithFile, KeptFromLastCase };
enum End { Exit, Kill };

struct Cycle {
  const char* name;
  Start start;
  std::string before;                     // WithFile: the file's bytes
  Values shown;                           // at start
  std::function<void(const Shell&)> act;  // what the user does, if anything
  End end;
  std::string after;                      // the file after the run; empty: as before
};

const std::wstring kLong(5000, L'x');

std::vector<Cycle> cycles() {
  const std::string cyrillic = to_codepage(L"[Main]\r\nedContext=девять\r\nedPorog=600\r\nedFreq=50\r\n", 1251);
  const Values checked_names{L"9", L"600", L"50", "01000"};
  return {
      {"first start without a file", NoFile, {}, kDefaults, nullptr, Exit, ini_of(kDefaults)},
      {"edPorog stored empty", WithFile, "[Main]\r\nedContext=12\r\nedPorog=\r\nedFreq=40\r\n",
       {L"12", L"600", L"40", "00000"}, nullptr, Exit, ini_of({L"12", L"600", L"40", "00000"})},
      {"every key stored empty", WithFile,
       "[Main]\r\nedContext=\r\nedPorog=\r\nedFreq=\r\nchVopr=\r\nchNames=\r\nchDic=\r\nchShow=\r\nchRep=\r\n",
       kDefaults, nullptr, Exit, ini_of(kDefaults)},
      {"chVopr = 2 and chRep = -1 check their boxes", WithFile, "[Main]\r\nchVopr=2\r\nchRep=-1\r\n",
       {L"9", L"600", L"50", "10001"}, nullptr, Exit,
       "[Main]\r\nchVopr=1\r\nchRep=1\r\nedContext=9\r\nedPorog=600\r\nedFreq=50\r\nchNames=0\r\nchDic=0\r\n"
       "chShow=0\r\n"},
      {"a word in chVopr reads as clear", WithFile, "[Main]\r\nedContext=9\r\nedPorog=600\r\nedFreq=50\r\nchVopr=yes\r\n",
       kDefaults, nullptr, Exit, ini_of(kDefaults)},
      {"edContext = abc, shown and kept", WithFile, ini_of({L"abc", L"600", L"50", "10110"}),
       {L"abc", L"600", L"50", "10110"}, nullptr, Exit, ini_of({L"abc", L"600", L"50", "10110"})},
      {"another section and other keys are no settings", WithFile,
       "[Other]\r\nedContext=77\r\n[Main]\r\nedContext=5\r\nunknown=1\r\n", {L"5", L"600", L"50", "00000"},
       nullptr, Exit,
       "[Other]\r\nedContext=77\r\n[Main]\r\nedContext=5\r\nunknown=1\r\nedPorog=600\r\nedFreq=50\r\nchVopr=0\r\n"
       "chNames=0\r\nchDic=0\r\nchShow=0\r\nchRep=0\r\n"},
      {"the user empties edFreq", WithFile, ini_of({L"9", L"600", L"70", "00000"}),
       {L"9", L"600", L"70", "00000"}, [](const Shell& s) { set_text(s.control(edFreq), L""); }, Exit,
       ini_of({L"9", L"600", L"", "00000"})},
      // ... and at the next start the emptied value gives the default again;
      // the window, made larger before this exit, opens at its usual size.
      {"the next start after edFreq was emptied", KeptFromLastCase, {}, kDefaults,
       [](const Shell& s) { SetWindowPos(s.form(), nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER); },
       Exit, ini_of(kDefaults)},
      {"the size of the last run is not kept", KeptFromLastCase, {}, kDefaults, nullptr, Exit,
       ini_of(kDefaults)},
      {"btDefault, then exit", WithFile, ini_of({L"3", L"100", L"7", "11111"}), {L"3", L"100", L"7", "11111"},
       [](const Shell& s) { click(s, btDefault); }, Exit, ini_of(kDefaults)},
      {"btDefault, then the process killed", WithFile, ini_of({L"3", L"100", L"7", "11111"}),
       {L"3", L"100", L"7", "11111"}, [](const Shell& s) { click(s, btDefault); }, Kill, {}},
      {"values typed, then the process killed", WithFile, ini_of(kDefaults), kDefaults,
       [](const Shell& s) { set_text(s.control(edContext), L"4"); set_checked(s.control(chDic), true); },
       Kill, {}},
      {"a check box ticked by the user", WithFile, ini_of(kDefaults), kDefaults,
       [](const Shell& s) { set_checked(s.control(chNames), true); }, Exit, ini_of(checked_names)},
      // Cyrillic stays byte-exact Windows-1251 in the file, whatever the
      // system's code page.
      {"a Cyrillic value kept", WithFile, cyrillic, {L"девять", L"600", L"50", "00000"}, nullptr, Exit,
       ini_of({L"девять", L"600", L"50", "00000"})},
      {"Cyrillic typed by the user", WithFile, ini_of(kDefaults), kDefaults,
       [](const Shell& s) { set_text(s.control(edFreq), L"пятьдесят ёж №1 «—»"); }, Exit,
       ini_of({L"9", L"600", L"пятьдесят ёж №1 «—»", "00000"})},
      // The value is read through a buffer of 4096 characters.
      {"a value longer than the buffer", WithFile, to_codepage(L"[Main]\r\nedContext=" + kLong + L"\r\n", 1251),
       {kLong.substr(0, 4095), L"600", L"50", "00000"}, nullptr, Exit,
       ini_of({kLong.substr(0, 4095), L"600", L"50", "00000"})},
  };
}

using Action = std::function<void(const Shell&)>;

void exit_by_button(const Shell& s) { click(s, btExit); }

// One run of the shell in the options' folder: what it shows at start, what
// the user does, and its end, orderly (exit code 0, no message box on the
// way) or by killing the process.
void run_once(const char* name, const ShellOptions& o, const Values& want, const Action& act,
              End end, const Action& leave = exit_by_button) {
  Shell s(o);
  if (!s.form()) return;
  check_shown(name, s, want);
  if (act) act(s);
  ok(top_windows(s.pid(), L"#32770").empty(), "%s: a message box is shown", name);
  if (end == Kill) {
    kill(s);
    return;
  }
  leave(s);
  DWORD code = s.wait_exit(10000);
  ok(code == 0, "%s: exit code %lu (259: still running)", name, code);
}

void check_file(const char* name, const std::wstring& path, const std::string& want) {
  std::string got;
  read_file(path, got);
  ok(got == want, "%s: %s holds\n  %s\nexpected\n  %s", name, u8(path).c_str(), printable(got).c_str(),
     printable(want).c_str());
}

ShellOptions in_folder(const std::wstring& dir) {
  ShellOptions o;
  o.dir = dir;
  return o;
}

void test_cycles() {
  const std::wstring dir = fresh_folder(), ini = dir + L"\\KorvaxGUI.ini";
  for (const Cycle& c : cycles()) {
    if (c.start == NoFile) DeleteFileW(ini.c_str());
    if (c.start == WithFile) ok(write_file(ini, c.before), "%s: file not written", c.name);
    std::string before;
    read_file(ini, before);
    run_once(c.name, in_folder(dir), c.shown, c.act, c.end);
    check_file(c.name, ini, c.after.empty() ? before : c.after);
  }
  remove_tree(dir);
}

// ---- where the file is --------------------------------------------------------

// Started from another current directory, the program reads and writes the
// file beside its executable; a file in the current directory plays no part.
void test_other_current_directory() {
  const char* name = "another current directory";
  const std::wstring dir = fresh_folder(), cwd = fresh_folder();
  const std::string decoy = ini_of({L"1", L"2", L"3", "11111"});
  ok(write_file(cwd + L"\\KorvaxGUI.ini", decoy), "decoy not written");
  ok(write_file(dir + L"\\KorvaxGUI.ini", ini_of({L"abc", L"600", L"50", "00100"})), "file not written");
  ShellOptions o = in_folder(dir);
  o.current_dir = cwd;
  run_once(name, o, {L"abc", L"600", L"50", "00100"},
           [](const Shell& s) { set_text(s.control(edPorog), L"650"); }, Exit);
  check_file(name, dir + L"\\KorvaxGUI.ini", ini_of({L"abc", L"650", L"50", "00100"}));
  check_file(name, cwd + L"\\KorvaxGUI.ini", decoy);
  remove_tree(dir);
  remove_tree(cwd);
}

// A folder whose name the system's code page may lack still holds the file.
void test_cyrillic_folder() {
  const char* name = "a Cyrillic folder";
  const std::wstring parent = fresh_folder(), dir = parent + L"\\Проверка текстов";
  ok(CreateDirectoryW(dir.c_str(), nullptr), "Cyrillic folder not made");
  ok(write_file(dir + L"\\KorvaxGUI.ini", ini_of({L"11", L"600", L"50", "00000"})), "file not written");
  run_once(name, in_folder(dir), {L"11", L"600", L"50", "00000"},
           [](const Shell& s) { set_checked(s.control(chShow), true); }, Exit);
  check_file(name, dir + L"\\KorvaxGUI.ini", ini_of({L"11", L"600", L"50", "00010"}));
  remove_tree(parent);
}

// A file that cannot be written is read as usual and loses the run's values
// silently. The tests run as root, for whom Wine's read-only attribute does
// not stop a write, so the file is also held open against writing.
void test_read_only_file() {
  const char* name = "a read-only file";
  const std::wstring dir = fresh_folder(), ini = dir + L"\\KorvaxGUI.ini";
  const std::string before = ini_of({L"8", L"500", L"40", "10000"});
  ok(write_file(ini, before), "file not written");
  SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY);
  HANDLE lock = CreateFileW(ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ok(lock != INVALID_HANDLE_VALUE, "the file could not be held open (error %lu)", GetLastError());
  run_once(name, in_folder(dir), {L"8", L"500", L"40", "10000"}, [](const Shell& s) {
    set_text(s.control(edContext), L"99");
    click(s, btDefault);
    check_shown("a read-only file after btDefault", s, kDefaults);
  }, Exit);
  CloseHandle(lock);
  check_file(name, ini, before);
  remove_tree(dir);
}

// ---- every way out ---------------------------------------------------------------

void press_in(const Shell& s, int id, WORD vk, std::initializer_list<WORD> mods = {}) {
  ok(focus_control(s, s.control(id)), "%s not focused", kControlNames[id]);
  press(vk, mods);
}

void test_ways_out() {
  const struct {
    const char* name;
    Action leave;
  } ways[] = {
      {"btExit clicked", [](const Shell& s) { PostMessageW(s.control(btExit), BM_CLICK, 0, 0); }},
      {"Esc in reText", [](const Shell& s) { press_in(s, reText, VK_ESCAPE); }},
      {"Esc in edContext", [](const Shell& s) { press_in(s, edContext, VK_ESCAPE); }},
      {"Esc on chRep", [](const Shell& s) { press_in(s, chRep, VK_ESCAPE); }},
      {"Esc on btPaste", [](const Shell& s) { press_in(s, btPaste, VK_ESCAPE); }},
      {"Alt+F4", [](const Shell& s) { press_in(s, edFreq, VK_F4, {VK_MENU}); }},
      {"the close box", [](const Shell& s) { PostMessageW(s.form(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"a close request to MainForm", [](const Shell& s) { PostMessageW(s.form(), WM_CLOSE, 0, 0); }},
      {"Close on the task-bar entry", [](const Shell& s) { PostMessageW(s.app(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"a close request to the application", [](const Shell& s) { PostMessageW(s.app(), WM_CLOSE, 0, 0); }},
      // The About window's own message loop is running then.
      {"Close on the task-bar entry with the About window open", [](const Shell& s) {
         PostMessageW(s.control(btAbout), BM_CLICK, 0, 0);
         ok(wait_until([&] { return !IsWindowEnabled(s.form()); }, 5000), "the About window did not open");
         PostMessageW(s.app(), WM_SYSCOMMAND, SC_CLOSE, 0);
       }},
  };
  const std::wstring dir = fresh_folder(), ini = dir + L"\\KorvaxGUI.ini";
  int n = 0;
  for (const auto& w : ways) {
    const Values values{L"выход " + std::to_wstring(++n), L"600", L"50", "00001"};
    DeleteFileW(ini.c_str());
    run_once(w.name, in_folder(dir), kDefaults, [&](const Shell& s) {
      set_text(s.control(edContext), values.context);
      set_checked(s.control(chRep), true);
    }, Exit, w.leave);
    check_file(w.name, ini, ini_of(values));
  }
  remove_tree(dir);
}

}  // namespace

int main() {
  set_time_limit(280);
  test_cycles();
  test_other_current_directory();
  test_cyrillic_folder();
  test_read_only_file();
  test_ways_out();
  return finish();
}
