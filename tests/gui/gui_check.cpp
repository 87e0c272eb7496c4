// The check command against the stand-in checker: the command line, the
// input file, the console's show state, the titles shown while it runs, the
// report as it arrives in reText, and every way the run can fail.
#include "harness.h"

namespace {

const std::wstring kNotStarted = L"Проблема запуска программы kx.exe";
const std::vector<std::wstring> kTitlesOk = {L"Сохранение...", L"Обработка...", L"Загрузка...", L"Готово."};
const std::vector<std::wstring> kTitlesNotStarted = {L"Сохранение...", L"Обработка...", kNotStarted};

// The text of reText after lines were appended, each ended by a CR: the
// control reports every paragraph end as CR LF.
std::wstring paragraphs(const std::vector<std::wstring>& lines) {
  std::wstring t;
  for (auto& l : lines) t += l + L"\r\n";
  return t;
}

std::string join_titles(const std::vector<std::wstring>& titles) {
  std::string s;
  for (auto& t : titles) s += "[" + u8(t) + "]";
  return s;
}

// Clicks btCheck and returns once the shell's thread answers again, that is
// when the command has ended or shows a message box.
void run_check(const Shell& s) {
  PostMessageW(s.control(btCheck), BM_CLICK, 0, 0);
  Sleep(100);
  text_of(s.form());
}

void set_params(const Shell& s, const wchar_t* context, const wchar_t* porog, const wchar_t* freq) {
  if (context) set_text(s.control(edContext), context);
  if (porog) set_text(s.control(edPorog), porog);
  if (freq) set_text(s.control(edFreq), freq);
}

struct RunCase {
  const char* name;
  bool vopr, names, dic, show, rep;
  const wchar_t *context, *porog, *freq;  // nullptr: as the window starts
  const wchar_t* text;                    // put into reText before the check
  const wchar_t* report;                  // fixture the stand-in plays back
  const wchar_t* expected;                // fixture of the lines reText then shows; nullptr: none
  const wchar_t* cmdline;
};

const RunCase kRuns[] = {
    {"defaults", false, false, false, false, false, nullptr, nullptr, nullptr,
     L"Каштанка, ёж и Ёлка: 1-2.", L"report-full.txt", L"report-full.brief.txt",
     L"KX KX32_Rep.doc -l9 -s600 -c50 -a -rn"},
    {"all checked", true, true, true, true, true, nullptr, nullptr, nullptr,
     L"Щука", L"report-full.txt", L"report-full.detailed.txt",
     L"KX KX32_Rep.doc -l9 -s600 -c50 -p -d -rn"},
    {"only names, shown", false, true, false, true, false, L"12", L"3", L"4",
     L"текст", L"report-full.txt", L"report-full.brief.txt",
     L"KX KX32_Rep.doc -l12 -s3 -c4 -a -p -rn"},
    {"boxes as typed", false, false, true, false, false, L"1 2", L"", L" ",
     L"", L"report-header.txt", nullptr,
     L"KX KX32_Rep.doc -l1 2 -s -c  -a -d -rn"},
    {"last line open", false, false, false, false, true, nullptr, nullptr, nullptr,
     L"x", L"report-tail.txt", L"report-tail.detailed.txt",
     L"KX KX32_Rep.doc -l9 -s600 -c50 -a -rn"},
};

void test_run(const RunCase& c) {
  set_fake_report(report_fixture(c.report));
  set_fake_exit(c.rep ? 7 : 0);  // an exit code other than the failure value means nothing
  Shell s;
  if (!s.form()) return;
  const struct { int id; bool on; } boxes[] = {
      {chVopr, c.vopr}, {chNames, c.names}, {chDic, c.dic}, {chShow, c.show}, {chRep, c.rep}};
  for (auto& b : boxes) set_checked(s.control(b.id), b.on);
  set_params(s, c.context, c.porog, c.freq);
  ok(set_text(s.control(reText), c.text) || !*c.text, "%s: reText not set", c.name);
  ok(record_titles(s), "%s: title hook not set", c.name);
  run_check(s);

  std::string cmdline, input, startup, seen_title;
  ok(read_file(s.path(L"fake-cmdline.txt"), cmdline), "%s: the checker did not run", c.name);
  ok(from_u8(cmdline) == c.cmdline, "%s: command line \"%s\"", c.name, cmdline.c_str());
  read_file(s.path(L"fake-input.bin"), input);
  ok(input == to_codepage(c.text, 866) + "\r\n", "%s: input file \"%s\"", c.name,
     u8(from_codepage(input, 866)).c_str());
  read_file(s.path(L"fake-startup.txt"), startup);
  ok(startup == (c.show ? "flags=1 show=1" : "flags=1 show=0"), "%s: start-up record %s", c.name,
     startup.c_str());
  read_file(s.path(L"fake-title.txt"), seen_title);
  ok(from_u8(seen_title) == L"Обработка...", "%s: title while the checker ran: %s", c.name, seen_title.c_str());
  ok(recorded_titles(s) == kTitlesOk, "%s: titles %s", c.name, join_titles(recorded_titles(s)).c_str());
  ok(text_of(s.form()) == L"Готово.", "%s: final title %s", c.name, u8(text_of(s.form())).c_str());

  std::wstring want = c.expected ? paragraphs(fixture_lines(c.expected)) : L"";
  std::wstring got = text_of(s.control(reText));
  ok(got == want, "%s: reText holds\n%s\nexpected\n%s", c.name, u8(got).c_str(), u8(want).c_str());
  ok(s.close() == 0, "%s: exit code after the check", c.name);
}

// A second press checks what reText then holds: the report of the first.
void test_second_run() {
  set_fake_report(report_fixture(L"report-full.txt"));
  set_fake_exit(0);
  Shell s;
  if (!s.form()) return;
  run_check(s);
  std::wstring shown = text_of(s.control(reText));
  run_check(s);
  std::string input;
  read_file(s.path(L"fake-input.bin"), input);
  std::wstring checked = from_codepage(input, 866);
  // The control may report its paragraph ends as CR LF or CR alone.
  std::wstring cr = shown;
  for (size_t i; (i = cr.find(L"\r\n")) != std::wstring::npos;) cr.erase(i + 1, 1);
  ok(checked == shown + L"\r\n" || checked == cr + L"\r\n", "second run checked \"%s\"", u8(checked).c_str());
  ok(text_of(s.form()) == L"Готово.", "second run: title %s", u8(text_of(s.form())).c_str());
}

// ---- the checker does not start ---------------------------------------------------
struct StartCase {
  const char* name;
  ShellOptions shell;
  DWORD exit_code;
  std::wstring message;
};

void test_not_started(const StartCase& c) {
  set_fake_report(report_fixture(L"report-full.txt"));
  set_fake_exit(c.exit_code);
  Shell s(c.shell);
  if (!s.form()) return;
  const std::wstring text = L"Мой текст\r\nвторая строка";
  set_text(s.control(reText), text);
  std::wstring before = text_of(s.control(reText));
  record_titles(s);
  run_check(s);

  MessageBoxSeen box = take_message_box(s);
  ok(box.box != nullptr, "%s: no message box", c.name);
  ok(box.text == c.message, "%s: message \"%s\"", c.name, u8(box.text).c_str());
  ok(box.title == L"KorvaxGUI", "%s: message box title \"%s\"", c.name, u8(box.title).c_str());
  ok(box.buttons == 1 && !box.icon, "%s: %d buttons, icon %d", c.name, box.buttons, box.icon);
  ok(box.owner == s.app(), "%s: message box not owned by the application window", c.name);
  ok(box.foreground, "%s: message box not in the foreground", c.name);

  ok(text_of(s.form()) == kNotStarted, "%s: title %s", c.name, u8(text_of(s.form())).c_str());
  ok(recorded_titles(s) == kTitlesNotStarted, "%s: titles %s", c.name, join_titles(recorded_titles(s)).c_str());
  ok(text_of(s.control(reText)) == before, "%s: reText now \"%s\"", c.name, u8(text_of(s.control(reText))).c_str());
  ok(file_exists(s.path(L"KX32_Rep.doc")), "%s: no input file", c.name);
  ok(!file_exists(s.path(L"korvax.log")), "%s: a report was left", c.name);
  ok(s.running() && s.close() == 0, "%s: program did not end normally", c.name);
}

}  // namespace

int main() {
  set_time_limit(200);
  for (const RunCase& c : kRuns) test_run(c);
  test_second_run();

  const std::wstring not_found =
      kNotStarted + L"\r\rФайл kx.exe не найден.\r\rПопробуйте переустановить программу.";
  ShellOptions none, absent, broken;
  absent.with_checker = false;
  broken.checker_bytes = "this is not a program";
  const StartCase starts[] = {
      {"exit code 614600", none, 614600, kNotStarted},
      {"no kx.exe", absent, 0, not_found},
      {"kx.exe is no program", broken, 0, kNotStarted},
  };
  for (const StartCase& c : starts) test_not_started(c);

  set_fake_report("");
  set_fake_exit(0);
  return finish();
}
