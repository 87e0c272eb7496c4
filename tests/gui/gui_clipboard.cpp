// The text commands against the real clipboard: Russian text put on the X11
// clipboard by an outside client (xclip) and pasted with "&Вставить", copied
// with "&Копировать" and read back by the same client; clipboards without
// text; a clipboard held open by another program; the selection ignored;
// "О&чистить".
#include <cstring>
#include "harness.h"

#include <functional>

namespace {

// ---- the X11 side -------------------------------------------------------------
// Wine starts Unix programs as well as Windows ones, so the outside client
// runs from here, in a scratch folder that both sides can reach.

const std::string kUnixScratch = "/tmp/korvax-clipboard-" + std::to_string(GetCurrentProcessId());
const std::wstring kScratch = L"Z:" + from_u8(kUnixScratch);  // "/" works in Windows paths too

// Runs a shell command and waits until it has left the file `done` behind (a
// Unix process gives Wine no handle to wait on).
bool run_unix(const std::string& command, const std::wstring& done, DWORD timeout_ms = 10000) {
  DeleteFileW(done.c_str());
  std::wstring cmd = L"Z:\\bin\\sh -c \"" + from_u8(command) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ok(false, "/bin/sh not started (error %lu)", GetLastError());
    return false;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  bool finished = wait_until([&] { return file_exists(done); }, timeout_ms);
  ok(finished, "\"%s\" did not finish", command.c_str());
  return finished;
}

// Hands the bytes to xclip, which keeps serving them as the X clipboard in
// the given format until another client takes the clipboard.
bool open_clipboard();

// A text of the test's own, so that Wine owns the X clipboard; the cases wait
// for what xclip offers, which is never this.
void put_placeholder() {
  static const wchar_t kMark[] = L"(test placeholder)";
  if (!open_clipboard()) return;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof kMark);
  if (block) {
    memcpy(GlobalLock(block), kMark, sizeof kMark);
    GlobalUnlock(block);
    if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
  }
  CloseClipboard();
}

// Wine notices a new X owner of the clipboard by polling, and a new xclip
// may get the window id of the one before it, so the change can go unseen.
// Wine takes the clipboard first: losing it to xclip is then an event.
bool x_put(const std::string& bytes, const char* target) {
  put_placeholder();
  ok(write_file(kScratch + L"/put.bin", bytes), "scratch file not written");
  return run_unix("xclip -selection clipboard -t " + std::string(target) + " -i " + kUnixScratch +
                      "/put.bin && touch " + kUnixScratch + "/put.done",
                  kScratch + L"/put.done");
}

// The X clipboard as xclip reads it: UTF-8 text.
std::string x_get() {
  std::string out;
  run_unix("xclip -o -selection clipboard > " + kUnixScratch + "/get.tmp; mv " + kUnixScratch + "/get.tmp " +
               kUnixScratch + "/get.out",
           kScratch + L"/get.out");
  read_file(kScratch + L"/get.out", out);
  return out;
}

// ---- the Windows side ---------------------------------------------------------

// Wine's clipboard manager may hold the clipboard for a moment.
bool open_clipboard() {
  for (int i = 0; i < 100; ++i, Sleep(20))
    if (OpenClipboard(nullptr)) return true;
  ok(false, "the clipboard could not be opened");
  return false;
}

struct ClipboardSeen {
  bool any = false;       // any format at all
  bool text = false;      // CF_UNICODETEXT
  std::wstring content;   // up to the NUL
  SIZE_T block = 0;       // the size of its memory block
};

ClipboardSeen clipboard() {
  ClipboardSeen seen;
  if (!open_clipboard()) return seen;
  seen.any = CountClipboardFormats() > 0;
  HANDLE h = GetClipboardData(CF_UNICODETEXT);
  if (h) {
    seen.text = true;
    seen.block = GlobalSize(h);
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
      seen.content = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return seen;
}

// Wine looks at the X selection at most every 2 s.
bool wait_for_clipboard(const std::function<bool(const ClipboardSeen&)>& pred) {
  return wait_until([&] { return pred(clipboard()); }, 10000);
}

bool clear_clipboard() {
  if (!open_clipboard()) return false;
  bool emptied = EmptyClipboard();
  CloseClipboard();
  return emptied;
}

bool put_bitmap() {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  if (!open_clipboard()) return false;
  EmptyClipboard();
  bool placed = SetClipboardData(CF_BITMAP, bitmap) != nullptr;
  CloseClipboard();
  return placed;
}

// ---- the program ------------------------------------------------------------------

void click(const Shell& s, int id) {
  DWORD_PTR r;
  ok(SendMessageTimeoutW(s.control(id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &r),
     "%s did not answer its click", kControlNames[id]);
}

void select(const Shell& s, int from, int to) {
  DWORD_PTR r;
  SendMessageTimeoutW(s.control(reText), EM_SETSEL, from, to, SMTO_ABORTIFHUNG, 5000, &r);
}

std::string shown_bytes(const std::wstring& w) {
  std::string out;
  for (wchar_t c : w) {
    char b[12];
    if (c >= 32 && c < 127) out += (char)c;
    else if (c >= 0x400 && c < 0x460) out += u8(std::wstring(1, c));
    else snprintf(b, sizeof b, "\\u%04x", (unsigned)c), out += b;
  }
  return out;
}

// ---- paste and copy with the outside client -------------------------------------------

struct TextCase {
  const char* name;
  std::wstring x_text;   // what xclip offers (line feeds, as X programs write)
  std::wstring in_text;  // what reText then holds: paragraph ends as CR LF
};

void test_paste_and_copy_through_x(const Shell& s) {
  const TextCase cases[] = {
      {"one line", L"Мама мыла раму.", L"Мама мыла раму."},
      {"lines with Russian punctuation",
       L"Первая строка: «ёлка» — №5.\nВторая, Ё и ё.\n\nПосле пустой.",
       L"Первая строка: «ёлка» — №5.\r\nВторая, Ё и ё.\r\n\r\nПосле пустой."},
      {"a final line break", L"текст\n", L"текст\r\n"},
  };
  for (const TextCase& c : cases) {
    ok(set_text(s.control(reText), L"(прежний текст)"), "reText not set");
    select(s, 1, 4);  // a selection is not where the paste goes
    // Should Wine still miss the new owner, offering the text again settles
    // it. The program is not involved in this wait.
    bool put = false, taken = false;
    for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
      if (!(put = x_put(u8(c.x_text), "UTF8_STRING"))) break;
      taken = wait_for_clipboard([&](const ClipboardSeen& seen) { return seen.text && seen.content == c.in_text; });
    }
    if (!put) continue;
    ok(taken, "%s: Wine did not take the X clipboard: \"%s\"", c.name, shown_bytes(clipboard().content).c_str());
    click(s, btPaste);
    std::wstring got = text_of(s.control(reText));
    ok(got == c.in_text, "%s: pasted \"%s\", expected \"%s\"", c.name, shown_bytes(got).c_str(),
       shown_bytes(c.in_text).c_str());

    // Copy back with a part selected: the whole text goes, and X programs get
    // it with their own line feeds.
    select(s, 2, 5);
    clear_clipboard();
    click(s, btCopy);
    ClipboardSeen seen = clipboard();
    ok(seen.text && seen.content == c.in_text, "%s: copied \"%s\"", c.name, shown_bytes(seen.content).c_str());
    ok(seen.block == (c.in_text.size() + 1) * sizeof(wchar_t), "%s: a block of %lu bytes for %u characters",
       c.name, (unsigned long)seen.block, (unsigned)c.in_text.size());
    std::string back = x_get();
    ok(back == u8(c.x_text), "%s: xclip read back \"%s\", expected \"%s\"", c.name, back.c_str(),
       u8(c.x_text).c_str());
  }
}

// Text placed by a Windows program: paste, then copy gives it back with every
// line break as CR LF, whichever break the text came with.
void test_line_breaks(const Shell& s) {
  const TextCase cases[] = {
      {"CR LF", L"строка 1\r\nстрока 2\r\n", L"строка 1\r\nстрока 2\r\n"},
      {"a lone LF", L"строка 1\nстрока 2", L"строка 1\r\nстрока 2"},
      {"a lone CR", L"строка 1\rстрока 2", L"строка 1\r\nстрока 2"},
      {"empty lines and a tab", L"\r\n\r\nа\tб\r\n", L"\r\n\r\nа\tб\r\n"},
  };
  for (const TextCase& c : cases) {
    ok(set_clipboard_text(c.x_text), "%s: clipboard not set", c.name);
    click(s, btPaste);
    std::wstring got = text_of(s.control(reText));
    ok(got == c.in_text, "%s: pasted \"%s\"", c.name, shown_bytes(got).c_str());
    clear_clipboard();
    click(s, btCopy);
    ClipboardSeen seen = clipboard();
    ok(seen.content == c.in_text, "%s: copied \"%s\"", c.name, shown_bytes(seen.content).c_str());
  }
}

// ---- clipboards without text ----------------------------------------------------------

const char kPng[] =  // a 1 x 1 PNG image
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
    "c\xf8\x0f\0\0\x01\x01\0\x05\x18\xd8N\0\0\0\0IEND\xae" "B`\x82";

void test_paste_without_text(const Shell& s) {
  const struct {
    const char* name;
    std::function<bool()> put;
  } cases[] = {
      {"an image from X", [] {
         return x_put(std::string(kPng, sizeof kPng - 1), "image/png") &&
                wait_for_clipboard([](const ClipboardSeen& seen) { return seen.any && !seen.text; });
       }},
      {"files from X", [] {
         return x_put("file:///tmp/one.txt\r\nfile:///tmp/two.txt\r\n", "text/uri-list") &&
                wait_for_clipboard([](const ClipboardSeen& seen) { return seen.any && !seen.text; });
       }},
      {"a bitmap", [] { return put_bitmap(); }},
      {"nothing", [] { return clear_clipboard(); }},
  };
  for (const auto& c : cases) {
    ok(set_text(s.control(reText), L"останется ли?"), "reText not set");
    if (!c.put()) {
      ok(false, "%s: not put on the clipboard", c.name);
      continue;
    }
    ok(!clipboard().text, "%s: the clipboard offers text", c.name);
    click(s, btPaste);
    std::wstring got = text_of(s.control(reText));
    ok(got.empty(), "%s: reText holds \"%s\" after the paste", c.name, shown_bytes(got).c_str());
  }
}

// ---- a clipboard held by another program; copy of an empty text --------------------------

void test_clipboard_held_open(const Shell& s) {
  const std::wstring before = L"уже на буфере";
  ok(set_clipboard_text(before), "clipboard not set");
  ok(set_text(s.control(reText), L"текст окна"), "reText not set");
  if (!open_clipboard()) return;
  click(s, btCopy);
  click(s, btPaste);
  CloseClipboard();
  std::wstring got = text_of(s.control(reText));
  ok(got.empty(), "paste with the clipboard held: reText holds \"%s\"", shown_bytes(got).c_str());
  ClipboardSeen seen = clipboard();
  ok(seen.content == before, "copy with the clipboard held changed it to \"%s\"", shown_bytes(seen.content).c_str());
  // Released again, both commands work.
  ok(set_text(s.control(reText), L"снова"), "reText not set");
  click(s, btCopy);
  ok(clipboard().content == L"снова", "copy after the release: \"%s\"", shown_bytes(clipboard().content).c_str());
}

void test_copy_of_empty_text(const Shell& s) {
  ok(set_clipboard_text(L"старое"), "clipboard not set");
  click(s, btClear);
  click(s, btCopy);
  ClipboardSeen seen = clipboard();
  ok(!seen.any, "copy of an empty reText left %s on the clipboard", seen.text ? "text" : "a format");
}

// The start-up hint goes and does not come back, however the window is used.
void test_clear() {
  Shell s;
  if (!s.form()) return;
  HWND re = s.control(reText);
  ok(text_of(re) == L"(вставьте текст из буфера обмена)\r\n", "no hint at start: \"%s\"",
     shown_bytes(text_of(re)).c_str());
  select(s, 0, 3);
  click(s, btClear);
  ok(text_of(re).empty(), "after btClear reText holds \"%s\"", shown_bytes(text_of(re)).c_str());
  ok(focus_control(s, re), "reText not focused");
  press(VK_TAB);
  click(s, btDefault);
  ok(text_of(re).empty(), "the hint came back: \"%s\"", shown_bytes(text_of(re)).c_str());
  ok(set_text(re, L"что-то"), "reText not set");
  click(s, btClear);
  ok(text_of(re).empty(), "a second btClear left \"%s\"", shown_bytes(text_of(re)).c_str());
}

}  // namespace

int main() {
  set_time_limit(200);
  ok(CreateDirectoryW(kScratch.c_str(), nullptr), "scratch folder %s not made", u8(kScratch).c_str());
  {
    Shell s;
    if (s.form()) {
      test_paste_and_copy_through_x(s);
      test_line_breaks(s);
      test_paste_without_text(s);
      test_clipboard_held_open(s);
      test_copy_of_empty_text(s);
    }
  }
  test_clear();
  remove_tree(kScratch);
  return finish();
}
