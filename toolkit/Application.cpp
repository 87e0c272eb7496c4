#include "Application.h"

namespace kit {

namespace {

// No visible area: a zero-sized popup in the middle of the screen. Being
// shown and owning the forms, it is the one that has the task-bar entry.
constexpr DWORD ApplicationStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;

bool IsInput(UINT msg) {
  return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST);
}

}  // namespace

Application::Application(std::string_view caption1251) {
  create(L"KitApplication", COLOR_BTNFACE, ApplicationStyle, 0, Wide(caption1251),
         GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, 0);
}

Application::~Application() {
  // Destroying the owner destroys the forms' windows first; their objects go
  // after that.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  forms_.clear();
}

Form& Application::addForm(std::string_view caption1251, int left, int top, int clientWidth,
                           int clientHeight) {
  forms_.push_back(std::make_unique<Form>(*this, caption1251, left, top, clientWidth, clientHeight));
  return *forms_.back();
}

int Application::run() {
  ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  for (auto& form : forms_)
    if (form->handle() && form->shownAtStart()) form->show();
  MSG msg;
  while (!terminated_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    dispatch(msg);
  }
  return 0;
}

void Application::dispatch(MSG& msg) {
  if (msg.hwnd) {
    auto* form = dynamic_cast<Form*>(fromHandle(GetAncestor(msg.hwnd, GA_ROOT)));
    // A disabled form (behind a modal one) takes no keys or clicks, even
    // where its focus was left on one of its controls.
    if (form && !form->enabled() && IsInput(msg.message)) return;
    // The keys that the form takes run handlers too (Enter clicks the
    // default button); one that fails uses the key up.
    bool used = false;
    if (form && (!Guarded(msg.hwnd, [&] { used = form->preTranslate(msg); }) || used)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void Application::runModal(Form& form) {
  std::vector<Form*> disabled;
  for (auto& other : forms_)
    if (other.get() != &form && other->handle() && other->enabled()) {
      EnableWindow(other->handle(), FALSE);
      disabled.push_back(other.get());
    }
  Form* const outer = modal_;
  modal_ = &form;
  form.beginModal();
  form.show();
  bringModalForward();
  MSG msg;
  while (form.modal() && !terminated_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      break;
    }
    dispatch(msg);
  }
  modal_ = outer;
  // Enabled again before the modal form goes, so the activation returns to them.
  for (Form* other : disabled)
    if (other->handle()) EnableWindow(other->handle(), TRUE);
  if (form.handle()) form.hide();
  if (!disabled.empty() && disabled.front()->handle()) SetActiveWindow(disabled.front()->handle());
}

void Application::bringModalForward() {
  if (modal_ && modal_->handle()) SetForegroundWindow(modal_->handle());
}

void Application::terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

void Application::minimise() {
  hiddenByMinimise_.clear();
  for (auto& form : forms_)
    if (form->visible()) {
      hiddenByMinimise_.push_back(form.get());
      form->hide();
    }
  ShowWindow(hwnd_, SW_MINIMIZE);
}

// Hidden, a form keeps whether it was maximised: showing it again brings
// back the state it had.
void Application::restoreFromMinimised() {
  if (hiddenByMinimise_.empty()) return;
  const std::vector<Form*> forms = std::move(hiddenByMinimise_);
  hiddenByMinimise_.clear();
  for (Form* form : forms)
    if (form->handle()) ShowWindow(form->handle(), SW_SHOW);
  if (lastActive_ && lastActive_->handle()) SetActiveWindow(lastActive_->handle());
}

LRESULT Application::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      terminate();
      // During a modal showing a handler of a form is still running: the
      // windows go when the loops have ended (the destructor).
      if (!modal_) DestroyWindow(hwnd_);
      return 0;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_RESTORE) {
        const LRESULT result = DefWindowProcW(hwnd_, msg, wp, lp);
        restoreFromMinimised();
        return result;
      }
      // Minimise from the task-bar entry: the same as from the main form.
      if ((wp & 0xFFF0) == SC_MINIMIZE) {
        if (!IsIconic(hwnd_)) minimise();
        return 0;
      }
      break;
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED) restoreFromMinimised();
      return 0;
    case WM_ACTIVATE:
      // The invisible window hands the activation on to the form last active.
      if (LOWORD(wp) != WA_INACTIVE && !IsIconic(hwnd_) && lastActive_ && lastActive_->visible() &&
          lastActive_->enabled())
        SetActiveWindow(lastActive_->handle());
      return 0;
  }
  return Window::handleMessage(msg, wp, lp);
}

}  // namespace kit
