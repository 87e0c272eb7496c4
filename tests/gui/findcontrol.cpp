// findcontrol TITLE CAPTION: prints "left top width height", in screen
// pixels, of the control captioned CAPTION in the visible top-level window
// titled TITLE, so that a script outside Wine can click it where the window
// has laid it out. Exit code 1 when there is no such control.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
  const wchar_t* caption;
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND w, LPARAM lp) {
  auto* search = reinterpret_cast<Search*>(lp);
  wchar_t text[256];
  if (IsWindowVisible(w) && GetWindowTextW(w, text, 256) > 0 && wcscmp(text, search->caption) == 0) {
    search->found = w;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: findcontrol TITLE CAPTION\n");
    return 2;
  }
  HWND top = FindWindowW(nullptr, argv[1]);
  if (!top) return 1;
  Search search{argv[2]};
  EnumChildWindows(top, Visit, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return 1;
  RECT r{};
  GetWindowRect(search.found, &r);
  printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}
