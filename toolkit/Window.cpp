#include "Window.h"

#include <new>
#include <set>
#include <unordered_map>

#include "Cp1251.h"

using namespace text::literals;

namespace kit {

namespace {

// HWND -> object for every window and control we made. A map rather than
// GWLP_USERDATA, so that a foreign window is never taken for one of ours.
std::unordered_map<HWND, Window*>& Registry() {
  static std::unordered_map<HWND, Window*> map;
  return map;
}

void RegisterOnce(const wchar_t* name, int backgroundSysColor) {
  static std::set<std::wstring> done;
  if (!done.insert(name).second) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(backgroundSysColor + 1));
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

}  // namespace

std::wstring Wide(std::string_view text1251) {
  const std::u16string u = text::Utf16From1251(text1251);
  return std::wstring(u.begin(), u.end());
}

std::string Narrow(std::wstring_view wide) {
  return text::Cp1251FromUtf16(std::u16string(wide.begin(), wide.end()));
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    if (auto* self = static_cast<Window*>(cs->lpCreateParams)) self->attach(hwnd);
  }
  Window* self = Window::fromHandle(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  // A message whose handling was given up counts as handled.
  LRESULT result = 0;
  Guarded(hwnd, [&] { result = self->handleMessage(msg, wp, lp); });
  if (msg == WM_NCDESTROY) self->detach();
  return result;
}

void ReportFailure(HWND where, std::exception_ptr failure) noexcept {
  // A handler that fails again while the box is open (a repaint behind it)
  // is given up without a second box.
  static bool reporting = false;
  if (reporting) return;
  reporting = true;
  try {
    std::string text = "Ошибка в программе: команда прервана."_1251;
    try {
      std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
      text = "Не хватило памяти: команда прервана."_1251;
    } catch (const std::exception& e) {
      text += "\r\r";
      text += e.what();
    } catch (...) {
    }
    // The application's window owns the forms.
    HWND owner = where ? GetAncestor(where, GA_ROOT) : nullptr;
    while (HWND up = owner ? GetWindow(owner, GW_OWNER) : nullptr) owner = up;
    wchar_t caption[256] = L"";
    if (owner) GetWindowTextW(owner, caption, 256);
    MessageBoxW(owner, Wide(text).c_str(), caption, MB_OK | MB_SETFOREGROUND);
  } catch (...) {
    // Not even the message could be made: the command is given up silently.
  }
  reporting = false;
}

Window::~Window() { detach(); }

Window* Window::fromHandle(HWND hwnd) {
  auto it = Registry().find(hwnd);
  return it == Registry().end() ? nullptr : it->second;
}

void Window::attach(HWND hwnd) {
  hwnd_ = hwnd;
  Registry()[hwnd] = this;
}

void Window::detach() {
  if (!hwnd_) return;
  auto it = Registry().find(hwnd_);
  if (it != Registry().end() && it->second == this) Registry().erase(it);
  hwnd_ = nullptr;
}

void Window::create(const wchar_t* className, int backgroundSysColor, DWORD style, DWORD exStyle,
                    std::wstring_view caption, int left, int top, int width, int height,
                    HWND parent, int id) {
  RegisterOnce(className, backgroundSysColor);
  const std::wstring title(caption);
  CreateWindowExW(exStyle, className, title.c_str(), style, left, top, width, height, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                  this);
}

std::string Window::text() const {
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(hwnd_, buffer.data(), length + 1);
  buffer.resize(static_cast<size_t>(got > 0 ? got : 0));
  return Narrow(buffer);
}

void Window::setText(std::string_view text1251) { SetWindowTextW(hwnd_, Wide(text1251).c_str()); }

LRESULT Window::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (lp) {
        if (Window* child = fromHandle(reinterpret_cast<HWND>(lp))) {
          child->command(HIWORD(wp));
          return 0;
        }
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      if (Window* child = fromHandle(reinterpret_cast<HWND>(lp)))
        if (HBRUSH brush = child->ctlColor(reinterpret_cast<HDC>(wp)))
          return reinterpret_cast<LRESULT>(brush);
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace kit
