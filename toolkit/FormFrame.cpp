// The frame of a form: which title-bar boxes it has and whether its border
// can be dragged.
#include "Form.h"

namespace kit {

namespace {

// Changes the frame style while keeping the client area's size and the
// top-left corner, and has the new frame drawn.
void Restyle(HWND hwnd, DWORD remove) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & ~remove;
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
  RECT client{};
  GetClientRect(hwnd, &client);
  AdjustWindowRectEx(&client, style, FALSE, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
  SetWindowPos(hwnd, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

void Form::removeFrameButtons() { Restyle(hwnd_, WS_MINIMIZEBOX | WS_MAXIMIZEBOX); }

void Form::setFixedSize() {
  Restyle(hwnd_, WS_THICKFRAME);
  const SIZE size = outerSize();
  minSize_ = maxSize_ = POINT{size.cx, size.cy};
}

}  // namespace kit
