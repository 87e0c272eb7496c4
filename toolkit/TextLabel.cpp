#include "TextLabel.h"

#include <commctrl.h>

namespace kit {

namespace {

// SS_NOTIFY: the static control takes the mouse (it would let it through to
// its parent otherwise) and reports clicks as STN_CLICKED.
constexpr DWORD TextLabelStyle = SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY;

}  // namespace

TextLabel::TextLabel(const ControlArgs& args)
    : Control(Kind::Label, false, L"Static", TextLabelStyle, 0, args),
      font_(args.font.value_or(Font{})) {
  fitToCaption(0, 0, DT_NOPREFIX);
  // The subclass fails only when the system is out of memory; the label then
  // still shows its text and reports clicks, only the mouse's coming and
  // going is not told, which no caller could make up for: no result to act on.
  SetWindowSubclass(hwnd_, &TextLabel::Subclassed, 0, 0);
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

// The label object is found from the window, not kept in the subclass, so
// that a message arriving while the object is being destroyed finds none.
LRESULT CALLBACK TextLabel::Subclassed(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
  if (auto* self = dynamic_cast<TextLabel*>(fromHandle(hwnd))) {
    if (msg == WM_MOUSEMOVE) Guarded(hwnd, [self] { self->mouseMoved(); });
    if (msg == WM_MOUSELEAVE) Guarded(hwnd, [self] { self->mouseLeft(); });
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &TextLabel::Subclassed, id);
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace kit
