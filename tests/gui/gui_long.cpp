// Long texts through the check command: a megabyte of text goes to the
// checker whole, and a megabyte of report arrives in reText whole, so no
// default limit of the rich edit control may cut either.
#include "harness.h"

namespace {

std::vector<std::wstring> long_lines() {
  std::vector<std::wstring> lines;
  for (int i = 0; i < 10000; ++i)
    lines.push_back(L"Строка " + std::to_wstring(i) + L": " + std::wstring(80, L'ж') + L" конец");
  return lines;
}

// The control may report its paragraph ends as CR LF or CR alone.
std::wstring crlf_to_cr(std::wstring t) {
  for (size_t i; (i = t.find(L"\r\n")) != std::wstring::npos;) t.erase(i + 1, 1);
  return t;
}

void test_long_text() {
  set_fake_report(report_fixture(L"report-header.txt"));
  Shell s;
  if (!s.form()) return;
  std::wstring text = paragraphs(long_lines());
  text.resize(text.size() - 2);  // the last line without a line break
  ok(set_text(s.control(reText), text), "a megabyte not set into reText");
  run_check(s);
  std::string input;
  read_file(s.path(L"fake-input.bin"), input);
  std::wstring got = from_codepage(input, 866);
  ok(got == text + L"\r\n" || got == crlf_to_cr(text) + L"\r\n", "input file of %u bytes for %u characters",
     (unsigned)input.size(), (unsigned)text.size());
  ok(text_of(s.form()) == L"Готово.", "long text: title %s", u8(text_of(s.form())).c_str());
}

void test_long_report() {
  const std::wstring body = paragraphs(long_lines());
  set_fake_report(to_codepage(L"h1\r\nh2\r\nh3\r\nh4\r\n" + body, 866));
  Shell s;
  if (!s.form()) return;
  run_check(s);
  std::wstring shown = text_of(s.control(reText));
  ok(shown == body, "reText holds %u characters of a %u-character report", (unsigned)shown.size(),
     (unsigned)body.size());
  ok(text_of(s.form()) == L"Готово.", "long report: title %s", u8(text_of(s.form())).c_str());
}

}  // namespace

int main() {
  set_time_limit(360);
  set_fake_exit(0);
  test_long_text();
  test_long_report();
  set_fake_report("");
  return finish();
}
