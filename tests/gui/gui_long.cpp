// Long texts through the check command: a megabyte of text goes to the
// checker whole, and a megabyte of report arrives in reText whole, so no
// default limit of the rich edit control may cut either.
#include <memory>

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

// The report goes into the control a few lines at a time: whatever its
// lines, it must arrive whole and unchanged, with none lost or doubled where
// one piece meets the next.
std::vector<std::wstring> uneven_lines() {
  std::vector<std::wstring> lines;
  for (int i = 0; i < 300; ++i) {
    lines.push_back(i % 7 == 0 ? L"" : L"Стр. " + std::to_wstring(i));
    if (i % 50 == 3) lines.push_back(std::wstring(5000 + i, L'ю'));  // longer than a piece
  }
  return lines;
}

void test_long_report() {
  const struct {
    const char* name;
    std::vector<std::wstring> lines;
  } cases[] = {{"10,000 lines", long_lines()}, {"short, empty and very long lines", uneven_lines()}};
  for (const auto& c : cases) {
    const std::wstring body = paragraphs(c.lines);
    set_fake_report(to_codepage(L"h1\r\nh2\r\nh3\r\nh4\r\n" + body, 866));
    Shell s;
    if (!s.form()) return;
    run_check(s);
    std::wstring shown = text_of(s.control(reText));
    ok(shown == body, "%s: reText holds %u characters of a %u-character report", c.name,
       (unsigned)shown.size(), (unsigned)body.size());
    ok(text_of(s.form()) == L"Готово.", "%s: title %s", c.name, u8(text_of(s.form())).c_str());
  }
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

// ---- the scroll bars after a check ---------------------------------------------
// The control as the screen shows it once it has stopped changing.
std::unique_ptr<ScreenCopy> settled_copy(HWND w) {
  auto last = std::make_unique<ScreenCopy>(w);
  for (int i = 0; i < 40; ++i) {
    Sleep(50);
    DWORD_PTR r;
    SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &r);
    auto now = std::make_unique<ScreenCopy>(w);
    if (now->differences(*last) == 0) return now;
    last = std::move(now);
  }
  return last;
}

// Pixels of the control, frame and scroll bars included, that a full repaint
// changes: what was left on the screen from before.
int stale_pixels(HWND w) {
  auto shown = settled_copy(w);
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  auto repainted = settled_copy(w);
  return shown->differences(*repainted);
}

std::vector<std::wstring> numbered(int count, size_t width, const wchar_t* word) {
  std::vector<std::wstring> lines;
  for (int i = 1; i <= count; ++i) {
    std::wstring line = L"Стр. " + std::to_wstring(i) + L":";
    while (line.size() < width) line += L" " + std::wstring(word);
    lines.push_back(line);
  }
  return lines;
}

struct ScrollCase {
  const char* name;
  int text_lines;    // 0: the text that the window starts with
  int report_lines;  // each 150 characters long, or 3 short ones
  bool scrolls;      // the report is higher and wider than the control
};

// Painting is suspended while the report goes in; when it resumes, the
// scroll bars follow the report, and the screen shows the control as a full
// repaint draws it. 1500 lines of text are enough for the control to be
// made anew when it is emptied.
const ScrollCase kScrollCases[] = {
    {"a text higher than the window, a long report", 100, 60, true},
    {"a text that remakes the control, a long report", 1500, 60, true},
    {"the hint, a long report", 0, 60, true},
    {"a text higher than the window, a short report", 100, 3, false},
};

void test_scroll_bars(const ScrollCase& c) {
  const std::vector<std::wstring> body =
      c.report_lines > 3 ? numbered(c.report_lines, 150, L"повтор") : numbered(c.report_lines, 10, L"да");
  set_fake_report(to_codepage(L"h1\r\nh2\r\nh3\r\nh4\r\n" + paragraphs(body), 866));
  Shell s;
  if (!s.form()) return;
  HWND re = s.control(reText);
  if (c.text_lines) {
    ok(set_text(re, paragraphs(numbered(c.text_lines, 20, L"текст"))), "%s: text not set", c.name);
    ok(wait_until([&] { return (style_of(re) & WS_VSCROLL) != 0; }, 2000),
       "%s: no vertical scroll bar for the text before the check", c.name);
  }
  run_check(s);
  re = s.control(reText);  // it may have been made anew
  ok(text_of(s.form()) == L"Готово.", "%s: title %s", c.name, u8(text_of(s.form())).c_str());
  ok(text_of(re) == paragraphs(body), "%s: reText does not hold the report", c.name);
  const LONG style = style_of(re);
  ok(!(style & WS_VSCROLL) == !c.scrolls, "%s: vertical scroll bar %s", c.name,
     style & WS_VSCROLL ? "shown" : "missing");
  ok(!(style & WS_HSCROLL) == !c.scrolls, "%s: horizontal scroll bar %s", c.name,
     style & WS_HSCROLL ? "shown" : "missing");
  const int stale = stale_pixels(re);
  ok(stale == 0, "%s: %d pixels of reText change when it is repainted in full", c.name, stale);
}

// ---- a report too large to hold ---------------------------------------------------
// A report of 1.5 GB cannot be held by a 32-bit program: the check stops
// with a message box in the style of the check command's own, the text
// stays in reText, and the program goes on.
void test_report_too_large() {
  set_fake_report(report_fixture(L"report-full.txt"));
  SetEnvironmentVariableW(L"KORVAX_FAKE_REPORT_SIZE", L"1500000000");
  Shell s;
  SetEnvironmentVariableW(L"KORVAX_FAKE_REPORT_SIZE", nullptr);
  if (!s.form()) return;
  const std::wstring text = L"Мой текст\r\nвторая строка\r\n";
  ok(set_text(s.control(reText), text), "reText not set");
  run_check(s, 200000);
  MessageBoxSeen box = take_message_box(s, 120000);
  ok(box.box != nullptr, "huge report: no message box; program %s", s.running() ? "runs" : "ended");
  ok(box.text == L"Не хватило памяти: команда прервана.", "huge report: message \"%s\"", u8(box.text).c_str());
  ok(box.title == L"KorvaxGUI" && box.owner == s.app(), "huge report: box titled \"%s\", owned by the "
     "application window %d", u8(box.title).c_str(), box.owner == s.app());
  ok(box.buttons == 1 && !box.icon, "huge report: %d buttons, icon %d", box.buttons, box.icon);
  ok(s.running(), "huge report: the program ended");
  ok(text_of(s.control(reText)) == text, "huge report: reText now holds \"%s\"",
     u8(text_of(s.control(reText)).substr(0, 200)).c_str());
  // Still at work: a second check, by Enter in an edit box this time (the
  // message loop runs it, not a window procedure), ends the same way, and
  // the program then ends normally.
  ok(focus_control(s, s.control(edContext)), "huge report: edContext not focused");
  press(VK_RETURN);
  box = take_message_box(s, 120000);
  ok(box.text == L"Не хватило памяти: команда прервана.", "huge report, again: message \"%s\"",
     u8(box.text).c_str());
  ok(text_of(s.control(reText)) == text, "huge report, again: reText changed");
  ok(s.close() == 0, "after the huge report: exit code");
}

}  // namespace

int main() {
  set_time_limit(360);
  set_fake_exit(0);
  test_short_text_area();
  test_long_text();
  test_long_report();
  for (const ScrollCase& c : kScrollCases) test_scroll_bars(c);
  test_report_too_large();
  test_paste_over_long_report();
  set_fake_report("");
  return finish();
}
