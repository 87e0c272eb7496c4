// The shell's check of a long text under Wine, against its floor: the time
// from the click on «Проверить» to «Готово.» in the real KorvaxGUI.exe with
// the real kx.exe beside it, next to kx.exe alone on the same input file,
// started as the shell starts it, plus a bare rich edit control of this
// program taking the same shown report in one EM_SETTEXTEX call with its
// painting suspended, and painted once. The shell is at its floor when its
// time is at most the sum of the two. A program run by hand, not a test.
//
//   shell_bench [runs] [text.txt]     (the text in UTF-8; by default the novel)
#include <richedit.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CheckCommand.h"
#include "Cp1251.h"
#include "harness.h"

namespace {

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// kx.exe as ExecAndWait starts it: its own console, hidden, waited for.
bool RunChecker(const std::wstring& dir) {
  std::wstring line = L"kx.exe KX32_Rep.doc -l9 -s600 -c50 -a -rn";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  const std::wstring exe = dir + L"\\kx.exe";
  if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                      nullptr, dir.c_str(), &startup, &process))
    return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}

// A rich edit of the shell's kind, size and font, in a window of its own.
class BareRichEdit {
 public:
  BareRichEdit(SIZE size) {
    const wchar_t* cls = LoadLibraryW(L"msftedit.dll") ? L"RICHEDIT50W" : (LoadLibraryW(L"RICHED20.DLL"), L"RichEdit20W");
    frame_ = CreateWindowExW(0, L"Static", L"bare rich edit", WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy, nullptr,
                             nullptr, nullptr, nullptr);
    edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, cls, L"",
                            WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN |
                                WS_HSCROLL | WS_VSCROLL,
                            0, 0, size.cx, size.cy, frame_, nullptr, nullptr, nullptr);
    SendMessageW(edit_, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    SendMessageW(edit_, EM_SETTARGETDEVICE, 0, 1);
    font_ = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, RUSSIAN_CHARSET, 0, 0, 0, FIXED_PITCH, L"Courier New");
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    flush_events();
  }
  ~BareRichEdit() {
    DestroyWindow(frame_);
    DeleteObject(font_);
  }
  BareRichEdit(const BareRichEdit&) = delete;
  BareRichEdit& operator=(const BareRichEdit&) = delete;

  // One call with painting suspended, then one full repaint.
  void Load(const std::wstring& text) {
    SendMessageW(edit_, WM_SETREDRAW, FALSE, 0);
    SETTEXTEX how{ST_DEFAULT, 1200};
    SendMessageW(edit_, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(edit_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(edit_, nullptr, TRUE);
    UpdateWindow(edit_);
  }
  void Clear() { SetWindowTextW(edit_, L""); }
  int Length() const { return GetWindowTextLengthW(edit_); }

 private:
  HWND frame_ = nullptr, edit_ = nullptr;
  HFONT font_ = nullptr;
};

// Watches MainForm's title from a thread of its own while the shell's thread
// is busy with the check: when each progress title first showed.
class TitleWatch {
 public:
  explicit TitleWatch(HWND form) : form_(form), start_(std::chrono::steady_clock::now()) {
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  }
  ~TitleWatch() {
    stop_ = true;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  TitleWatch(const TitleWatch&) = delete;
  TitleWatch& operator=(const TitleWatch&) = delete;
  // Seconds from the watch's start to the title's first showing; -1 if never seen.
  double When(const std::wstring& title) const {
    for (const auto& [t, seconds] : seen_)
      if (t == title) return seconds;
    return -1;
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto& w = *static_cast<TitleWatch*>(self);
    std::wstring last;
    while (!w.stop_) {
      const std::wstring title = stored_text_of(w.form_);
      if (title != last) {
        w.seen_.emplace_back(title, std::chrono::duration<double>(std::chrono::steady_clock::now() - w.start_).count());
        last = title;
      }
    }
    return 0;
  }
  HWND form_;
  std::chrono::steady_clock::time_point start_;
  HANDLE thread_ = nullptr;
  volatile bool stop_ = false;
  std::vector<std::pair<std::wstring, double>> seen_;
};

}  // namespace

int main(int argc, char** argv) {
  set_time_limit(1800);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::wstring path =
      argc > 2 ? from_u8(argv[2]) : from_u8(KORVAX_SHARED_DATA_DOS) + L"\\texts\\dostoevsky_bratya_karamazovy.txt";
  std::string utf8;
  if (!read_file(path, utf8)) {
    ok(false, "%s not read", u8(path).c_str());
    return finish();
  }
  // The text as the user has it: what Windows-1251 can hold of it.
  const std::wstring text = from_codepage(to_codepage(from_u8(utf8), 1251), 1251);

  ShellOptions o;
  o.checker_source = out_dir() + L"\\kx.exe";
  Shell s(o);
  if (!s.form()) return finish();
  std::vector<double> shell, checker, load, paste, saving, waiting, filling, retired;
  // The text goes in as a user puts it there: copied, then «Вставить».
  ok(set_clipboard_text(text), "the text not put on the clipboard");
  std::wstring wide;  // the report as the shell shows it, once the first check made it
  std::string shown;
  const RECT area = rect_in_parent(s.control(reText));
  BareRichEdit bare({area.right - area.left, area.bottom - area.top});
  // The three in turns, so that a machine busy with something else slows
  // all of them alike.
  for (int r = 0; r < runs; ++r) {
    DWORD_PTR answer = 0;
    // Sent, not posted: each call returns when the click's handler has ended.
    paste.push_back(Seconds([&] {
      SendMessageTimeoutW(s.control(btPaste), BM_CLICK, 0, 0, 0, 1200000, &answer);
    }));
    DWORD_PTR length = 0;
    SendMessageTimeoutW(s.control(reText), WM_GETTEXTLENGTH, 0, 0, 0, 60000, &length);
    ok(length + 1 >= text.size(), "reText holds %u characters after the paste", (unsigned)length);
    const HWND held = s.control(reText);  // the control that holds the pasted text
    {
      TitleWatch watch(s.form());
      shell.push_back(Seconds([&] {
        SendMessageTimeoutW(s.control(btCheck), BM_CLICK, 0, 0, 0, 1200000, &answer);
      }));
      // A control made anew for the report leaves the old one to the message
      // loop: how long after the check the shell is through with it.
      if (s.control(reText) != held)
        retired.push_back(Seconds([&] {
          while (IsWindow(held)) Sleep(0);
        }));
      // Until «Обработка...»: the text read from reText and written out;
      // until «Загрузка...»: the checker; then the report into reText.
      const double running = watch.When(L"Обработка..."), loading = watch.When(L"Загрузка...");
      if (running >= 0 && loading >= running) {
        saving.push_back(running);
        waiting.push_back(loading - running);
        filling.push_back(shell.back() - loading);
      }
    }
    ok(text_of(s.form()) == L"Готово.", "title %s after the check", u8(text_of(s.form())).c_str());
    checker.push_back(Seconds([&] { ok(RunChecker(s.dir()), "kx.exe not started"); }));
    if (wide.empty()) {
      std::string report;
      ok(read_file(s.path(L"korvax.log"), report), "no korvax.log");
      for (const std::string& line : korvax::ReportLines(report, false)) shown += line + '\r';
      const std::u16string wide16 = text::Utf16From1251(shown);
      wide.assign(wide16.begin(), wide16.end());
    }
    bare.Clear();
    flush_events();
    load.push_back(Seconds([&] { bare.Load(wide); }));
    ok(bare.Length() > 0, "the bare rich edit holds nothing");
  }
  const double shellTime = Median(shell), checkerTime = Median(checker), loadTime = Median(load);
  std::printf("text: %s, %u characters; report shown: %u lines, %u characters\n", u8(path).c_str(),
              (unsigned)text.size(), (unsigned)std::count(shown.begin(), shown.end(), '\r'), (unsigned)wide.size());
  std::printf("(the paste of the text: median %.0f ms)\n", Median(paste) * 1e3);
  std::printf("shell, click to \"%s\": median %.0f ms of %d\n", u8(L"Готово.").c_str(), shellTime * 1e3, runs);
  if (!saving.empty())
    std::printf("  of which: the text saved %.0f ms, the checker run %.0f ms, the report loaded %.0f ms (medians)\n",
                Median(saving) * 1e3, Median(waiting) * 1e3, Median(filling) * 1e3);
  if (!retired.empty())
    std::printf("  then the control that held the text destroyed: median %.0f ms more\n", Median(retired) * 1e3);
  std::printf("kx.exe alone: median %.0f ms; bare rich edit, one EM_SETTEXTEX: median %.0f ms\n", checkerTime * 1e3,
              loadTime * 1e3);
  std::printf("shell / (kx.exe + bare rich edit) = %.2f (at its floor when <= 1)\n", shellTime / (checkerTime + loadTime));
  return finish();
}
