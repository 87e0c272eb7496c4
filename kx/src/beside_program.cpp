/*
 * Locates files in the running executable's folder and opens them by UTF-8 path; Windows needs
 * conversions to and from UTF-16, while elsewhere the path bytes pass through unchanged.
 */
#include "beside_program.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kx {

#ifdef _WIN32
std::string BesideProgram(const std::string& name) {
  wchar_t wide[32768];
  const DWORD n = GetModuleFileNameW(nullptr, wide, 32768);
  // 0 is a failure, and the full buffer size means the path was cut short.
  if (n == 0 || n >= 32768) return name;
  std::wstring path(wide, n);
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return name;
  path.resize(slash + 1);
  // The first call only measures; with an explicit length no NUL is counted, so the name can
  // follow directly.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(), bytes, nullptr, nullptr);
  return utf8 + name;
}

std::FILE* OpenUtf8Path(const std::string& path) {
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), nullptr, 0);
  // An empty path or invalid UTF-8 ends here and is tried as plain bytes.
  if (n <= 0) return std::fopen(path.c_str(), "rb");
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
  return _wfopen(wide.c_str(), L"rb");
}
#else
std::string BesideProgram(const std::string& name) {
  char buffer[4096];
  // readlink writes no terminating NUL, so n alone marks the end.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return name;
  const std::string path(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  // "/opt/kx/kx" has its last slash at 7, so "/opt/kx/" is kept.
  return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

std::FILE* OpenUtf8Path(const std::string& path) { return std::fopen(path.c_str(), "rb"); }
#endif

}  // namespace kx
