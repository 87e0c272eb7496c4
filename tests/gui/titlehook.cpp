// Loaded into the shell's process by a WH_CALLWNDPROC hook, it runs in the
// shell's own thread as each message is sent there, so even what stands only
// for a moment while the thread is busy is seen, in order. It appends to
// files in the shell's current directory, one UTF-8 line each:
//   fake-titles.txt    every title that the main window is given
//   fake-messages.txt  those titles as "title <text>", and what the rich edit
//                      is sent: "redraw <0|1> <hwnd>", "text <length> <hwnd>"
//                      for each text set or inserted, "gone <hwnd>"
#include <windows.h>
#include <richedit.h>

#include <cstdio>
#include <cwchar>

namespace {

void append_line(const wchar_t* file, const char* line, int n) {
  if (FILE* f = _wfopen(file, L"ab")) {
    fwrite(line, 1, n, f);
    fputc('\n', f);
    fclose(f);
  }
}

void note_title(const wchar_t* title) {
  char line[2048] = "title ";
  int n = WideCharToMultiByte(CP_UTF8, 0, title, -1, line + 6, sizeof line - 7, nullptr, nullptr);
  if (n <= 0) return;
  append_line(L"fake-titles.txt", line + 6, n - 1);
  append_line(L"fake-messages.txt", line, n + 5);
}

void note(const char* what, long value, HWND w) {
  char line[96];
  int n = snprintf(line, sizeof line, "%s %ld %p", what, value, (void*)w);
  append_line(L"fake-messages.txt", line, n);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK TitleHookProc(int code, WPARAM wp, LPARAM lp) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
  wchar_t cls[32];
  if (code == HC_ACTION && GetClassNameW(m->hwnd, cls, 32)) {
    if (wcscmp(cls, L"KitForm") == 0) {
      if (m->message == WM_SETTEXT && m->lParam) note_title(reinterpret_cast<const wchar_t*>(m->lParam));
    } else if (_wcsnicmp(cls, L"RichEdit", 8) == 0) {
      switch (m->message) {
        case WM_SETREDRAW: note("redraw", m->wParam ? 1 : 0, m->hwnd); break;
        case WM_SETTEXT:
        case EM_REPLACESEL:
          note("text", m->lParam ? (long)wcslen(reinterpret_cast<const wchar_t*>(m->lParam)) : 0, m->hwnd);
          break;
        case EM_SETTEXTEX: case EM_STREAMIN: note("text", -1, m->hwnd); break;
        case WM_DESTROY: note("gone", 0, m->hwnd); break;
      }
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}
