// A top-level window of the application: built hidden, owned by the
// application's window, laying out its aligned controls, with a minimum
// size, a destroy notification, a remembered focus control, default and
// cancel buttons and the keyboard focus navigation.
#pragma once
#include <bitset>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Controls.h"
#include "Navigation.h"

namespace kit {

class Application;

class Form final : public Window {
 public:
  // Outer top-left corner and client size; the window exists at once, hidden.
  Form(Application& app, std::string_view caption1251, int left, int top, int clientWidth,
       int clientHeight);
  ~Form() override;

  Application& application() const { return app_; }

  // Makes a control on this form (or on one of its panels: args.parent) and
  // keeps it; creation order is tab order.
  template <class C>
  C& add(const ControlArgs& args) {
    auto control = std::make_unique<C>(args);
    C& made = *control;
    controls_.push_back(std::move(control));
    return made;
  }
  // The holder object goes with the window, after the destroy notification.
  void own(std::unique_ptr<Object> holder) { holder_ = std::move(holder); }

  void setMinSize(int outerWidth, int outerHeight) { minSize_ = {outerWidth, outerHeight}; }
  // Without the minimise and maximise boxes (FormFrame.cpp).
  void removeFrameButtons();
  // A border that cannot be dragged; the client area keeps its size and the
  // outer size becomes both the smallest and the largest (FormFrame.cpp).
  void setFixedSize();
  void setNavigation(bool on) { navigation_ = on; }
  void setDefaultButton(Button& button);
  void setCancelButton(Button& button) { cancel_ = &button; }
  // Called at WM_DESTROY, while every control still exists.
  std::function<void()> onDestroy;
  // Whether the message loop shows the form when it starts.
  void setShownAtStart(bool on) { shownAtStart_ = on; }
  bool shownAtStart() const { return shownAtStart_; }

  void centre();
  SIZE outerSize() const;
  // Keeps the top-left corner.
  void setOuterSize(int width, int height);
  void realign();
  void show() { ShowWindow(hwnd_, SW_SHOWNORMAL); }
  void hide() { ShowWindow(hwnd_, SW_HIDE); }
  // Posted: takes effect when the message loop reaches it.
  void requestClose() { PostMessageW(hwnd_, WM_CLOSE, 0, 0); }

  // For a modal run: the close request ends it instead.
  void beginModal() { modal_ = true; }
  bool modal() const { return modal_; }

  // Tab, arrows, Enter and Esc, taken before the focused control sees them.
  // True when the message was used up.
  bool preTranslate(const MSG& msg);

 private:
  LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  Control* controlOf(HWND hwnd) const;
  int indexOf(const Control* control) const;
  std::vector<NavItem> navItems() const;
  KeyPress describe(NavKey key) const;
  void perform(KeyAction action, NavKey key);
  void restoreFocus();
  void closeRequest();
  bool keyDown(const MSG& msg);

  Application& app_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::unique_ptr<Object> holder_;
  POINT minSize_{0, 0};
  POINT maxSize_{0, 0};
  bool navigation_ = false;
  bool shownAtStart_ = true;
  bool modal_ = false;
  Button* default_ = nullptr;
  Button* cancel_ = nullptr;
  Control* remembered_ = nullptr;
  std::bitset<256> swallowUp_;  // keys whose going up is used up too
};

}  // namespace kit
