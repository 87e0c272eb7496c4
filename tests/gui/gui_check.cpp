// The check command against the stand-in checker: the command line, the
// input file, the console's show state, the titles shown while it runs, the
// report as it arrives in reText, and every way the run can fail.
#include "harness.h"

namespace {

const std::wstring kNotStarted = L"Проблема запуска программы kx.exe";
const std::vector<std::wstring> kTitlesOk = {L"Сохранение...", L"Обработка...", L"Загрузка...", L"Готово."};
const std::vector<std::wstring> kTitlesNotStarted = {L"Сохранение...", L"Обработка...", kNotStarted};

std::string join_titles(const std::vector<std::wstring>& titles) {
  std::string s;
  for (auto& t : titles) s += "[" + u8(t) + "]";
  return s;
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
  if (!want.empty()) check_painting(c.name, s);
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

// ---- runs that fail ---------------------------------------------------------------
// A read-only KX32_Rep.doc would be the natural case, but as root under Wine
// it can still be written; a folder of that name cannot be, for anybody.
enum Setup { Plain, InputIsFolder, ReportIsFolder };

struct FailCase {
  const char* name;
  ShellOptions shell;
  Setup setup;
  DWORD exit_code;
  bool report;                 // the stand-in writes a report
  std::wstring context;        // edContext, when not empty
  std::vector<std::wstring> titles;  // all titles of the run, the last one stays
  std::wstring message;
  bool checker_runs;
};

void prepare(const Shell& s, Setup setup) {
  std::wstring input = s.path(L"KX32_Rep.doc");
  switch (setup) {
    case Plain: break;
    case InputIsFolder: CreateDirectoryW(input.c_str(), nullptr); break;
    case ReportIsFolder: CreateDirectoryW(s.path(L"korvax.log").c_str(), nullptr); break;
  }
}

// Whatever went wrong, the user's text stays, and the title and a message
// box say what it was.
void test_failure(const FailCase& c) {
  set_fake_report(c.report ? report_fixture(L"report-full.txt") : "");
  set_fake_exit(c.exit_code);
  Shell s(c.shell);
  if (!s.form()) return;
  prepare(s, c.setup);
  if (!c.context.empty()) set_text(s.control(edContext), c.context);
  set_text(s.control(reText), L"Мой текст\r\nвторая строка");
  std::wstring before = text_of(s.control(reText));
  ok(record_titles(s), "%s: title hook not set", c.name);
  run_check(s);

  MessageBoxSeen box = take_message_box(s);
  ok(box.box != nullptr, "%s: no message box", c.name);
  ok(box.text == c.message, "%s: message \"%s\"", c.name, u8(box.text).c_str());
  ok(box.title == L"KorvaxGUI", "%s: message box title \"%s\"", c.name, u8(box.title).c_str());
  ok(box.buttons == 1 && !box.icon, "%s: %d buttons, icon %d", c.name, box.buttons, box.icon);
  ok(box.owner == s.app(), "%s: message box not owned by the application window", c.name);
  ok(box.foreground, "%s: message box not in the foreground", c.name);

  ok(text_of(s.form()) == c.titles.back(), "%s: title %s", c.name, u8(text_of(s.form())).c_str());
  ok(recorded_titles(s) == c.titles, "%s: titles %s", c.name, join_titles(recorded_titles(s)).c_str());
  ok(text_of(s.control(reText)) == before, "%s: reText now \"%s\"", c.name,
     u8(text_of(s.control(reText))).c_str());
  ok(file_exists(s.path(L"fake-cmdline.txt")) == c.checker_runs, "%s: the checker %s", c.name,
     c.checker_runs ? "did not run" : "ran");
  if (c.setup == Plain) {
    std::string input;
    read_file(s.path(L"KX32_Rep.doc"), input);
    ok(from_codepage(input, 866) == L"Мой текст\r\nвторая строка\r\n" ||
           from_codepage(input, 866) == L"Мой текст\rвторая строка\r\n",
       "%s: input file \"%s\"", c.name, u8(from_codepage(input, 866)).c_str());
  }
  ok(s.running() && s.close() == 0, "%s: program did not end normally", c.name);
}

void test_failures() {
  const std::wstring not_started = L"Проблема запуска программы kx.exe";
  const std::wstring not_found = L"\r\rФайл kx.exe не найден.\r\rПопробуйте переустановить программу.";
  const std::wstring write_failed = L"Ошибка записи файла KX32_Rep.doc";
  const std::wstring write_hint = L"\r\rПроверьте, можно ли записывать файлы в текущую папку.";
  const std::wstring no_report = L"Нет отчёта korvax.log";
  const std::wstring report_hint =
      L"\r\rПрограмма kx.exe не оставила отчёт или его нельзя прочитать. Текст не изменён.";
  const std::wstring too_long = L"Слишком длинная командная строка";
  const std::wstring long_hint =
      L"\r\rКомандная строка программы kx.exe длиннее 512 знаков. Сократите значения параметров.";
  const std::wstring save = L"Сохранение...", run = L"Обработка...", load = L"Загрузка...";

  ShellOptions with, absent, broken;
  absent.with_checker = false;
  broken.checker_bytes = "this is not a program";
  // 18 characters before the context and 18 after it: 477 make 513.
  const std::wstring context513(477, L'1');
  const FailCase cases[] = {
      {"exit code 614600", with, Plain, 614600, false, L"", {save, run, not_started}, not_started, true},
      {"no kx.exe", absent, Plain, 0, false, L"", {save, run, not_started}, not_started + not_found, false},
      {"kx.exe is no program", broken, Plain, 0, false, L"", {save, run, not_started}, not_started, false},
      {"input file is a folder", with, InputIsFolder, 0, true, L"", {save, write_failed},
       write_failed + write_hint, false},
      {"no report", with, Plain, 0, false, L"", {save, run, load, no_report}, no_report + report_hint, true},
      {"report is a folder", with, ReportIsFolder, 0, false, L"", {save, run, load, no_report},
       no_report + report_hint, true},
      {"command line of 513", with, Plain, 0, true, context513, {save, run, too_long}, too_long + long_hint,
       false},
  };
  for (const FailCase& c : cases) test_failure(c);
}

// The checker is found beside the program while the files are those of the
// current directory; the existence test for the message looks only there.
void test_other_current_dir() {
  const std::wstring cwd = fresh_folder();
  auto in_cwd = [&](const wchar_t* name) { return cwd + L"\\" + name; };
  ShellOptions o;
  o.current_dir = cwd;
  {
    set_fake_report(report_fixture(L"report-full.txt"));
    set_fake_exit(0);
    Shell s(o);
    if (!s.form()) return;
    set_text(s.control(reText), L"текст");
    run_check(s);
    ok(text_of(s.form()) == L"Готово.", "other folder: title %s", u8(text_of(s.form())).c_str());
    ok(text_of(s.control(reText)) == paragraphs(fixture_lines(L"report-full.brief.txt")),
       "other folder: reText holds \"%s\"", u8(text_of(s.control(reText))).c_str());
    for (const wchar_t* name : {L"KX32_Rep.doc", L"korvax.log", L"fake-cmdline.txt"}) {
      ok(file_exists(in_cwd(name)), "other folder: no %s in the current directory", u8(name).c_str());
      ok(!file_exists(s.path(name)), "other folder: %s beside the program", u8(name).c_str());
    }
  }
  {
    set_fake_report("");
    set_fake_exit(614600);
    Shell s(o);
    if (!s.form()) return;
    run_check(s);
    MessageBoxSeen box = take_message_box(s);
    ok(box.text == L"Проблема запуска программы kx.exe\r\rФайл kx.exe не найден.\r\rПопробуйте переустановить программу.",
       "other folder, 614600: message \"%s\"", u8(box.text).c_str());
  }
  remove_tree(cwd);
}

// A command line of exactly 512 characters still goes to the checker whole.
void test_longest_command_line() {
  set_fake_report(report_fixture(L"report-full.txt"));
  set_fake_exit(0);
  Shell s;
  if (!s.form()) return;
  const std::wstring context(476, L'2');
  set_text(s.control(edContext), context);
  run_check(s);
  std::string cmdline;
  read_file(s.path(L"fake-cmdline.txt"), cmdline);
  ok(from_u8(cmdline) == L"KX KX32_Rep.doc -l" + context + L" -s600 -c50 -a -rn", "512: command line of %u",
     (unsigned)cmdline.size());
  ok(text_of(s.form()) == L"Готово.", "512: title %s", u8(text_of(s.form())).c_str());
}

}  // namespace

int main() {
  set_time_limit(360);
  for (const RunCase& c : kRuns) test_run(c);
  test_second_run();
  test_failures();
  test_longest_command_line();
  test_other_current_dir();
  set_fake_report("");
  set_fake_exit(0);
  return finish();
}
