// A label that shows its text exactly as written ("&" included), reports
// clicks, and tells when the mouse comes onto it and leaves it: the stuff of
// information windows and their links.
#pragma once
#include "Controls.h"

namespace kit {

enum FontStyle : unsigned { Plain = 0, Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

class TextLabel final : public Control {
 public:
  explicit TextLabel(const ControlArgs& args);

  // The label's font with exactly these styles, redrawn at once.
  void setFontStyle(unsigned styles);

  Event onMouseEnter;
  Event onMouseLeave;

 private:
  static LRESULT CALLBACK Subclassed(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);
  void mouseMoved();
  void mouseLeft();

  Font font_;
  bool hovered_ = false;
};

}  // namespace kit
