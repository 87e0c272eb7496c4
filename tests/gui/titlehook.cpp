// Loaded into the shell's process by a WH_CALLWNDPROC hook: appends every
// title that the shell's main window is given to fake-titles.txt in the
// shell's current directory, one UTF-8 line each. It runs in the shell's own
// thread as the title is set, so titles that stand only for a moment while
// the thread is busy are kept too.
#include <windows.h>

#include <cstdio>
#include <cwchar>

extern "C" __declspec(dllexport) LRESULT CALLBACK TitleHookProc(int code, WPARAM wp, LPARAM lp) {
  const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
  wchar_t cls[32];
  if (code == HC_ACTION && cwp->message == WM_SETTEXT && cwp->lParam &&
      GetClassNameW(cwp->hwnd, cls, 32) && wcscmp(cls, L"KitForm") == 0) {
    const wchar_t* title = reinterpret_cast<const wchar_t*>(cwp->lParam);
    char line[2048];
    int n = WideCharToMultiByte(CP_UTF8, 0, title, -1, line, sizeof line - 1, nullptr, nullptr);
    if (n > 0) {
      line[n - 1] = '\n';
      if (FILE* f = _wfopen(L"fake-titles.txt", L"ab")) {
        fwrite(line, 1, n, f);
        fclose(f);
      }
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}
