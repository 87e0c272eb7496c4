#include "Controls.h"

#include <algorithm>

namespace kit {

namespace {

constexpr DWORD ChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

// The caption's extent in the given font, "&" taken out as DrawText does
// unless drawFlags has DT_NOPREFIX.
SIZE CaptionExtent(HWND hwnd, HFONT font, UINT drawFlags) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_LEFT | drawFlags);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

Control::Control(Kind kind, bool tabStop, const wchar_t* className, DWORD style, DWORD exStyle,
                 const ControlArgs& args)
    : kind_(kind), tabStop_(tabStop) {
  const std::wstring caption = Wide(args.caption);
  HWND hwnd = CreateWindowExW(exStyle, className, caption.c_str(),
                              ChildStyle | (tabStop ? WS_TABSTOP : 0) | style, args.left, args.top,
                              args.width, args.height, args.parent.handle(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                              GetModuleHandleW(nullptr), nullptr);
  attach(hwnd);
  adopt(args);
}

Control::Control(Kind kind, const ControlArgs&) : kind_(kind) {}

void Control::adopt(const ControlArgs& args) {
  if (args.font) setFont(*args.font);
}

Control::~Control() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  detach();
  if (font_) DeleteObject(font_);
}

RECT Control::bounds() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void Control::setBounds(int left, int top, int width, int height) {
  SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::setFont(const Font& font) {
  LOGFONTW lf{};
  lf.lfHeight = font.height;
  lf.lfWeight = font.weight;
  lf.lfItalic = font.italic;
  lf.lfUnderline = font.underline;
  lf.lfStrikeOut = font.strikeOut;
  // All our captions are Russian: with the default character set a system
  // whose code page is not 1251 picks a bitmap face without Cyrillic glyphs.
  lf.lfCharSet = RUSSIAN_CHARSET;
  lstrcpynW(lf.lfFaceName, font.face.c_str(), LF_FACESIZE);
  HFONT made = CreateFontIndirectW(&lf);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
  if (font_) DeleteObject(font_);
  font_ = made;
}

void Control::setBackground(int sysColor) {
  background_ = sysColor;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Control::fitToCaption(int extraWidth, int minHeight, UINT drawFlags) {
  const SIZE size = CaptionExtent(hwnd_, font_, drawFlags);
  const RECT r = bounds();
  setBounds(r.left, r.top, size.cx + extraWidth, std::max<int>(size.cy, minHeight));
}

HBRUSH Control::ctlColor(HDC dc) {
  SetTextColor(dc, textColor_);
  SetBkColor(dc, GetSysColor(background_));
  return GetSysColorBrush(background_);
}

void Control::command(WORD code) {
  if (code == BN_CLICKED) click();
}

Panel::Panel(const ControlArgs& args) : Control(Kind::Panel, args) {
  create(L"KitPanel", COLOR_BTNFACE, ChildStyle | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
         Wide(args.caption), args.left, args.top, args.width, args.height, args.parent.handle(),
         args.id);
  adopt(args);
}

Label::Label(const ControlArgs& args)
    : Control(Kind::Label, false, L"Static", SS_LEFTNOWORDWRAP, 0, args) {
  fitToCaption(0, 0);
}

Button::Button(const ControlArgs& args)
    : Control(Kind::Button, true, L"Button", BS_PUSHBUTTON, 0, args) {}

void Button::setDefaultFrame(bool on) {
  SendMessageW(hwnd_, BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

Edit::Edit(const ControlArgs& args)
    : Control(Kind::Edit, true, L"Edit", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, args) {
  SendMessageW(hwnd_, EM_SETLIMITTEXT, 0, 0);  // 0: as long as the control can hold
}

CheckBox::CheckBox(const ControlArgs& args)
    : Control(Kind::CheckBox, true, L"Button", BS_AUTOCHECKBOX, 0, args) {
  // The box itself and the gap before the caption.
  const int box = GetSystemMetrics(SM_CXMENUCHECK);
  fitToCaption(box + 6, GetSystemMetrics(SM_CYMENUCHECK) + 2);
}

bool CheckBox::checked() const { return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::setChecked(bool on) {
  SendMessageW(hwnd_, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace kit
