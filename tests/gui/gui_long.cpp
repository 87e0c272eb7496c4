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

// What the user sees of reText: emptied for a long report the control may be
// made anew, and must come back the same.
struct TextArea {
  RECT rect;
  LONG style, exstyle;
  DWORD_PTR limit;
  int advance;  // of its first character, in pixels: its font, monospaced
};

TextArea text_area(const Shell& s) {
  HWND re = s.control(reText);
  // The scroll bar bits come and go with the length of the text.
  TextArea a{rect_in_parent(re), style_of(re) & ~(WS_HSCROLL | WS_VSCROLL), GetWindowLongW(re, GWL_EXSTYLE), 0, 0};
  SendMessageTimeoutW(re, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, 5000, &a.limit);
  DWORD_PTR p0 = 0, p1 = 0;
  SendMessageTimeoutW(re, EM_POSFROMCHAR, 0, 0, SMTO_ABORTIFHUNG, 5000, &p0);
  SendMessageTimeoutW(re, EM_POSFROMCHAR, 1, 0, SMTO_ABORTIFHUNG, 5000, &p1);
  a.advance = (short)LOWORD(p1) - (short)LOWORD(p0);
  return a;
}

void check_text_area(const Shell& s, const TextArea& before) {
  TextArea after = text_area(s);
  ok(EqualRect(&after.rect, &before.rect), "reText moved after a long check");
  ok(after.style == before.style && after.exstyle == before.exstyle, "reText styles %08lx %08lx, were %08lx %08lx",
     after.style, after.exstyle, before.style, before.exstyle);
  ok(after.limit == before.limit, "reText takes %u characters, took %u", (unsigned)after.limit,
     (unsigned)before.limit);
  ok(after.advance == before.advance, "reText's characters advance %d pixels, did %d", after.advance,
     before.advance);
  // Still in its place in the tab order: after btClear, before btCheck.
  ok(focus_control(s, s.control(btClear)), "btClear not focused");
  press(VK_TAB);
  ok(focus_of(s) == s.control(reText), "Tab from btClear does not reach reText");
  press(VK_TAB);
  ok(focus_of(s) == s.control(btCheck), "Tab from reText does not reach btCheck");
}

void test_long_text() {
  set_fake_report(report_fixture(L"report-full.txt"));
  Shell s;
  if (!s.form()) return;
  std::wstring text = paragraphs(long_lines());
  text.resize(text.size() - 2);  // the last line without a line break
  ok(set_text(s.control(reText), text), "a megabyte not set into reText");
  const TextArea before = text_area(s);
  ok(record_titles(s), "title hook not set");
  run_check(s);
  std::string input;
  read_file(s.path(L"fake-input.bin"), input);
  std::wstring got = from_codepage(input, 866);
  ok(got == text + L"\r\n" || got == crlf_to_cr(text) + L"\r\n", "input file of %u bytes for %u characters",
     (unsigned)input.size(), (unsigned)text.size());
  ok(text_of(s.form()) == L"Готово.", "long text: title %s", u8(text_of(s.form())).c_str());
  check_text_area(s, before);
  check_painting("long text", s);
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

// A short text replaced by the report: the text area stays as it was.
void test_short_text_area() {
  set_fake_report(report_fixture(L"report-full.txt"));
  Shell s;
  if (!s.form()) return;
  ok(set_text(s.control(reText), L"Короткий текст"), "reText not set");
  const TextArea before = text_area(s);
  ok(record_titles(s), "title hook not set");
  run_check(s);
  check_text_area(s, before);
  check_painting("short text", s);
}

// A text pasted over a long report takes its place whole, in a text area
// that stays as it was, however the control is emptied first.
void test_paste_over_long_report() {
  set_fake_report(to_codepage(L"h1\r\nh2\r\nh3\r\nh4\r\n" + paragraphs(long_lines()), 866));
  Shell s;
  if (!s.form()) return;
  run_check(s);
  const TextArea before = text_area(s);
  const std::wstring pasted = L"Вставленный текст";
  ok(set_clipboard_text(pasted), "the text not put on the clipboard");
  DWORD_PTR r = 0;
  ok(SendMessageTimeoutW(s.control(btPaste), BM_CLICK, 0, 0, 0, 120000, &r), "the paste did not end");
  ok(text_of(s.control(reText)) == pasted, "reText holds \"%s\" after the paste",
     u8(text_of(s.control(reText)).substr(0, 40)).c_str());
  check_text_area(s, before);
}

}  // namespace

int main() {
  set_time_limit(360);
  set_fake_exit(0);
  test_short_text_area();
  test_long_text();
  test_long_report();
  test_paste_over_long_report();
  set_fake_report("");
  return finish();
}
