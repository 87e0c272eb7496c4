// Stand-in for kx.exe in the window tests. It records, in its current
// directory (the shell's), what the shell gave it:
//   fake-cmdline.txt  the whole command line, UTF-8, exactly as received
//   fake-input.bin    a byte copy of the input file named by the first argument
//   fake-startup.txt  "flags=<dwFlags> show=<wShowWindow>" of its start-up record
//   fake-title.txt    the title of the shell's main window while the shell waits
// then writes korvax.log as a byte copy of the file named by KORVAX_FAKE_REPORT
// (none when unset), lengthened to KORVAX_FAKE_REPORT_SIZE bytes when that is
// set, and exits with KORVAX_FAKE_EXIT (0 when unset).
// The test sets both variables before it starts the shell, which passes its
// environment on.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), s.data(), n, nullptr, nullptr);
  return s;
}

std::wstring Env(const wchar_t* name) {
  wchar_t buf[2048];
  DWORD n = GetEnvironmentVariableW(name, buf, 2048);
  return n > 0 && n < 2048 ? std::wstring(buf, n) : std::wstring();
}

void SaveBytes(const wchar_t* name, const std::string& bytes) {
  FILE* f = _wfopen(name, L"wb");
  if (!f) return;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

bool LoadBytes(const std::wstring& name, std::string& bytes) {
  FILE* f = _wfopen(name.c_str(), L"rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  fclose(f);
  return true;
}

// The shell's UI thread is blocked while we run, so WM_GETTEXT would not be
// answered; InternalGetWindowText reads the stored caption without it.
BOOL CALLBACK FindForm(HWND w, LPARAM out) {
  wchar_t cls[64];
  if (GetClassNameW(w, cls, 64) && wcscmp(cls, L"KitForm") == 0 && IsWindowVisible(w)) {
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
  }
  return TRUE;
}

std::string FormTitle() {
  HWND form = nullptr;
  EnumWindows(FindForm, reinterpret_cast<LPARAM>(&form));
  if (!form) return "(no window)";
  wchar_t title[512];
  int n = InternalGetWindowText(form, title, 512);
  return Utf8(std::wstring(title, n > 0 ? n : 0));
}

}  // namespace

int wmain() {
  const wchar_t* cmdline = GetCommandLineW();
  SaveBytes(L"fake-cmdline.txt", Utf8(cmdline));

  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(cmdline, &argc);
  std::string input;
  if (argv && argc > 1 && LoadBytes(argv[1], input)) SaveBytes(L"fake-input.bin", input);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  GetStartupInfoW(&si);
  char startup[64];
  snprintf(startup, sizeof startup, "flags=%lu show=%u", si.dwFlags, (unsigned)si.wShowWindow);
  SaveBytes(L"fake-startup.txt", startup);

  SaveBytes(L"fake-title.txt", FormTitle());

  std::wstring report = Env(L"KORVAX_FAKE_REPORT");
  std::string bytes;
  if (!report.empty() && LoadBytes(report, bytes)) SaveBytes(L"korvax.log", bytes);
  // A report larger than the shell can hold costs no disk: the file is
  // lengthened to this many bytes, the rest a hole that reads as zeros.
  std::wstring size = Env(L"KORVAX_FAKE_REPORT_SIZE");
  if (!size.empty()) {
    HANDLE f = CreateFileW(L"korvax.log", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(wcstoull(size.c_str(), nullptr, 10));
    if (f != INVALID_HANDLE_VALUE) {
      SetFilePointerEx(f, end, nullptr, FILE_BEGIN);
      SetEndOfFile(f);
      CloseHandle(f);
    }
  }

  std::wstring code = Env(L"KORVAX_FAKE_EXIT");
  return code.empty() ? 0 : (int)wcstoul(code.c_str(), nullptr, 10);
}
