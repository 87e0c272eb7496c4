#include "TextLabel.h"

namespace kit {

namespace {

// SS_NOTIFY: the static control takes the mouse (it would let it through to
// its parent otherwise) and reports clicks as STN_CLICKED.
constexpr DWORD TextLabelStyle = SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY;

// The system's static control procedure, the same for every label.
WNDPROC StaticProc = nullptr;

}  // namespace

TextLabel::TextLabel(const ControlArgs& args)
    : Control(Kind::Label, false, L"Static", TextLabelStyle, 0, args),
      font_(args.font.value_or(Font{})) {
  fitToCaption(0, 0, DT_NOPREFIX);
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextLabel::Subclassed)));
  if (!StaticProc) StaticProc = previous;
}

void TextLabel::setFontStyle(unsigned styles) {
  Font font = font_;
  font.weight = styles & Bold ? FW_BOLD : FW_NORMAL;
  font.italic = styles & Italic;
  font.underline = styles & Underline;
  font.strikeOut = styles & StrikeOut;
  setFont(font);
  UpdateWindow(hwnd_);
}

// The first move onto the label enters it; from then on the system tells
// when the pointer has left its rectangle.
void TextLabel::mouseMoved() {
  if (hovered_) return;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd_;
  hovered_ = TrackMouseEvent(&track) != FALSE;
  if (onMouseEnter) onMouseEnter(*this);
}

void TextLabel::mouseLeft() {
  if (!hovered_) return;
  hovered_ = false;
  if (onMouseLeave) onMouseLeave(*this);
}

LRESULT CALLBACK TextLabel::Subclassed(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (auto* self = dynamic_cast<TextLabel*>(fromHandle(hwnd))) {
    if (msg == WM_MOUSEMOVE) Guarded(hwnd, [self] { self->mouseMoved(); });
    if (msg == WM_MOUSELEAVE) Guarded(hwnd, [self] { self->mouseLeft(); });
  }
  return CallWindowProcW(StaticProc, hwnd, msg, wp, lp);
}

}  // namespace kit
