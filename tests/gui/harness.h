// A small harness for driving KorvaxGUI.exe from a separate test program
// under Wine: checks in the style of Wine's own tests (ok() with file and line,
// a closing count, a non-zero exit on failure), a hard time limit, and helpers
// that start the shell in a fresh folder, find its windows and controls, read
// them across the process boundary and type at them with real key input.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// ---- checks -------------------------------------------------------------
void ok_(const char* file, int line, bool cond, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
#define ok(cond, ...) ok_(__FILE__, __LINE__, (cond), __VA_ARGS__)
// Prints "N passed, N failed" and returns the exit code of the test program.
int finish();
// Ends the test program (and the shell it started) after this many seconds.
void set_time_limit(unsigned seconds);
// Handles this thread's messages until none arrive for a moment.
void flush_events(DWORD quiet_ms = 50);

// ---- text ---------------------------------------------------------------
std::string u8(const std::wstring& w);
std::wstring from_u8(const std::string& s);
// Code page conversions of the test side, done by the system, independent
// of the program's own tables.
std::string to_codepage(const std::wstring& w, UINT cp);
std::wstring from_codepage(const std::string& s, UINT cp);

// ---- files --------------------------------------------------------------
bool read_file(const std::wstring& path, std::string& bytes);
bool write_file(const std::wstring& path, const std::string& bytes);
bool file_exists(const std::wstring& path);
// The folder of the test program, where the build puts every program.
std::wstring out_dir();
// tests/gui/fixtures in the source tree.
std::wstring fixture_path(const wchar_t* name);

// ---- the program under test -----------------------------------------------
enum ControlId {
  pnBottom = 1, lbContext, lbFreq, lbPorog, btCheck, btExit, btAbout, btDefault,
  edContext, edPorog, edFreq, chVopr, chNames, chDic, chShow, chRep,
  pnTop, btPaste, btCopy, btClear, reText
};
extern const char* const kControlNames[22];  // by ControlId, [0] unused

struct ShellOptions {
  bool with_checker = true;            // copy fakekx.exe as kx.exe beside the shell
  std::string checker_bytes;           // if not empty: kx.exe holds these bytes instead
  std::wstring checker_source;         // if not empty: copy this program as kx.exe
  std::wstring dir;                    // if not empty: run in this folder, which is kept afterwards
  std::wstring current_dir;            // if not empty: the current directory instead of the folder
};

// A new empty folder under the temporary folder, and its removal with all it holds.
std::wstring fresh_folder();
void remove_tree(const std::wstring& dir);

class Shell {
 public:
  // Copies KorvaxGUI.exe (and the checker) into a fresh temporary folder, starts
  // it there and waits until its main window is shown. ok() reports a failure.
  explicit Shell(const ShellOptions& options = {});
  ~Shell();  // ends the program if it still runs and removes the folder
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  bool running() const;
  HWND app() const { return app_; }
  HWND form() const { return form_; }
  DWORD thread() const { return thread_id_; }
  DWORD pid() const { return pi_.dwProcessId; }
  const std::wstring& dir() const { return dir_; }
  std::wstring path(const wchar_t* name) const { return dir_ + L"\\" + name; }

  HWND control(int id) const;
  // Waits up to timeout_ms for the process to end; returns its exit code or
  // STILL_ACTIVE.
  DWORD wait_exit(DWORD timeout_ms);
  // A close request to MainForm, then the exit code.
  DWORD close(DWORD timeout_ms = 10000);

 private:
  std::wstring dir_;
  bool keep_dir_ = false;
  PROCESS_INFORMATION pi_{};
  HWND app_ = nullptr, form_ = nullptr;
  DWORD thread_id_ = 0;
};

// ---- windows of another process -----------------------------------------
std::wstring class_of(HWND w);
std::wstring text_of(HWND w);                // WM_GETTEXT, answered by the owner thread
std::wstring stored_text_of(HWND w);         // the caption, without asking the owner
bool set_text(HWND w, const std::wstring& text);
RECT rect_in_parent(HWND w);                 // window rectangle in its parent's client area
RECT window_rect(HWND w);
SIZE outer_size(HWND w);
LONG style_of(HWND w);
HWND focus_of(const Shell& s);
HWND active_of(const Shell& s);
bool is_checked(HWND w);
void set_checked(HWND w, bool on);
// Top-level windows of the process whose class is cls (e.g. L"#32770").
std::vector<HWND> top_windows(DWORD pid, const wchar_t* cls);
// Waits until the process shows a window of class cls, or timeout_ms.
HWND wait_window(DWORD pid, const wchar_t* cls, DWORD timeout_ms);
// Polls until pred() holds or timeout_ms passes; returns pred().
template <class Pred>
bool wait_until(Pred pred, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (!pred()) {
    if (GetTickCount() - start > timeout_ms) return pred();
    flush_events(10);
  }
  return true;
}

// ---- real input -----------------------------------------------------------
// Brings w to the foreground so that key input reaches its thread.
bool bring_to_front(HWND w);
// Presses and releases vk with the given modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU).
void press(WORD vk, std::initializer_list<WORD> mods = {});
// Gives the focus to control c of the shell the way a user without a mouse
// does: MainForm to the foreground, then Tab until c has the focus.
bool focus_control(const Shell& s, HWND c);

// ---- message boxes ----------------------------------------------------------
struct MessageBoxSeen {
  HWND box = nullptr;
  std::wstring title, text;
  int buttons = 0;
  bool icon = false;
  HWND owner = nullptr;
  bool foreground = false;
};
// Waits for a message box of the shell, reads it and presses its OK with Enter.
MessageBoxSeen take_message_box(const Shell& s, DWORD timeout_ms = 10000);

// ---- fonts ------------------------------------------------------------------
// Text extent of a caption as a label draws it ("&" not drawn), in the
// 8-pixel "MS Sans Serif" of the program's controls.
SIZE caption_extent(const std::wstring& caption, int weight = FW_NORMAL);

// ---- title changes --------------------------------------------------------
// Hooks the shell's thread so that each title MainForm is given from now on
// is appended to fake-titles.txt in the shell's folder.
bool record_titles(const Shell& s);
// The titles recorded so far, in order.
std::vector<std::wstring> recorded_titles(const Shell& s);
// The titles and what the rich edit was sent, in order, as the hook wrote
// them to fake-messages.txt (see titlehook.cpp).
std::vector<std::string> recorded_messages(const Shell& s);

// ---- the check command ----------------------------------------------------
// Clicks btCheck and returns once the shell's thread answers again: when the
// command has ended or shows a message box.
void run_check(const Shell& s, DWORD timeout_ms = 120000);
// From the messages that the hook of record_titles saw: the report went into
// reText with its painting suspended, and painting resumed before the title
// said the check was done.
void check_painting(const char* name, const Shell& s);
// The text of reText after these lines were appended, each ended by a CR:
// the control reports every paragraph end as CR LF.
std::wstring paragraphs(const std::vector<std::wstring>& lines);

// ---- the stand-in checker's instructions ----------------------------------
// The stand-in copies the file named by KORVAX_FAKE_REPORT to korvax.log and
// exits with KORVAX_FAKE_EXIT. Both are set in this process's environment,
// which the shell and then the checker inherit, so they must be chosen before
// the Shell is started; the report's content may change between checks.
void set_fake_report(const std::string& bytes);  // empty: the stand-in writes none
void set_fake_exit(DWORD code);
// A report fixture of tests/gui/fixtures: UTF-8 text in which "\r" and "\x1a"
// stand for those bytes, returned encoded in CP866 as the checker writes it.
std::string report_fixture(const wchar_t* name);
// The lines of a UTF-8 fixture, without their line feeds.
std::vector<std::wstring> fixture_lines(const wchar_t* name);

// ---- clipboard ----------------------------------------------------------------
// Wine's clipboard manager may hold the clipboard for a moment: these retry.
bool set_clipboard_text(const std::wstring& text);

// ---- what the screen shows --------------------------------------------------
// A copy of what the screen shows of window w, taken when it is made.
class ScreenCopy {
 public:
  explicit ScreenCopy(HWND w);
  ~ScreenCopy();
  ScreenCopy(const ScreenCopy&) = delete;
  ScreenCopy& operator=(const ScreenCopy&) = delete;
  int width() const { return w_; }
  int height() const { return h_; }
  HDC dc() const { return dc_; }
  COLORREF pixel(int x, int y) const;  // x, y relative to the window's top-left corner
  int count(COLORREF c) const;         // pixels of exactly this colour
  // Pixels that differ from those of another copy of the same size; -1 when
  // the sizes differ.
  int differences(const ScreenCopy& other) const;

 private:
  int w_ = 0, h_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
};
// Dark pixels (text ink) inside w as the screen shows it, leaving out a margin
// of `inset` pixels where frames and focus rectangles are drawn.
int ink_on_screen(HWND w, int inset);
// The same count for a caption drawn centred on a button face of w x h in
// the controls' 8-pixel "MS Sans Serif" of the given weight.
int ink_of_caption(const std::wstring& caption, int weight, int w, int h, int inset);
