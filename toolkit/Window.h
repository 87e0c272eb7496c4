// The base of every window object of the toolkit: the HWND it stands for,
// the one window procedure of our own classes, and the hand-off of a child
// control's WM_COMMAND and WM_CTLCOLOR* back to the control's object.
#pragma once
#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

namespace kit {

// The program's text is Windows-1251; it becomes UTF-16 only at the wide
// Win32 calls, here.
std::wstring Wide(std::string_view text1251);
std::string Narrow(std::wstring_view wide);

// The one procedure of our own window classes.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Tells the user that a command was given up for the C++ exception that
// left it: a message box owned by the application's window (the last owner
// of the window that holds `where`) and titled with its caption, OK only.
// Throws nothing.
void ReportFailure(HWND where, std::exception_ptr failure) noexcept;

// Runs `work`, a handler or what calls one, so that no C++ exception leaves
// it: the system's code that called it cannot be unwound through. False
// when the work was given up, after the user has been told.
template <class Work>
bool Guarded(HWND where, Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    ReportFailure(where, std::current_exception());
    return false;
  }
}

// What a window owns besides its controls (the holder object of a form).
class Object {
 public:
  virtual ~Object() = default;
};

class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND handle() const { return hwnd_; }
  // The object of one of our windows or controls; nullptr for any other.
  static Window* fromHandle(HWND hwnd);

  virtual std::string text() const;
  virtual void setText(std::string_view text1251);
  bool visible() const { return hwnd_ && IsWindowVisible(hwnd_); }
  bool enabled() const { return hwnd_ && IsWindowEnabled(hwnd_); }

 protected:
  Window() = default;
  void attach(HWND hwnd);
  void detach();
  // Creates a window of one of our own classes (registered on first use),
  // its messages arriving at handleMessage from WM_NCCREATE on.
  void create(const wchar_t* className, int backgroundSysColor, DWORD style, DWORD exStyle,
              std::wstring_view caption, int left, int top, int width, int height, HWND parent,
              int id);
  virtual LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp);
  // A child control's own notification and colours, sent by the parent.
  virtual void command(WORD /*code*/) {}
  virtual HBRUSH ctlColor(HDC /*dc*/) { return nullptr; }

  HWND hwnd_ = nullptr;

 private:
  friend LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
};

}  // namespace kit
