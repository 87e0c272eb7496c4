// The main window as built: the application window, MainForm's title, size
// and place, each control against its row of the control table, the initial
// text, and the layout as the window is resized, down to its minimum size.
#include "harness.h"

#include <richedit.h>

namespace {

enum Kind { Panel, Label, Push, DefPush, Check, EditBox, Rich };

struct Row {
  int id;
  Kind kind;
  int parent;  // 0: MainForm
  const wchar_t* caption;
  int x, y, w, h;  // w, h 0: fitted to the caption; panels and reText are laid out
  bool tab_stop;
};

// The window's controls, in the order in which they are made.
const Row kTable[] = {
    {pnBottom, Panel, 0, L"", 0, 0, 0, 164, false},
    {lbContext, Label, pnBottom, L"&Длина контекста", 16, 40, 0, 0, false},
    {lbFreq, Label, pnBottom, L"Частотность &слов", 16, 120, 0, 0, false},
    {lbPorog, Label, pnBottom, L"Порог &чувствительности", 16, 80, 0, 0, false},
    {btCheck, DefPush, pnBottom, L"&Проверить", 16, 8, 90, 25, true},
    {btExit, Push, pnBottom, L"В&ыход", 112, 8, 90, 25, true},
    {btAbout, Push, pnBottom, L"&О программе", 216, 8, 90, 25, true},
    {btDefault, Push, pnBottom, L"По &умолчанию", 320, 8, 90, 25, true},
    {edContext, EditBox, pnBottom, L"9", 16, 56, 41, 19, true},
    {edPorog, EditBox, pnBottom, L"600", 16, 96, 41, 19, true},
    {edFreq, EditBox, pnBottom, L"50", 16, 136, 41, 19, true},
    {chVopr, Check, pnBottom, L"&Задавать вопросы", 208, 56, 0, 0, true},
    {chNames, Check, pnBottom, L"Учитывать &имена", 208, 76, 0, 0, true},
    {chDic, Check, pnBottom, L"Словарь в о&тчёт", 208, 96, 0, 0, true},
    {chShow, Check, pnBottom, L"По&казывать Korvax", 208, 116, 0, 0, true},
    {chRep, Check, pnBottom, L"Подро&бный отчёт", 208, 136, 0, 0, true},
    {pnTop, Panel, 0, L"", 0, 0, 0, 39, false},
    {btPaste, Push, pnTop, L"&Вставить", 16, 8, 90, 25, true},
    {btCopy, Push, pnTop, L"&Копировать", 112, 8, 90, 25, true},
    {btClear, Push, pnTop, L"О&чистить", 208, 8, 90, 25, true},
    {reText, Rich, 0, L"(вставьте текст из буфера обмена)\r\n", 0, 0, 0, 0, true},
};

const wchar_t kHint[] = L"(вставьте текст из буфера обмена)\r\n";

bool class_fits(Kind k, const std::wstring& cls) {
  switch (k) {
    case Panel: return cls == L"KitPanel";
    case Label: return _wcsicmp(cls.c_str(), L"Static") == 0;
    case Push: case DefPush: case Check: return _wcsicmp(cls.c_str(), L"Button") == 0;
    case EditBox: return _wcsicmp(cls.c_str(), L"Edit") == 0;
    case Rich: return _wcsnicmp(cls.c_str(), L"RichEdit", 8) == 0;
  }
  return false;
}

std::string rect_str(const RECT& r) {
  char b[64];
  snprintf(b, sizeof b, "(%ld,%ld %ldx%ld)", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return b;
}

// The width of the box that a check box draws before its caption.
int check_mark_width() { return GetSystemMetrics(SM_CXMENUCHECK); }

void test_application_window(const Shell& s) {
  ok(text_of(s.app()) == L"KorvaxGUI", "application window caption %s", u8(text_of(s.app())).c_str());
  ok(GetWindow(s.form(), GW_OWNER) == s.app(), "MainForm is not owned by the application window");
  RECT r = window_rect(s.app());
  ok(!IsWindowVisible(s.app()) || r.right - r.left <= 1 || r.bottom - r.top <= 1,
     "the application window has a visible area %s", rect_str(r).c_str());
  ok(!(GetWindowLongW(s.form(), GWL_EXSTYLE) & WS_EX_APPWINDOW),
     "MainForm asks for a task-bar entry of its own");
}

void test_form(const Shell& s) {
  ok(text_of(s.form()) == L"Korvax GUI", "title %s", u8(text_of(s.form())).c_str());
  LONG st = style_of(s.form());
  const LONG want = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
  ok((st & want) == want && !(st & WS_CHILD), "MainForm style %08lx", st);
  ok(!IsIconic(s.form()) && !IsZoomed(s.form()), "MainForm not shown normally");

  SIZE sz = outer_size(s.form());
  ok(sz.cx == 550 && sz.cy == 412, "outer size %ldx%ld, expected 550x412", sz.cx, sz.cy);

  // Centred for the construction size (client 605 x 432), then resized with
  // its top-left corner kept.
  RECT built{0, 0, 605, 432};
  AdjustWindowRectEx(&built, st, FALSE, GetWindowLongW(s.form(), GWL_EXSTYLE));
  int left = (GetSystemMetrics(SM_CXSCREEN) - (built.right - built.left)) / 2;
  int top = (GetSystemMetrics(SM_CYSCREEN) - (built.bottom - built.top)) / 2;
  RECT r = window_rect(s.form());
  ok(r.left == left && r.top == top, "MainForm at %ld,%ld, expected %d,%d", r.left, r.top, left, top);
  ok(active_of(s) == s.form(), "MainForm is not the active window");
}

void test_control(const Shell& s, const Row& row) {
  const char* name = kControlNames[row.id];
  HWND c = s.control(row.id);
  ok(c != nullptr, "%s: no control with id %d", name, row.id);
  if (!c) return;
  HWND parent = row.parent ? s.control(row.parent) : s.form();
  ok(GetParent(c) == parent, "%s: wrong parent", name);
  std::wstring cls = class_of(c);
  ok(class_fits(row.kind, cls), "%s: class %s", name, u8(cls).c_str());
  ok(IsWindowVisible(c) && IsWindowEnabled(c), "%s: not visible and enabled", name);

  LONG st = style_of(c);
  ok(!!(st & WS_TABSTOP) == row.tab_stop, "%s: WS_TABSTOP %s", name, st & WS_TABSTOP ? "set" : "clear");
  switch (row.kind) {
    case Push: ok((st & BS_TYPEMASK) == BS_PUSHBUTTON, "%s: button style %lx", name, st & BS_TYPEMASK); break;
    case DefPush: ok((st & BS_TYPEMASK) == BS_DEFPUSHBUTTON, "%s: not drawn as default", name); break;
    case Check: {
      LONG t = st & BS_TYPEMASK;
      ok(t == BS_CHECKBOX || t == BS_AUTOCHECKBOX, "%s: not a two-state check box (%lx)", name, t);
      ok(!is_checked(c), "%s: checked at start", name);
      break;
    }
    case EditBox:
      ok(!(st & ES_MULTILINE) && (st & ES_AUTOHSCROLL), "%s: edit style %08lx", name, st);
      break;
    case Rich: {
      // Rich edit drops WS_VSCROLL and WS_HSCROLL while a bar is not needed.
      const LONG want = ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
      ok((st & want) == want && !(st & ES_READONLY), "%s: style %08lx", name, st);
      break;
    }
    default: break;
  }

  std::wstring text = text_of(c);
  ok(text == row.caption, "%s: caption \"%s\"", name, u8(text).c_str());

  if (row.kind == Panel || row.kind == Rich) return;  // laid out, see check_layout
  RECT r = rect_in_parent(c);
  int w = r.right - r.left, h = r.bottom - r.top;
  ok(r.left == row.x && r.top == row.y, "%s: at %ld,%ld, expected %d,%d", name, r.left, r.top, row.x, row.y);
  if (row.w) {
    ok(w == row.w && h == row.h, "%s: size %dx%d, expected %dx%d", name, w, h, row.w, row.h);
    return;
  }
  // Fitted to the caption: as wide as the caption in the controls' font (plus
  // the check mark for a check box) with at most a few pixels of padding.
  SIZE ext = caption_extent(row.caption);
  int need = ext.cx + (row.kind == Check ? check_mark_width() : 0);
  ok(w >= need && w <= need + 12, "%s: width %d for a caption of %ld pixels", name, w, ext.cx);
  ok(h >= ext.cy && h <= ext.cy + 10, "%s: height %d for a caption of %ld pixels", name, h, ext.cy);
}

void test_initial_text(const Shell& s) {
  HWND re = s.control(reText);
  DWORD_PTR lines = 0;
  SendMessageTimeoutW(re, EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &lines);
  ok(lines == 2, "reText has %u lines, expected the hint and an empty one", (unsigned)lines);
  ok(text_of(re) == kHint, "reText holds \"%s\"", u8(text_of(re)).c_str());
  // No limit may cut what the user pastes: the control takes at least a megabyte.
  DWORD_PTR limit = 0;
  SendMessageTimeoutW(re, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, 5000, &limit);
  ok(limit >= (1u << 20), "reText takes only %u characters", (unsigned)limit);
}

POINT pos_of_char(HWND w, int index) {
  DWORD_PTR r = 0;
  SendMessageTimeoutW(w, EM_POSFROMCHAR, index, 0, SMTO_ABORTIFHUNG, 5000, &r);
  return {(short)LOWORD(r), (short)HIWORD(r)};
}

TEXTMETRICW metrics_of(const wchar_t* face, int height, const wchar_t* sample, SIZE* extent) {
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  GetTextExtentPoint32W(dc, sample, (int)wcslen(sample), extent);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return tm;
}

// Fonts cannot be read from another process, so they are judged by what
// they do: how far the characters advance, and how much ink a caption leaves.
void test_fonts(const Shell& s) {
  bring_to_front(s.form());
  RedrawWindow(s.form(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  flush_events(300);
  for (const Row& row : kTable) {
    if (row.kind != Push && row.kind != DefPush) continue;
    const int inset = 5;  // inside the default frame and the focus rectangle
    int ink = ink_on_screen(s.control(row.id), inset);
    int normal = ink_of_caption(row.caption, FW_NORMAL, row.w, row.h, inset);
    int bold = ink_of_caption(row.caption, FW_BOLD, row.w, row.h, inset);
    bool looks_bold = abs(ink - bold) < abs(ink - normal);
    ok(looks_bold == (row.kind == DefPush), "%s: %d dark pixels; %d in the normal font, %d in bold",
       kControlNames[row.id], ink, normal, bold);
    // Cyrillic drawn with a face that lacks it shows as solid bars: far more ink.
    const int expected = row.kind == DefPush ? bold : normal;
    ok(abs(ink - expected) * 5 <= expected, "%s: %d dark pixels where its Cyrillic caption leaves %d",
       kControlNames[row.id], ink, expected);
  }
  for (int id : {edPorog, edFreq}) {
    std::wstring text = text_of(s.control(id));
    const int last = (int)text.size() - 1;
    SIZE head;
    metrics_of(L"MS Sans Serif", 8, text.substr(0, last).c_str(), &head);
    int advance = pos_of_char(s.control(id), last).x - pos_of_char(s.control(id), 0).x;
    ok(advance == head.cx, "%s: \"%s\" advances %d pixels, %ld in the 8-pixel font", kControlNames[id],
       u8(text.substr(0, last)).c_str(), advance, head.cx);
  }
  // reText shows its text in "Courier New" with a character cell of 16 pixels.
  SIZE one;
  TEXTMETRICW tm = metrics_of(L"Courier New", 16, L"(", &one);
  HWND re = s.control(reText);
  POINT first = pos_of_char(re, 0), second = pos_of_char(re, 1);
  DWORD_PTR line2 = 0;
  SendMessageTimeoutW(re, EM_LINEINDEX, 1, 0, SMTO_ABORTIFHUNG, 5000, &line2);
  POINT below = pos_of_char(re, (int)line2);
  ok(second.x - first.x == one.cx, "reText: \"(\" advances %ld pixels, %ld in Courier New of 16",
     second.x - first.x, one.cx);
  ok(below.y - first.y >= tm.tmHeight && below.y - first.y <= tm.tmHeight + tm.tmExternalLeading + 1,
     "reText: lines %ld pixels apart, Courier New of 16 is %ld high", below.y - first.y, tm.tmHeight);
}

std::string color_str(COLORREF c) {
  char b[32];
  snprintf(b, sizeof b, "(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
  return b;
}

// Text in the toolkit's own text colour, backgrounds in the system colours.
void test_colours(const Shell& s) {
  // (8,0,0) itself, or where a smoothed face stands in for a missing Cyrillic
  // bitmap face, its blends with the background: grey with a touch of red.
  // Black text would leave no such pixels.
  for (int id : {lbContext, lbPorog, chVopr, chRep, edPorog}) {
    ScreenCopy shot(s.control(id));
    int reddish = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const COLORREF c = shot.pixel(x, y);
        if (GetGValue(c) == GetBValue(c) && GetGValue(c) < 160 && GetRValue(c) > GetGValue(c)) ++reddish;
      }
    ok(reddish > 10, "%s: %d pixels in the text colour (8,0,0) or its blends", kControlNames[id], reddish);
  }
  const COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
  struct { int id, x, y; COLORREF want; const char* what; } spots[] = {
      {edContext, 30, 9, window, "the window colour"},     // right of its one digit
      {edFreq, 30, 9, window, "the window colour"},
      {reText, 300, 100, window, "the window colour"},     // below the hint
      {pnBottom, 150, 60, face, "the button-face colour"}, // between the edit boxes and check boxes
      {pnTop, 400, 20, face, "the button-face colour"},
  };
  for (auto& spot : spots) {
    ScreenCopy shot(s.control(spot.id));
    COLORREF c = shot.pixel(spot.x, spot.y);
    ok(c == spot.want, "%s at %d,%d: %s, expected %s %s", kControlNames[spot.id], spot.x, spot.y,
       color_str(c).c_str(), spot.what, color_str(spot.want).c_str());
  }
  ScreenCopy form(s.form());
  POINT gap{0, 0};  // the 2-pixel margin between the window's edge and pnTop
  ClientToScreen(s.form(), &gap);
  RECT wr = window_rect(s.form());
  COLORREF c = form.pixel(gap.x - wr.left + 1, gap.y - wr.top + 1);
  ok(c == face, "MainForm's margin: %s, expected the button-face colour %s", color_str(c).c_str(),
     color_str(face).c_str());
}

// Panels at the top and bottom with a 2-pixel margin, reText in between.
void check_layout(const Shell& s, const char* when) {
  RECT cl;
  GetClientRect(s.form(), &cl);
  int cw = cl.right, ch = cl.bottom;
  struct { int id; RECT want; } parts[] = {
      {pnTop, {2, 2, cw - 2, 2 + 39}},
      {pnBottom, {2, ch - 2 - 164, cw - 2, ch - 2}},
      {reText, {2, 2 + 39 + 2, cw - 2, ch - 2 - 164 - 2}},
  };
  for (auto& p : parts) {
    RECT r = rect_in_parent(s.control(p.id));
    ok(EqualRect(&r, &p.want), "%s, client %dx%d: %s at %s, expected %s", when, cw, ch,
       kControlNames[p.id], rect_str(r).c_str(), rect_str(p.want).c_str());
  }
  // Nothing on the panels is anchored to their right or bottom edges.
  RECT d = rect_in_parent(s.control(btDefault)), e = rect_in_parent(s.control(edFreq));
  ok(d.left == 320 && d.right == 410, "%s: btDefault at %s", when, rect_str(d).c_str());
  ok(e.left == 16 && e.top == 136, "%s: edFreq at %s", when, rect_str(e).c_str());
}

void test_resizing(const Shell& s) {
  check_layout(s, "at start");
  // Asked for outer size, expected outer size: the minimum is 424 x 318 and
  // there is no maximum.
  struct { int w, h, want_w, want_h; } cases[] = {
      {800, 600, 800, 600}, {424, 318, 424, 318}, {423, 317, 424, 318},
      {300, 200, 424, 318}, {1000, 250, 1000, 318}, {200, 700, 424, 700},
      {1000, 740, 1000, 740}, {550, 412, 550, 412},
  };
  for (auto& c : cases) {
    SetWindowPos(s.form(), nullptr, 0, 0, c.w, c.h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    flush_events();
    SIZE sz = outer_size(s.form());
    char when[64];
    snprintf(when, sizeof when, "resized to %dx%d", c.w, c.h);
    ok(sz.cx == c.want_w && sz.cy == c.want_h, "%s: outer size %ldx%ld, expected %dx%d", when, sz.cx,
       sz.cy, c.want_w, c.want_h);
    check_layout(s, when);
  }

  ShowWindow(s.form(), SW_MAXIMIZE);
  wait_until([&] { return IsZoomed(s.form()); }, 3000);
  ok(IsZoomed(s.form()), "MainForm not maximised");
  RECT cl;
  GetClientRect(s.form(), &cl);
  ok(cl.right >= GetSystemMetrics(SM_CXSCREEN) - 16, "maximised client only %ld wide", cl.right);
  check_layout(s, "maximised");
  ShowWindow(s.form(), SW_RESTORE);
  flush_events();
  SIZE sz = outer_size(s.form());
  ok(sz.cx == 550 && sz.cy == 412, "restored to %ldx%ld", sz.cx, sz.cy);
}

}  // namespace

int main() {
  set_time_limit(120);
  Shell s;
  if (!s.form()) return finish();
  test_application_window(s);
  test_form(s);
  for (const Row& row : kTable) test_control(s, row);
  test_initial_text(s);
  test_fonts(s);
  test_colours(s);
  test_resizing(s);
  DWORD code = s.close();
  ok(code == 0, "exit code %lu after a close request", code);
  return finish();
}
