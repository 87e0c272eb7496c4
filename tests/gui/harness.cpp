#include "harness.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
int g_passed = 0, g_failed = 0;
// Borrowed from the Shell, which sets it after the process starts and clears it before closing the
// handle.
HANDLE g_shell_process = nullptr;  // ended by the time limit
unsigned g_limit = 0;

DWORD WINAPI time_limit_thread(void*) {
  Sleep(g_limit * 1000);
  printf("time limit of %u s reached: %d passed, %d failed so far\n", g_limit, g_passed, g_failed);
  fflush(stdout);
  // The shell is a separate process and would outlive this one: ExitProcess unwinds no stack, so
  // the destructor of a live Shell would not run. Exit code 3 tells a timeout from the 0 and 1 of
  // finish.
  if (g_shell_process) TerminateProcess(g_shell_process, 1);
  ExitProcess(3);
}

// Keeps the key input synchronous with the shell: a sent message is answered
// only when its thread looks at its queue, which it does after the input that
// came before it.
void settle(HWND w) {
  // Takes about 80 ms when the window answers at once: three sleeps of 20 ms and 20 ms of
  // flushing. If it does not answer, each round gives up after about 2 s. The result is ignored,
  // so callers learn nothing about success here.
  for (int i = 0; i < 3; ++i) {
    Sleep(20);
    DWORD_PTR r;
    SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &r);
  }
  flush_events(20);
}

// Set by bring_to_front, and pointed back at the form by take_message_box. press tests it with
// IsWindow, because the keys themselves may have destroyed the window.
HWND g_input_target = nullptr;  // the window whose thread the last keys went to
}  // namespace

// A failure is counted and printed but does not stop the test, so the code after a check must cope
// with the condition being false.
void ok_(const char* file, int line, bool cond, const char* fmt, ...) {
  if (cond) {
    ++g_passed;
    return;
  }
  ++g_failed;
  const char* base = strrchr(file, '/');
  printf("%s:%d: Test failed: ", base ? base + 1 : file, line);
  va_list ap;
  va_start(ap, fmt);
  vprintf(fmt, ap);
  va_end(ap);
  printf("\n");
  // Flushed at once so that the line is not lost in the buffer if the program is ended abruptly
  // later.
  fflush(stdout);
}

int finish() {
  printf("%d passed, %d failed\n", g_passed, g_failed);
  fflush(stdout);
  // A run without a single check counts as a failure: 0 passed and 0 failed gives 1.
  return g_failed == 0 && g_passed > 0 ? 0 : 1;
}

void set_time_limit(unsigned seconds) {
  // A child process inherits this error mode, so a crash in the shell ends it instead of raising a
  // system dialog that waits for a click. For that, the call has to come before the Shell is
  // constructed.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  // Stored before the thread exists, since the thread reads it as soon as it runs. Closing the
  // handle below does not stop the thread.
  g_limit = seconds;
  CloseHandle(CreateThread(nullptr, 0, time_limit_thread, nullptr, 0, nullptr));
}

void flush_events(DWORD quiet_ms) {
  // The end is fixed on entry and messages do not push it back, so a steady stream of them cannot
  // keep this loop going.
  DWORD end = GetTickCount() + quiet_ms;
  for (;;) {
    DWORD now = GetTickCount();
    // The signed difference stays right when the tick count wraps: with end at 0x10 and now at
    // 0xFFFFFFF0 it is 32 ms, and once now has passed end it is negative.
    if ((int)(end - now) <= 0) break;
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT) == WAIT_TIMEOUT) break;
    MSG msg;
    // PeekMessageW also delivers messages sent by other threads, without returning them. The wait
    // above wakes for those too, so this loop is needed even when nothing was posted.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// ---- text ---------------------------------------------------------------
std::string to_codepage(const std::wstring& w, UINT cp) {
  // The conversion calls treat a length of zero as an error, so empty text is answered here.
  if (w.empty()) return {};
  // The first call only measures. With an explicit length no terminator is counted and embedded
  // nulls pass through: "Готово." needs 13 bytes in UTF-8, two for each of six letters and one for
  // the full stop.
  int n = WideCharToMultiByte(cp, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(cp, 0, w.data(), (int)w.size(), s.data(), n, nullptr, nullptr);
  return s;
}

std::wstring from_codepage(const std::string& s, UINT cp) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(cp, 0, s.data(), (int)s.size(), nullptr, 0);
  std::wstring w(n, L'\0');
  MultiByteToWideChar(cp, 0, s.data(), (int)s.size(), w.data(), n);
  return w;
}

std::string u8(const std::wstring& w) { return to_codepage(w, CP_UTF8); }
std::wstring from_u8(const std::string& s) { return from_codepage(s, CP_UTF8); }

// ---- files --------------------------------------------------------------
bool read_file(const std::wstring& path, std::string& bytes) {
  // Cleared before the open, so a missing file leaves an empty string. lines_of relies on this and
  // ignores the result.
  bytes.clear();
  // Binary mode keeps CR LF pairs and the byte 0x1A as they are; text mode would change the first
  // and may take the second for the end of the file.
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  fclose(f);
  return true;
}

bool write_file(const std::wstring& path, const std::string& bytes) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  bool good = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so that the file is closed even after a short write. Its
  // own result counts because buffered bytes may reach the disk only then.
  return fclose(f) == 0 && good;
}

bool file_exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring out_dir() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  std::wstring p(buf, n);
  return p.substr(0, p.find_last_of(L"\\/"));
}

std::wstring fixture_path(const wchar_t* name) {
  return from_u8(KORVAX_GUI_FIXTURES) + L"\\" + name;
}

// ---- the program under test -----------------------------------------------
const char* const kControlNames[22] = {
    "", "pnBottom", "lbContext", "lbFreq", "lbPorog", "btCheck", "btExit", "btAbout",
    "btDefault", "edContext", "edPorog", "edFreq", "chVopr", "chNames", "chDic",
    "chShow", "chRep", "pnTop", "btPaste", "btCopy", "btClear", "reText"};

std::wstring fresh_folder() {
  static int counter = 0;
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  // The process id separates test programs that run at the same time, the counter the folders of
  // one program: process 1234 gets korvax-gui-1234-1, then korvax-gui-1234-2. GetTempPathW already
  // ends its path with a backslash.
  std::wstring dir = std::wstring(tmp) + L"korvax-gui-" + std::to_wstring(GetCurrentProcessId()) +
                     L"-" + std::to_wstring(++counter);
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

void remove_tree(const std::wstring& dir) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring p = dir + L"\\" + name;
      // A read-only file cannot be deleted, so the attribute is cleared first. The directory test
      // below still works because it uses the attributes that the search returned earlier.
      SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) remove_tree(p);
      else DeleteFileW(p.c_str());
    } while (FindNextFileW(h, &fd));
    // The search handle is closed before the folder is removed, since an open handle can keep the
    // folder in place. RemoveDirectoryW takes only an empty folder, hence the contents go first.
    FindClose(h);
  }
  SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(dir.c_str());
}

namespace {

// Carries the arguments of top_windows through the single LPARAM of EnumWindows. Both pointers are
// borrowed and need to live only for that call.
struct FindArgs {
  DWORD pid;
  const wchar_t* cls;
  std::vector<HWND>* out;
};

BOOL CALLBACK collect_top(HWND w, LPARAM lp) {
  auto* a = reinterpret_cast<FindArgs*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == a->pid && class_of(w) == a->cls) a->out->push_back(w);
  return TRUE;
}
}  // namespace

std::vector<HWND> top_windows(DWORD pid, const wchar_t* cls) {
  std::vector<HWND> found;
  FindArgs a{pid, cls, &found};
  EnumWindows(collect_top, reinterpret_cast<LPARAM>(&a));
  return found;
}

HWND wait_window(DWORD pid, const wchar_t* cls, DWORD timeout_ms) {
  HWND found = nullptr;
  // Hidden windows of the class are passed over. If several are visible, the last one enumerated
  // is returned; on a timeout the result stays null.
  wait_until([&] {
    for (HWND w : top_windows(pid, cls))
      if (IsWindowVisible(w)) found = w;
    return found != nullptr;
  }, timeout_ms);
  return found;
}

Shell::Shell(const ShellOptions& o) {
  // A folder named by the caller is not removed by the destructor.
  keep_dir_ = !o.dir.empty();
  dir_ = keep_dir_ ? o.dir : fresh_folder();
  std::wstring out = out_dir();
  bool copied = CopyFileW((out + L"\\KorvaxGUI.exe").c_str(), path(L"KorvaxGUI.exe").c_str(), FALSE);
  ok(copied, "KorvaxGUI.exe not copied from %s (error %lu)", u8(out).c_str(), GetLastError());
  // checker_bytes wins over with_checker, even when that is false. With neither, nothing is
  // copied, and a kx.exe already in a folder given by the caller stays there.
  if (!o.checker_bytes.empty()) {
    ok(write_file(path(L"kx.exe"), o.checker_bytes), "kx.exe not written");
  } else if (o.with_checker) {
    std::wstring src = o.checker_source.empty() ? out + L"\\fakekx.exe" : o.checker_source;
    ok(CopyFileW(src.c_str(), path(L"kx.exe").c_str(), FALSE), "%s not copied", u8(src).c_str());
  }
  if (!copied) return;

  std::wstring exe = path(L"KorvaxGUI.exe");
  // The quotes keep a folder name with spaces in one argument. CreateProcessW may write to the
  // command line, so it is given the string's own mutable buffer.
  std::wstring cmd = L"\"" + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      (o.current_dir.empty() ? dir_ : o.current_dir).c_str(), &si, &pi_)) {
    ok(false, "KorvaxGUI.exe not started (error %lu)", GetLastError());
    return;
  }
  g_shell_process = pi_.hProcess;
  WaitForInputIdle(pi_.hProcess, 10000);
  // An idle process need not have shown its window yet, so the wait for input is followed by
  // polling for a visible form.
  form_ = wait_window(pi_.dwProcessId, L"KitForm", 15000);
  ok(form_ != nullptr, "MainForm (a visible KitForm) not shown");
  std::vector<HWND> apps = top_windows(pi_.dwProcessId, L"KitApplication");
  ok(apps.size() == 1, "%u KitApplication windows, expected 1", (unsigned)apps.size());
  if (!apps.empty()) app_ = apps[0];
  if (form_) thread_id_ = GetWindowThreadProcessId(form_, nullptr);
  settle(form_);
}

Shell::~Shell() {
  if (pi_.hProcess) {
    if (running()) {
      TerminateProcess(pi_.hProcess, 1);
      // TerminateProcess returns before the process is gone, and the file of a running program
      // cannot be deleted. Without this wait remove_tree could leave the folder behind.
      WaitForSingleObject(pi_.hProcess, 5000);
    }
    g_shell_process = nullptr;
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
  if (!keep_dir_) remove_tree(dir_);
}

bool Shell::running() const {
  // Asks the process handle, not the exit code, because a program may itself exit with 259, the
  // value of STILL_ACTIVE.
  return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

HWND Shell::control(int id) const {
  // The two panels and reText are children of the form; other controls sit one level deeper. The
  // split below depends on the order of ControlId: 18 to 20 (btPaste to btClear) are looked up on
  // pnTop, 2 to 16 on pnBottom.
  if (id == pnBottom || id == pnTop || id == reText) return GetDlgItem(form_, id);
  return GetDlgItem(GetDlgItem(form_, id >= btPaste ? pnTop : pnBottom), id);
}

DWORD Shell::wait_exit(DWORD timeout_ms) {
  if (!pi_.hProcess) return STILL_ACTIVE;
  DWORD start = GetTickCount();
  // Messages are handled between the short waits, so the shell cannot get stuck on something it
  // sends to a window of this thread while it is closing.
  while (WaitForSingleObject(pi_.hProcess, 10) == WAIT_TIMEOUT) {
    if (GetTickCount() - start > timeout_ms) return STILL_ACTIVE;
    flush_events(10);
  }
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(pi_.hProcess, &code);
  return code;
}

DWORD Shell::close(DWORD timeout_ms) {
  // Posted, not sent, so the call returns at once even if closing raises a dialog or ends the
  // thread.
  if (form_) PostMessageW(form_, WM_CLOSE, 0, 0);
  return wait_exit(timeout_ms);
}

// ---- windows of another process -----------------------------------------
std::wstring class_of(HWND w) {
  wchar_t buf[256];
  int n = GetClassNameW(w, buf, 256);
  return std::wstring(buf, n > 0 ? n : 0);
}

std::wstring text_of(HWND w) {
  DWORD_PTR len = 0;
  // The marker lets a test tell a shell that does not respond from a control whose text is empty.
  if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &len)) return L"(no answer)";
  std::wstring buf(len + 1, L'\0');
  DWORD_PTR got = 0;
  // The system carries the buffer of WM_GETTEXT across the process boundary. The answer excludes
  // the terminator, so the resize drops the extra character reserved above.
  SendMessageTimeoutW(w, WM_GETTEXT, len + 1, (LPARAM)buf.data(), SMTO_ABORTIFHUNG, 5000, &got);
  buf.resize(got);
  return buf;
}

std::wstring stored_text_of(HWND w) {
  wchar_t buf[1024];
  int n = InternalGetWindowText(w, buf, 1024);
  return std::wstring(buf, n > 0 ? n : 0);
}

bool set_text(HWND w, const std::wstring& text) {
  DWORD_PTR r = 0;
  return SendMessageTimeoutW(w, WM_SETTEXT, 0, (LPARAM)text.c_str(), SMTO_ABORTIFHUNG, 10000, &r) && r;
}

RECT window_rect(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

RECT rect_in_parent(HWND w) {
  RECT r = window_rect(w);
  HWND parent = GetParent(w);
  // GetParent returns the owner for a window that is not a child, hence the style test. The RECT
  // is mapped as two points, from screen to client coordinates.
  if (parent && (GetWindowLongW(w, GWL_STYLE) & WS_CHILD)) MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
  return r;
}

SIZE outer_size(HWND w) {
  RECT r = window_rect(w);
  return {r.right - r.left, r.bottom - r.top};
}

LONG style_of(HWND w) { return GetWindowLongW(w, GWL_STYLE); }

HWND focus_of(const Shell& s) {
  GUITHREADINFO gti{};
  gti.cbSize = sizeof gti;
  // GetFocus sees only the calling thread's own queue, so the shell's thread has to be asked this
  // way. Null means either no focus or a failed query.
  return GetGUIThreadInfo(s.thread(), &gti) ? gti.hwndFocus : nullptr;
}

HWND active_of(const Shell& s) {
  GUITHREADINFO gti{};
  gti.cbSize = sizeof gti;
  return GetGUIThreadInfo(s.thread(), &gti) ? gti.hwndActive : nullptr;
}

bool is_checked(HWND w) {
  // Zero equals BST_UNCHECKED, so a control that does not answer reads as not checked.
  DWORD_PTR r = 0;
  SendMessageTimeoutW(w, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &r);
  return r == BST_CHECKED;
}

void set_checked(HWND w, bool on) {
  DWORD_PTR r = 0;
  SendMessageTimeoutW(w, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0, SMTO_ABORTIFHUNG, 5000, &r);
}

// ---- real input -----------------------------------------------------------
bool bring_to_front(HWND w) {
  if (GetForegroundWindow() != w) SetForegroundWindow(w);
  settle(w);
  g_input_target = w;
  return GetForegroundWindow() == w;
}

namespace {
INPUT key_input(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = (WORD)MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  // Without the extended flag these keys look like their twins on the numeric keypad: VK_LEFT
  // would arrive as the keypad's 4 key, which Shift and Num Lock treat differently.
  switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
      in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  }
  if (up) in.ki.dwFlags |= KEYEVENTF_KEYUP;
  return in;
}
}  // namespace

void press(WORD vk, std::initializer_list<WORD> mods) {
  std::vector<INPUT> seq;
  for (WORD m : mods) seq.push_back(key_input(m, false));
  seq.push_back(key_input(vk, false));
  seq.push_back(key_input(vk, true));
  // Modifiers are released in reverse order after the key. press(VK_TAB, {VK_SHIFT}) gives Shift
  // down, Tab down, Tab up, Shift up. Sending all four in one SendInput call keeps other input
  // from falling between them.
  for (auto it = mods.end(); it != mods.begin();) seq.push_back(key_input(*--it, true));
  UINT sent = SendInput((UINT)seq.size(), seq.data(), sizeof(INPUT));
  ok(sent == seq.size(), "SendInput sent %u of %u events", sent, (unsigned)seq.size());
  if (g_input_target && IsWindow(g_input_target)) settle(g_input_target);
  else flush_events(100);
}

bool focus_control(const Shell& s, HWND c) {
  bring_to_front(s.form());
  // press settles before it returns, so the focus read in each round is up to date. A control that
  // already has the focus gets no Tab, and an unreachable one is given up after 20.
  for (int i = 0; i < 20 && focus_of(s) != c; ++i) press(VK_TAB);
  return focus_of(s) == c;
}

// ---- message boxes ----------------------------------------------------------
namespace {
BOOL CALLBACK read_box_child(HWND c, LPARAM lp) {
  auto* seen = reinterpret_cast<MessageBoxSeen*>(lp);
  if (!IsWindowVisible(c)) return TRUE;
  std::wstring cls = class_of(c);
  if (cls == L"Button") {
    ++seen->buttons;
  } else if (_wcsicmp(cls.c_str(), L"Static") == 0) {
    DWORD_PTR icon = 0;
    if ((style_of(c) & SS_TYPEMASK) == SS_ICON) {
      SendMessageTimeoutW(c, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon);
      seen->icon = seen->icon || icon != 0;
    }
    else {
      std::wstring t = text_of(c);
      // The longest text wins, so a short or empty label cannot replace the message.
      if (t.size() > seen->text.size()) seen->text = t;
    }
  }
  return TRUE;
}
}  // namespace

MessageBoxSeen take_message_box(const Shell& s, DWORD timeout_ms) {
  MessageBoxSeen seen;
  seen.box = wait_window(s.pid(), L"#32770", timeout_ms);
  // A timeout gives back a result whose box is null, with no failed check; the caller has to test
  // it.
  if (!seen.box) return seen;
  settle(seen.box);
  seen.title = text_of(seen.box);
  seen.owner = GetWindow(seen.box, GW_OWNER);
  // Recorded before bring_to_front below, which would change the answer.
  seen.foreground = GetForegroundWindow() == seen.box;
  EnumChildWindows(seen.box, read_box_child, reinterpret_cast<LPARAM>(&seen));
  bring_to_front(seen.box);
  press(VK_RETURN);
  bool gone = wait_until([&] { return !IsWindow(seen.box) || !IsWindowVisible(seen.box); }, 5000);
  ok(gone, "the message box did not close on Enter");
  // A box left open would keep the shell in its modal loop and spoil the steps that follow, so OK
  // is also posted directly.
  if (!gone) PostMessageW(seen.box, WM_COMMAND, IDOK, 0);
  g_input_target = s.form();
  return seen;
}

// ---- fonts ------------------------------------------------------------------
SIZE caption_extent(const std::wstring& caption, int weight) {
  HDC dc = GetDC(nullptr);
  // A positive height asks for an 8-pixel cell; a negative one would set the character height
  // without internal leading and select another size.
  HFONT font = CreateFontW(8, 0, 0, 0, weight, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif");
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT measures into r and draws nothing.
  DrawTextW(dc, caption.c_str(), (int)caption.size(), &r, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return {r.right - r.left, r.bottom - r.top};
}

// ---- title changes --------------------------------------------------------
namespace {
HHOOK g_title_hook = nullptr;
}

bool record_titles(const Shell& s) {
  HMODULE dll = LoadLibraryW((out_dir() + L"\\titlehook.dll").c_str());
  auto proc = dll ? (HOOKPROC)(void*)GetProcAddress(dll, "TitleHookProc") : nullptr;
  if (!proc) {
    printf("titlehook.dll not loaded (error %lu)\n", GetLastError());
    return false;
  }
  // There is one hook at a time: recording a second shell ends the recording of the first.
  if (g_title_hook) UnhookWindowsHookEx(g_title_hook);
  // Hooking a thread of another process needs the procedure in a DLL, which the system loads into
  // that process. That is why the address comes from titlehook.dll and not from this program.
  g_title_hook = SetWindowsHookExW(WH_CALLWNDPROC, proc, dll, s.thread());
  if (!g_title_hook) printf("title hook not set (error %lu)\n", GetLastError());
  return g_title_hook != nullptr;
}

namespace {
std::vector<std::string> lines_of(const std::wstring& path) {
  std::string bytes;
  read_file(path, bytes);
  std::vector<std::string> lines;
  size_t start = 0;
  // Only lines ended by a line feed are returned, so a last line still being written is left out:
  // "a\nb" gives just "a". fixture_lines keeps such a tail.
  for (size_t nl; (nl = bytes.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(bytes.substr(start, nl - start));
  return lines;
}
}  // namespace

std::vector<std::wstring> recorded_titles(const Shell& s) {
  std::vector<std::wstring> titles;
  for (const std::string& line : lines_of(s.path(L"fake-titles.txt"))) titles.push_back(from_u8(line));
  return titles;
}

std::vector<std::string> recorded_messages(const Shell& s) { return lines_of(s.path(L"fake-messages.txt")); }

// ---- the check command ----------------------------------------------------
void run_check(const Shell& s, DWORD timeout_ms) {
  PostMessageW(s.control(btCheck), BM_CLICK, 0, 0);
  // A sent message overtakes posted ones, so the shell gets a moment to start on the click before
  // WM_NULL goes out.
  Sleep(100);
  DWORD_PTR r;
  // No SMTO_ABORTIFHUNG here: a shell busy with a long check does not look at its queue, and the
  // system would take it for hung and end the wait early.
  ok(SendMessageTimeoutW(s.form(), WM_NULL, 0, 0, 0, timeout_ms, &r), "the check did not end in %lu ms",
     timeout_ms);
}

void check_painting(const char* name, const Shell& s) {
  const std::string loading = "title " + u8(L"Загрузка..."), done = "title " + u8(L"Готово.");
  bool loaded = false, finished = false;
  int inserts = 0;
  std::string last_hwnd;
  std::vector<std::pair<std::string, bool>> suspended;  // per rich edit window
  // A window not met before starts as not suspended. The reference points into the vector and
  // holds only until the next new window is added, so it is used at once.
  auto state = [&](const std::string& hwnd) -> bool& {
    for (auto& p : suspended)
      if (p.first == hwnd) return p.second;
    suspended.push_back({hwnd, false});
    return suspended.back().second;
  };
  for (const std::string& m : recorded_messages(s)) {
    char kind[16] = "", hwnd[32] = "";
    long value = 0;
    if (m == loading) loaded = true;
    if (m == done) {
      finished = true;
      ok(last_hwnd.empty() || !state(last_hwnd), "%s: still suspended when the check was done", name);
    }
    // Anything but a title has to read as kind, value and window. In the run title loading,
    // "redraw 0 A", "text 5 A", "redraw 1 A", title done, the insertion finds A suspended, and A
    // is painting again at the end, so all checks pass.
    if (m.rfind("title ", 0) == 0 || sscanf(m.c_str(), "%15s %ld %31s", kind, &value, hwnd) != 3) continue;
    if (strcmp(kind, "redraw") == 0) state(hwnd) = value == 0;
    if (strcmp(kind, "text") == 0 && value != 0 && loaded && !finished) {
      ++inserts;
      last_hwnd = hwnd;
      ok(state(hwnd), "%s: report text put into reText while it paints", name);
    }
  }
  // Guards against an empty success: if the hook recorded nothing, the checks in the loop would
  // never have run.
  ok(finished && inserts > 0, "%s: %d insertions of the report seen, done %d", name, inserts, finished);
}

std::wstring paragraphs(const std::vector<std::wstring>& lines) {
  std::wstring t;
  for (auto& l : lines) t += l + L"\r\n";
  return t;
}

// ---- the stand-in checker's instructions ----------------------------------
namespace {
std::wstring fake_report_path() {
  // Built once and then constant, so a shell that is already running finds a new report under the
  // name it inherited.
  static std::wstring path;
  if (path.empty()) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    path = std::wstring(tmp) + L"korvax-fake-report-" + std::to_wstring(GetCurrentProcessId()) + L".log";
  }
  return path;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // compare stops at the end of the string, so a lone backslash there is copied as it is. The
    // extra steps add to the loop's own: two characters are consumed for "\r", four for "\x1a".
    if (s.compare(i, 2, "\\r") == 0) { out += '\r'; ++i; }
    else if (s.compare(i, 4, "\\x1a") == 0) { out += '\x1a'; i += 3; }
    else out += s[i];
  }
  return out;
}
}  // namespace

void set_fake_report(const std::string& bytes) {
  std::wstring path = fake_report_path();
  if (bytes.empty()) {
    // A running shell keeps its own copy of the environment, so clearing the variable does not
    // reach it; deleting the file does.
    DeleteFileW(path.c_str());
    SetEnvironmentVariableW(L"KORVAX_FAKE_REPORT", nullptr);
    return;
  }
  ok(write_file(path, bytes), "fake report not written");
  SetEnvironmentVariableW(L"KORVAX_FAKE_REPORT", path.c_str());
}

void set_fake_exit(DWORD code) {
  SetEnvironmentVariableW(L"KORVAX_FAKE_EXIT", std::to_wstring(code).c_str());
}

std::string report_fixture(const wchar_t* name) {
  std::string text;
  ok(read_file(fixture_path(name), text), "fixture %s not read", u8(name).c_str());
  // The escapes are plain ASCII and can be resolved before decoding. Then "Г" goes from the two
  // UTF-8 bytes D0 93 to the single byte 83 of CP866.
  return to_codepage(from_u8(unescape(text)), 866);
}

std::vector<std::wstring> fixture_lines(const wchar_t* name) {
  std::string text;
  ok(read_file(fixture_path(name), text), "fixture %s not read", u8(name).c_str());
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(from_u8(text.substr(start, nl - start)));
  if (start < text.size()) lines.push_back(from_u8(text.substr(start)));
  return lines;
}

// ---- clipboard ----------------------------------------------------------------
bool set_clipboard_text(const std::wstring& text) {
  // Gives up after 50 attempts 20 ms apart, about a second in all.
  for (int i = 0; i < 50; ++i) {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      // CF_UNICODETEXT data ends with a null character, so "да" takes 6 bytes. The clipboard
      // requires movable memory, and after a successful SetClipboardData the system owns the
      // block, so it is not freed here.
      size_t bytes = (text.size() + 1) * sizeof(wchar_t);
      HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
      memcpy(GlobalLock(mem), text.c_str(), bytes);
      GlobalUnlock(mem);
      bool set = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
      CloseClipboard();
      return set;
    }
    Sleep(20);
  }
  return false;
}

// ---- what the screen shows --------------------------------------------------
namespace {
// Dark means a mean channel value below 96: (95, 95, 95) sums to 285 and counts, (96, 96, 96)
// reaches 288 and does not. Pure blue, at 255, counts as dark too.
bool dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96; }

int count_dark(HDC dc, int w, int h, int inset) {
  int n = 0;
  // A 75 x 25 window with an inset of 4 is scanned over 67 x 17 pixels. An inset of half the size
  // or more leaves nothing, and the count is 0.
  for (int y = inset; y < h - inset; ++y)
    for (int x = inset; x < w - inset; ++x) n += dark(GetPixel(dc, x, y));
  return n;
}
}  // namespace

ScreenCopy::ScreenCopy(HWND w) {
  RECT r = window_rect(w);
  w_ = r.right - r.left;
  h_ = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  // Made from the screen DC: a fresh memory DC holds a monochrome bitmap, and one compatible with
  // it would lose the colours.
  bmp_ = CreateCompatibleBitmap(screen, w_, h_);
  old_ = SelectObject(dc_, bmp_);
  // Copies from the screen and not from the window, so anything lying over the window is in the
  // picture.
  BitBlt(dc_, 0, 0, w_, h_, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
}

ScreenCopy::~ScreenCopy() {
  // A bitmap cannot be deleted while it is selected, so the original one goes back first.
  SelectObject(dc_, old_);
  DeleteObject(bmp_);
  DeleteDC(dc_);
}

COLORREF ScreenCopy::pixel(int x, int y) const { return GetPixel(dc_, x, y); }

int ScreenCopy::count(COLORREF c) const {
  int n = 0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) n += GetPixel(dc_, x, y) == c;
  return n;
}

int ScreenCopy::differences(const ScreenCopy& other) const {
  if (w_ != other.w_ || h_ != other.h_) return -1;
  int n = 0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) n += GetPixel(dc_, x, y) != GetPixel(other.dc_, x, y);
  return n;
}

int ink_on_screen(HWND w, int inset) {
  ScreenCopy shot(w);
  return count_dark(shot.dc(), shot.width(), shot.height(), inset);
}

int ink_of_caption(const std::wstring& caption, int weight, int w, int h, int inset) {
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT r{0, 0, w, h};
  // A new bitmap has undefined contents, so the face is filled before the text is drawn
  // transparently over it.
  FillRect(mem, &r, GetSysColorBrush(COLOR_BTNFACE));
  HFONT font = CreateFontW(8, 0, 0, 0, weight, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif");
  HGDIOBJ oldFont = SelectObject(mem, font);
  SetBkMode(mem, TRANSPARENT);
  SetTextColor(mem, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(mem, caption.c_str(), (int)caption.size(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The caption is centred in the full w x h and only the count leaves out the margin, so a
  // comparison with ink_on_screen needs the same size and inset.
  int n = count_dark(mem, w, h, inset);
  SelectObject(mem, oldFont);
  DeleteObject(font);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return n;
}
