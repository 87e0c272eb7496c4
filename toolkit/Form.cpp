#include "Form.h"

#include <algorithm>

#include "Application.h"

namespace kit {

namespace {

constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int Margin = 2;  // around the aligned controls

NavKey KeyOf(WPARAM vk) {
  switch (vk) {
    case VK_TAB: return NavKey::Tab;
    case VK_LEFT: return NavKey::Left;
    case VK_RIGHT: return NavKey::Right;
    case VK_UP: return NavKey::Up;
    case VK_DOWN: return NavKey::Down;
    case VK_PRIOR: return NavKey::PageUp;
    case VK_NEXT: return NavKey::PageDown;
    case VK_RETURN: return NavKey::Enter;
    case VK_ESCAPE: return NavKey::Escape;
    default: return NavKey::Other;
  }
}

FocusKind FocusKindOf(const Control* control) {
  if (!control) return FocusKind::None;
  switch (control->kind()) {
    case Kind::Button: return FocusKind::Button;
    case Kind::CheckBox: return FocusKind::CheckBox;
    case Kind::Edit: return FocusKind::Edit;
    case Kind::RichEdit: return FocusKind::RichEdit;
    default: return FocusKind::Other;
  }
}

bool Usable(const Control* control) { return control && control->visible() && control->enabled(); }

bool Down(int vk) { return GetKeyState(vk) < 0; }

bool ButtonDown(UINT mouseMsg) {
  return mouseMsg == WM_LBUTTONDOWN || mouseMsg == WM_RBUTTONDOWN || mouseMsg == WM_MBUTTONDOWN ||
         mouseMsg == WM_XBUTTONDOWN;
}

}  // namespace

Form::Form(Application& app, std::string_view caption1251, int left, int top, int clientWidth,
           int clientHeight)
    : app_(app) {
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, FormStyle, FALSE, 0);
  create(L"KitForm", COLOR_BTNFACE, FormStyle, 0, Wide(caption1251), left, top,
         outer.right - outer.left, outer.bottom - outer.top, app.handle(), 0);
}

Form::~Form() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void Form::setDefaultButton(Button& button) {
  if (default_) default_->setDefaultFrame(false);
  default_ = &button;
  button.setDefaultFrame(true);
}

void Form::centre() {
  const SIZE size = outerSize();
  const int left = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE Form::outerSize() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void Form::setOuterSize(int width, int height) {
  SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Top and bottom controls take their heights across the full width, in
// creation order, each 2 pixels from the edges and from one another; the
// client-filling control takes what is left.
void Form::realign() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int left = Margin, width = std::max<int>(0, client.right - 2 * Margin);
  int top = Margin, bottom = client.bottom - Margin;
  Control* filler = nullptr;
  for (auto& control : controls_) {
    if (GetParent(control->handle()) != hwnd_) continue;
    const RECT b = control->bounds();
    const int height = b.bottom - b.top;
    switch (control->align()) {
      case Align::Top:
        control->setBounds(left, top, width, height);
        top += height + Margin;
        break;
      case Align::Bottom:
        bottom -= height;
        control->setBounds(left, bottom, width, height);
        bottom -= Margin;
        break;
      case Align::Client: filler = control.get(); break;
      case Align::None: break;
    }
  }
  if (filler) filler->setBounds(left, top, width, std::max(0, bottom - top));
}

Control* Form::controlOf(HWND hwnd) const {
  for (auto& control : controls_)
    if (control->handle() == hwnd) return control.get();
  return nullptr;
}

int Form::indexOf(const Control* control) const {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].get() == control) return static_cast<int>(i);
  return -1;
}

std::vector<NavItem> Form::navItems() const {
  std::vector<NavItem> items;
  items.reserve(controls_.size());
  for (auto& control : controls_) {
    RECT r{};
    GetWindowRect(control->handle(), &r);
    items.push_back({Rect{r.left, r.top, r.right, r.bottom}, control->tabStop() && Usable(control.get())});
  }
  return items;
}

KeyPress Form::describe(NavKey key) const {
  const Control* focused = controlOf(GetFocus());
  KeyPress press;
  press.key = key;
  press.shift = Down(VK_SHIFT);
  press.ctrl = Down(VK_CONTROL);
  press.alt = Down(VK_MENU);
  press.focus = FocusKindOf(focused);
  press.focusIsDefault = focused && focused == default_;
  press.defaultUsable = Usable(default_);
  press.cancelUsable = Usable(cancel_);
  press.navigation = navigation_;
  return press;
}

void Form::perform(KeyAction action, NavKey key) {
  const int current = indexOf(controlOf(GetFocus()));
  int target = -1;
  switch (action) {
    case KeyAction::ClickDefault: default_->click(); return;
    case KeyAction::ClickCancel: cancel_->click(); return;
    case KeyAction::TabNext: target = NextTabStop(navItems(), current, true); break;
    case KeyAction::TabPrevious: target = NextTabStop(navItems(), current, false); break;
    case KeyAction::Arrow: target = ArrowTarget(navItems(), current, key); break;
    case KeyAction::Pass: return;
  }
  if (target >= 0) controls_[static_cast<size_t>(target)]->focus();
}

bool Form::preTranslate(const MSG& msg) {
  const size_t vk = msg.wParam & 0xFF;
  if (msg.message == WM_KEYUP) {
    if (!swallowUp_.test(vk)) return false;
    swallowUp_.reset(vk);
    return true;
  }
  if (msg.message != WM_KEYDOWN) return false;
  const NavKey key = KeyOf(msg.wParam);
  const KeyAction action = key == NavKey::Other ? KeyAction::Pass : DecideKey(describe(key));
  if (action == KeyAction::Pass) return keyDown(msg);
  swallowUp_.set(vk);
  perform(action, key);
  return true;
}

// The control's own key-down event, for a key the form left to it. True
// when the handler used the key up.
bool Form::keyDown(const MSG& msg) {
  Control* control = controlOf(msg.hwnd);
  if (!control || !control->onKeyDown) return false;
  WORD key = static_cast<WORD>(msg.wParam);
  control->onKeyDown(*control, key);
  return key == 0;
}

void Form::restoreFocus() {
  Control* target = remembered_ && Usable(remembered_) ? remembered_ : nullptr;
  if (!target) {
    const int first = NextTabStop(navItems(), -1, true);
    if (first >= 0) target = controls_[static_cast<size_t>(first)].get();
  }
  if (target) target->focus();
}

void Form::closeRequest() {
  if (app_.mainForm() == this) {
    app_.terminate();
    // During a modal showing a handler of this form is still running: the
    // window goes with the application once the loops have ended.
    if (!app_.modalForm()) DestroyWindow(hwnd_);
  } else {
    modal_ = false;
    hide();
  }
}

LRESULT Form::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      if (minSize_.x > 0) info->ptMinTrackSize = minSize_;
      if (maxSize_.x > 0) info->ptMaxTrackSize = maxSize_;
      return 0;
    }
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED) realign();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        if (Control* focused = controlOf(GetFocus())) remembered_ = focused;
        return 0;
      }
      app_.formActivated(*this);
      if (!HIWORD(wp)) restoreFocus();  // not while minimised
      return 0;
    case WM_SETFOCUS:
      restoreFocus();
      return 0;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_MINIMIZE && app_.minimiseForm() == this) {
        app_.minimise();
        return 0;
      }
      break;
    case WM_SETCURSOR:
      // A disabled form takes no clicks; one on it while another form is
      // shown modally brings that form forward.
      if (!enabled() && ButtonDown(HIWORD(lp))) app_.bringModalForward();
      break;
    case WM_CLOSE:
      closeRequest();
      return 0;
    case WM_DESTROY:
      if (onDestroy) onDestroy();
      return 0;
    case WM_NCDESTROY:
      // The controls' windows are gone by now; their objects and the holder
      // go with the form's window.
      holder_.reset();
      remembered_ = default_ = cancel_ = nullptr;
      controls_.clear();
      break;
  }
  return Window::handleMessage(msg, wp, lp);
}

}  // namespace kit
