// The main window's keyboard behaviour, typed with real key input: the focus
// at start and on reactivation, Tab and Shift+Tab through the tab order, the
// arrow keys, Enter as the default button, Esc as the cancel button.
#include "harness.h"

namespace {

const int kTabOrder[] = {btCheck, btExit, btAbout, btDefault, edContext, edPorog, edFreq, chVopr,
                         chNames, chDic, chShow, chRep, btPaste, btCopy, btClear, reText};
const int kTabStops = sizeof kTabOrder / sizeof kTabOrder[0];

const char* name_of(const Shell& s, HWND w) {
  for (int id = 1; id <= reText; ++id)
    if (s.control(id) == w) return kControlNames[id];
  return w ? "(another window)" : "(none)";
}

void test_first_focus(const Shell& s) {
  ok(bring_to_front(s.form()), "MainForm not brought to the foreground");
  ok(focus_of(s) == s.control(btCheck), "focus at start on %s", name_of(s, focus_of(s)));
}

void test_tab_order(const Shell& s) {
  bring_to_front(s.form());
  for (int i = 1; i <= kTabStops; ++i) {
    press(VK_TAB);
    HWND want = s.control(kTabOrder[i % kTabStops]);
    ok(focus_of(s) == want, "Tab %d: focus on %s, expected %s", i, name_of(s, focus_of(s)),
       kControlNames[kTabOrder[i % kTabStops]]);
  }
  for (int i = kTabStops - 1; i >= 0; --i) {
    press(VK_TAB, {VK_SHIFT});
    ok(focus_of(s) == s.control(kTabOrder[i]), "Shift+Tab to place %d: focus on %s, expected %s", i,
       name_of(s, focus_of(s)), kControlNames[kTabOrder[i]]);
  }
}

// Tab moves the focus and never arrives as a typed character.
void test_tab_types_nothing(const Shell& s) {
  for (int id : {reText, edContext}) {
    HWND c = s.control(id);
    std::wstring before = text_of(c);
    ok(focus_control(s, c), "%s not focused by Tab", kControlNames[id]);
    press(VK_TAB);
    ok(focus_of(s) != c, "Tab left the focus in %s", kControlNames[id]);
    ok(text_of(c) == before, "Tab changed %s to \"%s\"", kControlNames[id], u8(text_of(c)).c_str());
  }
}

struct ArrowCase {
  int from;
  WORD vk;
  std::initializer_list<WORD> mods;
  int to;
};

void test_arrows(const Shell& s) {
  const ArrowCase cases[] = {
      {btCheck, VK_RIGHT, {}, btExit},     {btExit, VK_LEFT, {}, btCheck},
      {edContext, VK_DOWN, {}, edPorog},   {edPorog, VK_UP, {}, edContext},
      {edFreq, VK_UP, {}, edPorog},        {chVopr, VK_DOWN, {}, chNames},
      {chNames, VK_UP, {}, chVopr},        {chRep, VK_UP, {}, chShow},
      // The caret keys stay in the edit boxes and in reText.
      {edContext, VK_LEFT, {}, edContext}, {edPorog, VK_RIGHT, {}, edPorog},
      {reText, VK_UP, {}, reText},         {reText, VK_DOWN, {}, reText},
      {reText, VK_LEFT, {}, reText},       {reText, VK_NEXT, {}, reText},
      // With Ctrl held neither Tab nor the arrows move the focus.
      {chVopr, VK_DOWN, {VK_CONTROL}, chVopr}, {edContext, VK_TAB, {VK_CONTROL}, edContext},
      {btCheck, VK_RIGHT, {VK_CONTROL}, btCheck},
  };
  for (const ArrowCase& c : cases) {
    if (!focus_control(s, s.control(c.from))) {
      ok(false, "%s not focused by Tab", kControlNames[c.from]);
      continue;
    }
    press(c.vk, c.mods);
    ok(focus_of(s) == s.control(c.to), "key %02x with %d modifiers from %s: focus on %s, expected %s",
       c.vk, (int)c.mods.size(), kControlNames[c.from], name_of(s, focus_of(s)), kControlNames[c.to]);
  }
}

DWORD caret_of(HWND edit) {
  DWORD_PTR sel = 0;
  SendMessageTimeoutW(edit, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &sel);
  return LOWORD(sel);
}

void test_caret_keys(const Shell& s) {
  HWND ed = s.control(edPorog);
  ok(focus_control(s, ed), "edPorog not focused");
  DWORD_PTR r;
  SendMessageTimeoutW(ed, EM_SETSEL, 1, 1, SMTO_ABORTIFHUNG, 5000, &r);
  press(VK_RIGHT);
  ok(caret_of(ed) == 2, "Right: caret at %lu, expected 2", caret_of(ed));
  press(VK_LEFT);
  press(VK_LEFT);
  ok(caret_of(ed) == 0, "Left twice: caret at %lu, expected 0", caret_of(ed));
  ok(text_of(ed) == L"600", "edPorog changed to \"%s\"", u8(text_of(ed)).c_str());
}

// The window gives the focus back to the control that last had it.
void test_focus_kept_over_deactivation(const Shell& s, HWND other) {
  ok(focus_control(s, s.control(edFreq)), "edFreq not focused");
  bring_to_front(other);
  ok(GetForegroundWindow() == other, "the test's window did not come to the foreground");
  bring_to_front(s.form());
  ok(focus_of(s) == s.control(edFreq), "focus after reactivation on %s", name_of(s, focus_of(s)));
}

// Whether Enter with the focus on a control started a check: the stand-in
// checker leaves its command line behind.
struct EnterCase {
  int id;
  bool runs_check;
};

void test_enter(const Shell& s) {
  const EnterCase cases[] = {
      {btCheck, true}, {edContext, true}, {edPorog, true}, {edFreq, true},
      {btPaste, false}, {btExit, false}, {btDefault, false}, {chVopr, false}, {chRep, false},
  };
  const std::wstring clip = L"ИЗ БУФЕРА";
  ok(set_clipboard_text(clip), "clipboard not set");
  for (const EnterCase& c : cases) {
    const char* name = kControlNames[c.id];
    HWND ctl = s.control(c.id);
    const std::wstring mark = L"текст " + from_u8(name);
    DeleteFileW(s.path(L"fake-cmdline.txt").c_str());
    ok(set_text(s.control(reText), mark), "reText not set");
    bool was_checked = is_checked(ctl);
    if (!focus_control(s, ctl)) {
      ok(false, "%s not focused by Tab", name);
      continue;
    }
    press(VK_RETURN);
    // A check blocks the shell's thread; text_of answers only when it is over.
    std::wstring text = text_of(s.control(reText));
    bool ran = file_exists(s.path(L"fake-cmdline.txt"));
    ok(ran == c.runs_check, "Enter on %s: %s", name, ran ? "ran a check" : "ran no check");
    ok(s.running(), "Enter on %s ended the program", name);
    if (c.runs_check) continue;
    ok(text == mark, "Enter on %s changed reText to \"%s\"", name, u8(text).c_str());
    ok(is_checked(ctl) == was_checked, "Enter on %s toggled it", name);
    ok(focus_of(s) == ctl, "Enter on %s moved the focus to %s", name, name_of(s, focus_of(s)));
  }
}

void test_enter_in_text(const Shell& s) {
  HWND re = s.control(reText);
  DeleteFileW(s.path(L"fake-cmdline.txt").c_str());
  ok(set_text(re, L"абв"), "reText not set");
  ok(focus_control(s, re), "reText not focused");
  DWORD_PTR r;
  SendMessageTimeoutW(re, EM_SETSEL, 1, 1, SMTO_ABORTIFHUNG, 5000, &r);
  press(VK_RETURN);
  std::wstring text = text_of(re);
  ok(text == L"а\r\nбв", "Enter in reText gave \"%s\"", u8(text).c_str());
  ok(!file_exists(s.path(L"fake-cmdline.txt")), "Enter in reText ran a check");
}

// The underlined letters are no shortcuts: Alt with the letter of a button
// or check box clicks nothing, wherever the focus is. The X keyboard of the
// test display is a US one, so the Cyrillic letter is handed to the window's
// own loop as the WM_SYSCHAR that Alt and the key would make.
void test_no_alt_letters(const Shell& s) {
  struct { int focus; wchar_t letter; int target; } cases[] = {
      {edContext, L'п', btCheck}, {edContext, L'П', btCheck}, {reText, L'п', btCheck},
      {edPorog, L'ы', btExit},    {edFreq, L'з', chVopr},     {btPaste, L'к', chShow},
  };
  for (auto& c : cases) {
    DeleteFileW(s.path(L"fake-cmdline.txt").c_str());
    HWND focus = s.control(c.focus), target = s.control(c.target);
    bool was_checked = is_checked(target);
    if (!focus_control(s, focus)) {
      ok(false, "%s not focused by Tab", kControlNames[c.focus]);
      continue;
    }
    PostMessageW(focus, WM_SYSCHAR, c.letter, 0x20000001);  // bit 29: Alt is down
    Sleep(100);
    text_of(s.form());  // after a check, if one started
    const char* what = kControlNames[c.target];
    ok(s.running(), "Alt+%s ended the program", u8(std::wstring(1, c.letter)).c_str());
    if (!s.running()) return;
    ok(!file_exists(s.path(L"fake-cmdline.txt")), "Alt+%s in %s ran a check", u8(std::wstring(1, c.letter)).c_str(),
       kControlNames[c.focus]);
    ok(is_checked(target) == was_checked, "Alt+%s toggled %s", u8(std::wstring(1, c.letter)).c_str(), what);
    ok(focus_of(s) == focus, "Alt+%s moved the focus from %s to %s", u8(std::wstring(1, c.letter)).c_str(),
       kControlNames[c.focus], name_of(s, focus_of(s)));
  }
}

HWND make_other_window() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KorvaxTestOther";
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, wc.lpszClassName, L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 10, 200, 100,
                           nullptr, nullptr, wc.hInstance, nullptr);
  flush_events();
  return w;
}

}  // namespace

int main() {
  set_time_limit(300);
  set_fake_report("header 1\r\nheader 2\r\nheader 3\r\nheader 4\r\nsummary\r\n");
  HWND other = make_other_window();
  {
    Shell s;
    if (!s.form()) return finish();
    test_first_focus(s);
    test_tab_order(s);
    test_tab_types_nothing(s);
    test_arrows(s);
    test_caret_keys(s);
    test_focus_kept_over_deactivation(s, other);
    test_enter_in_text(s);
    test_enter(s);
    test_no_alt_letters(s);

    // Esc from reText ends the program, with exit code 0.
    ok(focus_control(s, s.control(reText)), "reText not focused");
    press(VK_ESCAPE);
    DWORD code = s.wait_exit(10000);
    ok(code == 0, "after Esc in reText: exit code %lu (259: still running)", code);
  }
  {
    // At start the focus is on btCheck: Enter at once checks the hint text.
    Shell s;
    if (!s.form()) return finish();
    bring_to_front(s.form());
    press(VK_RETURN);
    text_of(s.form());
    std::string input;
    ok(read_file(s.path(L"fake-input.bin"), input), "Enter at start ran no check");
    ok(input.find(to_codepage(L"(вставьте текст", 866)) == 0, "checked \"%s\"",
       u8(from_codepage(input, 866)).c_str());
  }
  DestroyWindow(other);
  set_fake_report("");
  return finish();
}
