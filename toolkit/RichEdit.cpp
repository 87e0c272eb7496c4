#include "RichEdit.h"

#include <richedit.h>

#include "Cp1251.h"

namespace kit {

namespace {

// The rich edit DLLs from the newest down, with the class each registers.
struct RichEditLibrary {
  const wchar_t* dll;
  const wchar_t* className;
};
constexpr RichEditLibrary Libraries[] = {
    {L"msftedit.dll", L"RICHEDIT50W"},
    {L"RICHED20.DLL", L"RichEdit20W"},
    {L"RICHED32.DLL", L"RICHEDIT"},
    {L"RICHED.DLL", L"RICHEDIT"},
};

// Loaded once and kept for the life of the process: the class goes with it.
const RichEditLibrary* Loaded() {
  static const RichEditLibrary* loaded = [] () -> const RichEditLibrary* {
    for (const auto& lib : Libraries)
      if (LoadLibraryW(lib.dll)) return &lib;
    return nullptr;
  }();
  return loaded;
}

// Wine's rich edit takes time growing with the square of the paragraphs to
// delete them all (minutes for a report of 20,000 lines); past this many a
// control made anew is empty at once.
constexpr LRESULT ManyParagraphs = 1000;

// A control that held a long text takes a while to go (a tenth of a second
// for a novel under Wine, freeing its text piece by piece). It is hidden at
// once and destroyed by the message loop, as soon as the command that
// replaced it has ended and before any input is handled; the window that
// owns it takes it along if the loop ends first.
void Retire(HWND old) {
  SetWindowPos(old, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!PostMessageW(old, WM_CLOSE, 0, 0)) DestroyWindow(old);
}

constexpr DWORD RichStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN |
                            WS_HSCROLL | WS_VSCROLL;

}  // namespace

const wchar_t* RichEdit::ClassName() {
  const RichEditLibrary* lib = Loaded();
  return lib ? lib->className : L"RICHEDIT";
}

RichEdit::RichEdit(const ControlArgs& args)
    : Control(Kind::RichEdit, true, ClassName(), RichStyle, WS_EX_CLIENTEDGE, args) {
  setUp();
}

void RichEdit::setUp() {
  // The default limit (64K characters) would cut a long pasted text or a
  // long report without a word.
  SendMessageW(hwnd_, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  // A line width of 1 turns wrapping off in rich edit 2 and later.
  SendMessageW(hwnd_, EM_SETTARGETDEVICE, 0, 1);
  SendMessageW(hwnd_, EM_SETBKGNDCOLOR, 0, GetSysColor(background_));
}

void RichEdit::clear() { setText({}); }

// The same control made anew, empty: same place, ID, styles, font, colours
// and limits, in the same place among its siblings, with the focus if the
// old one had it. Both scroll bars are asked for again: the old control's
// style shows only those its text needed, and a bar left out at creation
// would never come back.
void RichEdit::renew() {
  HWND old = hwnd_;
  const RECT r = bounds();
  HWND made = CreateWindowExW(
      static_cast<DWORD>(GetWindowLongW(old, GWL_EXSTYLE)), ClassName(), L"",
      static_cast<DWORD>(GetWindowLongW(old, GWL_STYLE)) | RichStyle, r.left, r.top, r.right - r.left,
      r.bottom - r.top, GetParent(old),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetDlgCtrlID(old))), GetModuleHandleW(nullptr),
      nullptr);
  if (!made) {
    SendMessageW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    return;
  }
  if (updateCount_ > 0) SendMessageW(made, WM_SETREDRAW, FALSE, 0);
  // Just above the old one, so that it is the first of the two with this ID
  // until the old one is gone.
  const HWND above = GetWindow(old, GW_HWNDPREV);
  if (above != made)
    SetWindowPos(made, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Our own font, not WM_GETFONT: the rich edit does not hand back the one it was given.
  SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
  const bool hadFocus = GetFocus() == old;
  detach();
  attach(made);
  setUp();
  if (hadFocus) SetFocus(made);
  Retire(old);
}

std::string RichEdit::text() const {
  GETTEXTLENGTHEX lengthOf{GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
  const LRESULT length = SendMessageW(hwnd_, EM_GETTEXTLENGTHEX,
                                      reinterpret_cast<WPARAM>(&lengthOf), 0);
  if (length == E_INVALIDARG || length < 0) return Control::text();  // rich edit 1.0
  // Taken straight into the string that is turned into 1251: a pasted text
  // may run to millions of characters, and a copy of it is not free.
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  GETTEXTEX get{};
  get.cb = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
  get.flags = GT_USECRLF;
  get.codepage = 1200;  // UTF-16
  const LRESULT got = SendMessageW(hwnd_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                   reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text::Cp1251FromUtf16(buffer);
}

// A long text in place of a long report (a second paste) first empties the
// control the quick way: the old paragraphs are not deleted one by one.
void RichEdit::setText(std::string_view text1251) {
  if (SendMessageW(hwnd_, EM_GETLINECOUNT, 0, 0) > ManyParagraphs) renew();
  SendMessageW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text1251).c_str()));
}

void RichEdit::setBackground(int sysColor) {
  background_ = sysColor;
  SendMessageW(hwnd_, EM_SETBKGNDCOLOR, 0, GetSysColor(sysColor));
}

void RichEdit::setCharFormatAll(const std::wstring& face, int twips) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE |
                  CFM_STRIKEOUT;
  format.yHeight = twips;
  format.crTextColor = GetSysColor(COLOR_WINDOWTEXT);
  lstrcpynW(format.szFaceName, face.c_str(), LF_FACESIZE);
  SendMessageW(hwnd_, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
}

void RichEdit::append(std::string_view text1251) { appendWide(Wide(text1251)); }

void RichEdit::replaceWith(std::string_view text1251) {
  const std::wstring wide = Wide(text1251);
  clear();
  appendWide(wide);
}

namespace {

// A long text goes in a few paragraphs at a time: Wine's rich edit takes
// time growing faster than the paragraphs given it in one message (a report
// of a thousand lines goes in three times as fast in pieces of 50, ten
// thousand short lines four times as fast). A piece ends only after a
// paragraph break, never between the CR and the LF of one, so the text
// comes out as one message would leave it.
constexpr std::size_t PieceParagraphs = 50;
constexpr std::size_t PieceCharacters = 4096;

std::size_t PieceEnd(std::wstring_view text, std::size_t from) {
  std::size_t paragraphs = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c != L'\n' && (c != L'\r' || (i + 1 < text.size() && text[i + 1] == L'\n'))) continue;
    if (++paragraphs == PieceParagraphs || i + 1 - from >= PieceCharacters) return i + 1;
  }
  return text.size();
}

}  // namespace

void RichEdit::appendWide(const std::wstring& wide) {
  for (std::size_t from = 0; from < wide.size();) {
    const std::size_t end = PieceEnd(wide, from);
    insertAtEnd(end < wide.size() ? wide.substr(from, end - from).c_str() : wide.c_str() + from);
    from = end;
  }
}

void RichEdit::insertAtEnd(const wchar_t* piece) {
  // Past the last character position the selection is clamped to the end.
  GETTEXTLENGTHEX lengthOf{GTL_DEFAULT | GTL_NUMCHARS, 1200};
  const LRESULT end = SendMessageW(hwnd_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthOf), 0);
  const WPARAM at = static_cast<WPARAM>(end > 0 ? end : GetWindowTextLengthW(hwnd_));
  SendMessageW(hwnd_, EM_SETSEL, at, static_cast<LPARAM>(at));
  SendMessageW(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece));
}

void RichEdit::beginUpdate() {
  if (updateCount_++ == 0) SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
}

void RichEdit::endUpdate() {
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  // While it did not paint, the control still showed and hid its scroll bars
  // as its text grew, but drew neither them nor the strip they take or
  // leave: the frame is painted afresh with the text.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

}  // namespace kit
