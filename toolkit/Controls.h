// The controls of a form: panels, labels, push buttons, single-line edit
// boxes, check boxes (and, in RichEdit.h, the rich-text edit). Each is made
// from a ControlArgs, gets a font of its own and its colours, and lives as
// long as the form that holds it.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "Window.h"

namespace kit {

class Control;

// An event handler, given the control that raised the event.
using Event = std::function<void(Control& sender)>;

// A method of a holder object as an event: Bind(this, &MainForm::btCheckClick).
template <class T>
Event Bind(T* holder, void (T::*method)(Control&)) {
  return [holder, method](Control& sender) { (holder->*method)(sender); };
}

struct Font {
  std::wstring face = L"MS Sans Serif";
  int height = 8;  // positive: the height of the character cell
  int weight = FW_NORMAL;
  bool italic = false, underline = false, strikeOut = false;
};

// A key going down at a control that the form did not take for itself; the
// handler may set the key to 0 to use it up.
using KeyEvent = std::function<void(Control& sender, WORD& key)>;

template <class T>
KeyEvent Bind(T* holder, void (T::*method)(Control&, WORD&)) {
  return [holder, method](Control& sender, WORD& key) { (holder->*method)(sender, key); };
}

// The text colour of labels, check boxes and edit boxes unless told otherwise.
constexpr COLORREF DefaultTextColor = RGB(8, 0, 0);

enum class Kind { Panel, Label, Button, CheckBox, Edit, RichEdit };
enum class Align { None, Top, Bottom, Client };

struct ControlArgs {
  Window& parent;
  int id = 0;
  std::string caption;  // Windows-1251
  int left = 0, top = 0;
  int width = 0, height = 0;  // 0 for a label or check box: fitted to the caption
  std::optional<Font> font = Font{};
};

class Control : public Window {
 public:
  ~Control() override;

  Kind kind() const { return kind_; }
  bool tabStop() const { return tabStop_; }
  Align align() const { return align_; }
  void setAlign(Align align) { align_ = align; }

  // Position and size in the parent's client area.
  RECT bounds() const;
  void setBounds(int left, int top, int width, int height);
  void setFont(const Font& font);
  virtual void setBackground(int sysColor);
  void setTextColor(COLORREF color) { textColor_ = color; }
  void focus() { SetFocus(hwnd_); }

  Event onClick;
  void click() {
    if (onClick) onClick(*this);
  }
  KeyEvent onKeyDown;

 protected:
  Control(Kind kind, bool tabStop, const wchar_t* className, DWORD style, DWORD exStyle,
          const ControlArgs& args);
  Control(Kind kind, const ControlArgs& args);  // for our own classes: creates nothing yet
  void adopt(const ControlArgs& args);          // font and size once the HWND exists
  // drawFlags: DT_NOPREFIX for a caption whose "&" is shown as it is.
  void fitToCaption(int extraWidth, int minHeight, UINT drawFlags = 0);
  HBRUSH ctlColor(HDC dc) override;
  void command(WORD code) override;
  HFONT font() const { return font_; }

 private:
  Kind kind_;
  bool tabStop_ = false;
  Align align_ = Align::None;
  HFONT font_ = nullptr;
  int background_ = COLOR_BTNFACE;
  COLORREF textColor_ = DefaultTextColor;
};

// A borderless container aligned to an edge of its form.
class Panel final : public Control {
 public:
  explicit Panel(const ControlArgs& args);
};

// One line of left-aligned text, sized to fit it; "&" underlines.
class Label final : public Control {
 public:
  explicit Label(const ControlArgs& args);
};

class Button final : public Control {
 public:
  explicit Button(const ControlArgs& args);
  // The frame of the window's default button.
  void setDefaultFrame(bool on);
};

class Edit final : public Control {
 public:
  explicit Edit(const ControlArgs& args);
};

// Two states, toggled by click or Space; sized to fit its caption.
class CheckBox final : public Control {
 public:
  explicit CheckBox(const ControlArgs& args);
  bool checked() const;
  void setChecked(bool on);
};

}  // namespace kit
