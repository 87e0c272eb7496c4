// The About window: built hidden with its controls as laid out, shown modally
// by "&О программе" with MainForm refusing input meanwhile, closed every way a
// user can, found again where it was left; its links underlined under the
// real mouse pointer and handed to the shell, observed through stand-ins for
// the desktop's openers (tests/gui/openers, named in the test prefix).
#include <cmath>
#include <vector>
#include <algorithm>
#include "harness.h"

#include <cstring>
#include <cwctype>
#include <shellapi.h>

namespace {

enum AboutId {
  lbTitle = 1, lbChecker, lbCheckerAuthor, lbPurpose, lbCopyright, lbMailCaption, lbSiteCaption,
  lbSite, lbCheckerSite, lbMail, btOk
};

const wchar_t kSite[] = L"korvax-gui.example.org";
const wchar_t kCheckerSite[] = L"kx.korvax-gui.example.org";
const wchar_t kMail[] = L"korvax-gui@example.org";

struct Row {
  int id;
  const char* name;
  const wchar_t* text;  // nullptr: the program's own choice, checked for a sane line
  int x, y;
  bool link;
};

// In the order in which the window makes them; all are labels but btOk.
const Row kTable[] = {
    {lbTitle, "lbTitle", L"Графическая оболочка для программы \"Корвакс\"", 16, 16, false},
    {lbChecker, "lbChecker", L"Программа \"Корвакс\"", 16, 128, false},
    {lbCheckerAuthor, "lbCheckerAuthor", nullptr, 16, 144, false},
    {lbPurpose, "lbPurpose", L"Проверка текстов на отсутствие тавтологий и удобочитаемость", 16, 32, false},
    {lbCopyright, "lbCopyright", nullptr, 16, 56, false},
    {lbMailCaption, "lbMailCaption", L"Почта:", 16, 72, false},
    {lbSiteCaption, "lbSiteCaption", L"Сайт:", 16, 88, false},
    {lbSite, "lbSite", kSite, 56, 88, true},
    {lbCheckerSite, "lbCheckerSite", kCheckerSite, 16, 160, true},
    {lbMail, "lbMail", kMail, 56, 72, true},
    {btOk, "btOk", L"OK", 16, 208, false},
};

// The toolkit's default text colour of labels.
const COLORREF kDefaultText = RGB(8, 0, 0);

HWND about_of(const Shell& s) {
  for (HWND w : top_windows(s.pid(), L"KitForm"))
    if (w != s.form()) return w;
  return nullptr;
}

HWND item(HWND about, int id) { return GetDlgItem(about, id); }

// "&О программе" pressed; its handler runs the modal showing and returns
// only when the window is closed, so the click is posted.
bool show_about(const Shell& s, HWND about) {
  PostMessageW(s.control(btAbout), BM_CLICK, 0, 0);
  return wait_until([&] { return IsWindowVisible(about) && GetForegroundWindow() == about; }, 5000);
}

// The focus follows the activation a moment later.
bool focus_on_ok(const Shell& s, HWND about) {
  return wait_until([&] { return focus_of(s) == item(about, btOk); }, 1000);
}

bool main_form_usable(const Shell& s) { return IsWindowEnabled(s.form()) && active_of(s) == s.form(); }

// ---- real mouse -------------------------------------------------------------
POINT centre_of(HWND w) {
  RECT r = window_rect(w);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void mouse(DWORD flags, POINT at) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // Rounded up, so that the system's scaling back lands on the same pixel.
  in.mi.dx = (at.x * 65536 + w - 1) / w;
  in.mi.dy = (at.y * 65536 + h - 1) / h;
  in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ok(SendInput(1, &in, sizeof in) == 1, "SendInput of a mouse event failed");
  flush_events(30);
}

void move_to(POINT at) {
  mouse(0, at);
  POINT now{};
  GetCursorPos(&now);
  ok(now.x == at.x && now.y == at.y, "pointer at %ld,%ld, expected %ld,%ld", now.x, now.y, at.x, at.y);
}

void click_at(POINT at) {
  move_to(at);
  mouse(MOUSEEVENTF_LEFTDOWN, at);
  mouse(MOUSEEVENTF_LEFTUP, at);
}

// ---- pixels on the screen ------------------------------------------------------
// A colour between `bg` and `fg`: what a smoothed glyph edge in `fg` leaves.
// (Where the system lacks a Cyrillic bitmap face, the face that stands in for
// it is smoothed; bitmap faces draw only `fg` itself.)
bool is_blend(DWORD px, COLORREF fg, COLORREF bg) {
  const int c[3] = {int(px >> 16 & 0xFF), int(px >> 8 & 0xFF), int(px & 0xFF)};
  const int f[3] = {GetRValue(fg), GetGValue(fg), GetBValue(fg)};
  const int b[3] = {GetRValue(bg), GetGValue(bg), GetBValue(bg)};
  double t = -1;
  for (int k = 0; k < 3; ++k) {
    if (abs(f[k] - b[k]) < 24) {
      if (abs(c[k] - b[k]) > 12) return false;
      continue;
    }
    const double tk = double(c[k] - b[k]) / (f[k] - b[k]);
    if (tk < 0.05 || tk > 1.05) return false;
    if (t >= 0 && std::fabs(t - tk) > 0.2) return false;
    t = tk;
  }
  return t >= 0;
}

// The window's pixels as the display shows them, 0xRRGGBB each.
std::vector<DWORD> screen_pixels(HWND w) {
  RECT r = window_rect(w);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + width * height);
  for (DWORD& px : pixels) px &= 0xFFFFFF;
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return pixels;
}

DWORD bits_of(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Counts the label's pixels in the given colour, as the display shows them
// (fonts cannot be read from another process, the drawing can).
int pixels_of(HWND w, COLORREF colour) {
  const std::vector<DWORD> pixels = screen_pixels(w);
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), bits_of(colour)));
}

// Pixels of the label in `fg` or in a blend of it with the button face.
int ink_pixels_of(HWND w, COLORREF fg) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const std::vector<DWORD> pixels = screen_pixels(w);
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [&](DWORD px) {
    return px != bits_of(face) && is_blend(px, fg, face);
  }));
}

// A plain link draws its glyphs in the highlight colour; underlined, a line
// across its width is added, and nothing in it is drawn in another colour.
struct LinkLook {
  int ink = 0, other = 0;
};

LinkLook look_of(HWND w) {
  RECT r = window_rect(w);
  const int all = (r.right - r.left) * (r.bottom - r.top);
  LinkLook look;
  look.ink = ink_pixels_of(w, GetSysColor(COLOR_HIGHLIGHT));
  look.other = all - look.ink - pixels_of(w, GetSysColor(COLOR_BTNFACE));
  return look;
}

// ---- the tests ----------------------------------------------------------------
void test_window(const Shell& s, HWND about) {
  ok(about != nullptr, "no About window (a second KitForm) at start");
  if (!about) return;
  ok(!IsWindowVisible(about), "the About window is visible at start");
  ok(GetWindow(about, GW_OWNER) == s.app(), "the About window is not owned by the application window");
  ok(text_of(about) == L"О программе Korvax GUI", "caption %s", u8(text_of(about)).c_str());
  const LONG st = style_of(about);
  ok((st & (WS_CAPTION | WS_SYSMENU)) == (WS_CAPTION | WS_SYSMENU), "no title bar or system menu (%08lx)", st);
  ok(!(st & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD)),
     "style %08lx has a minimise or maximise box, a sizing border or is a child", st);
  RECT client{};
  GetClientRect(about, &client);
  ok(client.right == 362 && client.bottom == 244, "client %ldx%ld, expected 362x244", client.right, client.bottom);

  // Centred on the whole screen for its outer size.
  SIZE outer = outer_size(about);
  RECT r = window_rect(about);
  long left = (GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2;
  ok(r.left == left && r.top == top, "About window at %ld,%ld, expected %ld,%ld", r.left, r.top, left, top);

  // Smallest and largest size both the built one: a drag cannot change it.
  MINMAXINFO mmi{};
  DWORD_PTR res;
  SendMessageTimeoutW(about, WM_GETMINMAXINFO, 0, (LPARAM)&mmi, SMTO_ABORTIFHUNG, 5000, &res);
  ok(mmi.ptMinTrackSize.x == outer.cx && mmi.ptMinTrackSize.y == outer.cy && mmi.ptMaxTrackSize.x == outer.cx &&
         mmi.ptMaxTrackSize.y == outer.cy,
     "track sizes %ldx%ld to %ldx%ld, outer %ldx%ld", mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y,
     mmi.ptMaxTrackSize.x, mmi.ptMaxTrackSize.y, outer.cx, outer.cy);
}

void test_control(HWND about, const Row& row) {
  HWND c = item(about, row.id);
  ok(c && GetParent(c) == about, "%s: no control with id %d on the window", row.name, row.id);
  if (!c) return;
  const bool button = row.id == btOk;
  std::wstring cls = class_of(c);
  ok(_wcsicmp(cls.c_str(), button ? L"Button" : L"Static") == 0, "%s: class %s", row.name, u8(cls).c_str());

  std::wstring text = text_of(c);
  if (row.text) ok(text == row.text, "%s: text \"%s\"", row.name, u8(text).c_str());
  else ok(text.size() > 10 && text.find(L"Korvax") != std::wstring::npos, "%s: text \"%s\"", row.name, u8(text).c_str());

  RECT r = rect_in_parent(c);
  SIZE fit = button ? SIZE{75, 25} : caption_extent(text);
  ok(r.left == row.x && r.top == row.y && r.right - r.left == fit.cx && r.bottom - r.top == fit.cy,
     "%s: at %ld,%ld size %ldx%ld, expected %d,%d size %ldx%ld", row.name, r.left, r.top, r.right - r.left,
     r.bottom - r.top, row.x, row.y, fit.cx, fit.cy);

  const LONG st = style_of(c);
  if (button) {
    ok((st & BS_TYPEMASK) == BS_DEFPUSHBUTTON && (st & WS_TABSTOP), "btOk: style %08lx, expected a default tab stop", st);
  } else {
    ok((st & SS_TYPEMASK) == SS_LEFTNOWORDWRAP, "%s: not one left-aligned line (%08lx)", row.name, st);
    ok((st & SS_NOPREFIX) && (st & SS_NOTIFY), "%s: \"&\" taken as a mark or clicks not reported (%08lx)", row.name, st);
    ok(!(st & WS_TABSTOP), "%s: a tab stop", row.name);
  }
}

void test_controls(HWND about) {
  for (const Row& row : kTable) test_control(about, row);
  // Made in the order of the table: the children's order is that order.
  int expected = 1;
  for (HWND c = GetWindow(about, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++expected)
    ok(GetDlgCtrlID(c) == expected, "child %d of the window has id %d", expected, GetDlgCtrlID(c));
  ok(expected == btOk + 1, "%d controls, expected %d", expected - 1, btOk);
}

// While shown: MainForm disabled, the About window in front with the focus
// on btOk; a click or a key on MainForm changes nothing there and brings
// the About window forward again.
void test_input_refused(const Shell& s, HWND about) {
  ok(show_about(s, about), "the About window was not shown in front");
  ok(!IsWindowEnabled(s.form()), "MainForm is enabled while the About window is shown");
  ok(focus_on_ok(s, about), "focus not on btOk");

  HWND check = s.control(btCheck), exit = s.control(btExit);
  RECT ab = window_rect(about), ck = window_rect(check);
  ok(ck.right < ab.left || ck.bottom < ab.top, "btCheck lies under the About window");
  SetForegroundWindow(s.form());
  flush_events(100);
  ok(GetForegroundWindow() != about, "the About window stays in front when MainForm is brought forward");
  click_at(centre_of(check));
  ok(wait_until([&] { return GetForegroundWindow() == about; }, 5000),
     "a click on the disabled MainForm did not bring the About window forward");
  ok(focus_on_ok(s, about), "focus left btOk after the click on MainForm");
  ok(text_of(s.form()) == L"Korvax GUI", "the click ran a check: title %s", u8(text_of(s.form())).c_str());

  // Keys at MainForm, typed and posted: Enter would run a check, Tab move its
  // focus.
  SetForegroundWindow(s.form());
  flush_events(100);
  const HWND focusBefore = focus_of(s);
  press(VK_TAB);
  press(VK_RETURN);
  ok(focus_of(s) == focusBefore, "Tab typed at the disabled MainForm moved its focus");
  PostMessageW(exit, WM_KEYDOWN, VK_TAB, 0);
  PostMessageW(check, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(check, WM_KEYUP, VK_RETURN, 0);
  flush_events(300);
  ok(IsWindowVisible(about) && text_of(s.form()) == L"Korvax GUI" && s.running(),
     "keys at the disabled MainForm were acted on: title %s", u8(text_of(s.form())).c_str());
}

struct CloseWay {
  const char* name;
  void (*close)(HWND about);
};

const CloseWay kCloseWays[] = {
    {"a click on btOk", [](HWND a) { click_at(centre_of(item(a, btOk))); }},
    {"Enter", [](HWND) { press(VK_RETURN); }},
    {"Esc", [](HWND) { press(VK_ESCAPE); }},
    {"Alt+F4", [](HWND) { press(VK_F4, {VK_MENU}); }},
    {"Close of the system menu", [](HWND a) { PostMessageW(a, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"the close box (WM_CLOSE)", [](HWND a) { PostMessageW(a, WM_CLOSE, 0, 0); }},
};

// Each way of closing ends the modal showing, and MainForm takes input
// again: Tab moves its focus.
void test_close_ways(const Shell& s, HWND about) {
  for (const CloseWay& way : kCloseWays) {
    if (!show_about(s, about)) {
      ok(false, "%s: the About window was not shown in front", way.name);
      continue;
    }
    bring_to_front(about);
    way.close(about);
    ok(wait_until([&] { return main_form_usable(s); }, 5000), "%s: MainForm not enabled and active again", way.name);
    ok(IsWindow(about) && GetForegroundWindow() != about, "%s: the About window was destroyed or stays in front",
       way.name);
    bring_to_front(s.form());
    HWND before = focus_of(s);
    press(VK_TAB);
    ok(focus_of(s) != before && focus_of(s) != nullptr, "%s: Tab did not move MainForm's focus", way.name);
  }
  ok(s.running(), "closing the About window ended the program");
}

// Moved while shown, closed, shown again: where it was left.
void test_place_kept(const Shell& s, HWND about) {
  ok(show_about(s, about), "the About window was not shown");
  const SIZE size = outer_size(about);
  SetWindowPos(about, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ok(wait_until([&] { return window_rect(about).left == 40; }, 2000), "the About window did not move");
  press(VK_ESCAPE);
  wait_until([&] { return main_form_usable(s); }, 5000);
  ok(show_about(s, about), "the About window was not shown again");
  RECT r = window_rect(about);
  ok(r.left == 40 && r.top == 30, "shown again at %ld,%ld, expected 40,30", r.left, r.top);
  ok(outer_size(about).cx == size.cx && outer_size(about).cy == size.cy, "its size changed");
  ok(focus_on_ok(s, about), "focus not on btOk when shown again");
  press(VK_ESCAPE);
  wait_until([&] { return main_form_usable(s); }, 5000);
}

// Entering a link underlines it; leaving it, or moving straight onto another,
// takes the underline off. The colour stays and plain labels never change.
void test_hover(const Shell& s, HWND about) {
  ok(show_about(s, about), "the About window was not shown");
  HWND title = item(about, lbTitle), site = item(about, lbSite), mail = item(about, lbMail);
  RECT ab = window_rect(about);
  POINT empty = {ab.right - 20, (ab.top + ab.bottom) / 2};  // right of every label
  move_to(empty);
  flush_events(300);
  const LinkLook plainSite = look_of(site), plainMail = look_of(mail);
  const int titleInk = pixels_of(title, kDefaultText);
  ok(plainSite.ink > 0 && plainSite.other == 0, "lbSite: %d pixels in the highlight colour, %d in others",
     plainSite.ink, plainSite.other);
  ok(titleInk > 0, "lbTitle: no pixels in the default text colour");

  const RECT sr = window_rect(site);
  const int underline = (sr.right - sr.left) / 2;  // at least this many pixels more
  auto underlined = [&](HWND w, const LinkLook& plain) {
    LinkLook now = look_of(w);
    return now.ink >= plain.ink + underline && now.other == 0;
  };
  auto plain = [&](HWND w, const LinkLook& p) {
    LinkLook now = look_of(w);
    return now.ink == p.ink && now.other == 0;
  };

  move_to(centre_of(site));
  ok(wait_until([&] { return underlined(site, plainSite); }, 5000), "lbSite not underlined under the pointer");
  ok(plain(mail, plainMail), "lbMail changed while the pointer is on lbSite");
  // From lbSite (88) straight up onto lbMail (72), in one move.
  move_to(centre_of(mail));
  ok(wait_until([&] { return underlined(mail, plainMail) && plain(site, plainSite); }, 5000),
     "moving from lbSite onto lbMail: lbMail %d (plain %d), lbSite %d (plain %d) highlight pixels",
     look_of(mail).ink, plainMail.ink, look_of(site).ink, plainSite.ink);
  move_to(empty);
  ok(wait_until([&] { return plain(mail, plainMail); }, 5000), "lbMail still underlined after the pointer left");
  ok(pixels_of(title, kDefaultText) == titleInk, "lbTitle changed during the hovering");
  press(VK_ESCAPE);
  wait_until([&] { return main_form_usable(s); }, 5000);
}

// ---- links --------------------------------------------------------------------
// The stand-ins record "<name> <argument>" lines into C:\korvax-opened.txt.
const wchar_t kOpened[] = L"C:\\korvax-opened.txt";

// Wine's winebrowser opens a link with the first program of its Browsers or
// Mailers setting that starts; by default it tries /usr/bin/open first,
// which on a desktop opens a real browser. The test session names the
// stand-ins alone, by absolute path, and the test makes sure of it.
struct OpenerSetting {
  const wchar_t* value;
  std::wstring stand_in;
};

const OpenerSetting kOpenerSettings[] = {
    {L"Browsers", from_u8(KORVAX_GUI_OPENERS) + L"/xdg-open"},
    {L"Mailers", from_u8(KORVAX_GUI_OPENERS) + L"/xdg-email"},
};

// The programs a setting names, in order; empty when it is not set.
std::vector<std::wstring> opener_programs(const wchar_t* value) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", 0, KEY_READ, &key)) return {};
  wchar_t buf[2048] = {};
  DWORD type = 0, size = sizeof buf - 2 * sizeof(wchar_t);
  const LSTATUS got = RegQueryValueExW(key, value, nullptr, &type, (BYTE*)buf, &size);
  RegCloseKey(key);
  if (got || (type != REG_SZ && type != REG_MULTI_SZ)) return {};
  // A plain string separates the programs by commas, a list by its zeros.
  if (type == REG_SZ)
    for (wchar_t* p = buf; *p; ++p)
      if (*p == L',') *p = 0;
  std::vector<std::wstring> programs;
  for (const wchar_t* p = buf; *p; p += wcslen(p) + 1) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(p, &argc);
    programs.push_back(argv && argc > 0 ? argv[0] : L"");
    LocalFree(argv);
  }
  return programs;
}

bool openers_are_stand_ins() {
  bool all = true;
  for (const OpenerSetting& o : kOpenerSettings) {
    const std::vector<std::wstring> programs = opener_programs(o.value);
    const bool only = programs.size() == 1 && programs[0] == o.stand_in;
    ok(only, "WineBrowser\\%s names %u programs, first \"%s\", expected only \"%s\" (run through ctest "
       "in the session of scripts/wine-session.sh)", u8(o.value).c_str(), (unsigned)programs.size(),
       programs.empty() ? "" : u8(programs[0]).c_str(), u8(o.stand_in).c_str());
    all = all && only;
  }
  return all;
}

// The command lines of the Unix processes of this Wine prefix (by their
// WINEPREFIX, which every program that Wine starts inherits) that hold
// `needle`, besides the stand-ins and Wine's own opener: a real browser or
// mail program, or a desktop opener on its way to one. Wine shows the Unix
// root as Z:, and /proc there; finding no process at all fails the check.
std::vector<std::string> outside_programs_with(const std::string& needle) {
  wchar_t prefix[1024] = {};
  ok(GetEnvironmentVariableW(L"WINEPREFIX", prefix, 1024) > 0, "no WINEPREFIX in the environment");
  const std::string ours = std::string("WINEPREFIX=") + u8(prefix) + '\0';
  std::vector<std::string> found;
  int processes = 0;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(L"Z:\\proc\\*", &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !iswdigit(fd.cFileName[0])) continue;
      std::string cmdline;
      if (!read_file(std::wstring(L"Z:\\proc\\") + fd.cFileName + L"\\cmdline", cmdline)) continue;
      ++processes;
      std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
      if (cmdline.find(needle) == std::string::npos) continue;
      std::string env;
      read_file(std::wstring(L"Z:\\proc\\") + fd.cFileName + L"\\environ", env);
      if (('\0' + env).find('\0' + ours) == std::string::npos) continue;
      if (cmdline.find(u8(from_u8(KORVAX_GUI_OPENERS))) != std::string::npos) continue;
      if (cmdline.find("winebrowser") != std::string::npos) continue;
      found.push_back(cmdline);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  ok(processes > 0, "no process list under Z:\\proc: cannot tell whether a real opener ran");
  return found;
}

void check_nothing_else_opened(const char* name) {
  const std::vector<std::string> others = outside_programs_with("example.org");
  ok(others.empty(), "%s: %u programs outside the test hold the link, first \"%s\"", name,
     (unsigned)others.size(), others.empty() ? "" : others[0].c_str());
}

// The lines recorded since the last call, waiting for at least one.
std::vector<std::wstring> opened_lines() {
  std::string bytes;
  wait_until([&] { return read_file(kOpened, bytes) && bytes.find('\n') != std::string::npos; }, 10000);
  flush_events(300);  // a second call, if any, arrives too
  read_file(kOpened, bytes);
  DeleteFileW(kOpened);
  std::vector<std::wstring> lines;
  for (size_t start = 0, nl; (nl = bytes.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(from_u8(bytes.substr(start, nl - start)));
  return lines;
}

struct LinkCase {
  int id;
  const char* name;
  std::wstring opened;  // the stand-in's record line
};

// Wine's opener canonicalises an http address, so a bare host arrives with
// the root path "/"; the mail target arrives as it was given.
const LinkCase kLinks[] = {
    {lbSite, "lbSite", std::wstring(L"xdg-open http://") + kSite + L"/"},
    {lbCheckerSite, "lbCheckerSite", std::wstring(L"xdg-open http://") + kCheckerSite + L"/"},
    {lbMail, "lbMail", std::wstring(L"xdg-email mailto:") + kMail + L"?Subject=KorvaxGUI"},
};

void test_links(const Shell& s, HWND about) {
  // Without the stand-ins a click would open a real browser.
  if (!openers_are_stand_ins()) return;
  ok(show_about(s, about), "the About window was not shown");
  DeleteFileW(kOpened);
  for (const LinkCase& link : kLinks) {
    click_at(centre_of(item(about, link.id)));
    std::vector<std::wstring> lines = opened_lines();
    ok(lines.size() == 1 && lines[0] == link.opened, "%s: %u targets opened, first \"%s\", expected \"%s\"",
       link.name, (unsigned)lines.size(), lines.empty() ? "" : u8(lines[0]).c_str(), u8(link.opened).c_str());
    check_nothing_else_opened(link.name);
  }
  ok(IsWindowVisible(about) && !IsWindowEnabled(s.form()), "a link click changed the modal showing");
  // The site link opens the label's current text, whatever it is now.
  HWND site = item(about, lbSite);
  ok(set_text(site, L"other.example.org/path"), "lbSite's text not set");
  click_at(centre_of(site));
  std::vector<std::wstring> lines = opened_lines();
  ok(lines.size() == 1 && lines[0] == L"xdg-open http://other.example.org/path",
     "lbSite with a new text: \"%s\"", lines.empty() ? "" : u8(lines[0]).c_str());
  check_nothing_else_opened("lbSite with a new text");
  press(VK_ESCAPE);
  wait_until([&] { return main_form_usable(s); }, 5000);
}

}  // namespace

int main() {
  set_time_limit(200);
  Shell s;
  if (!s.form()) return finish();
  HWND about = about_of(s);
  test_window(s, about);
  if (!about) return finish();
  test_controls(about);
  test_input_refused(s, about);
  bring_to_front(about);
  press(VK_ESCAPE);
  ok(wait_until([&] { return main_form_usable(s); }, 5000), "MainForm not usable after the first showing");
  test_close_ways(s, about);
  test_place_kept(s, about);
  test_hover(s, about);
  test_links(s, about);
  // Close on the task-bar entry while the About window is shown: the program
  // ends cleanly, though btAboutClick is still running on MainForm's button.
  ok(show_about(s, about), "the About window was not shown for the end");
  PostMessageW(s.app(), WM_CLOSE, 0, 0);
  DWORD code = s.wait_exit(10000);
  ok(code == 0, "closing the application during the modal showing: exit code %lu", code);
  return finish();
}
