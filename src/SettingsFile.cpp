#include "SettingsFile.h"

#include "SettingsPath.h"

namespace korvax {

namespace {

// The profile functions keep a file without a byte-order mark as ANSI text and
// convert between it and UTF-16 with the system's ANSI code page. Handing them
// our Windows-1251 bytes as that code page's own UTF-16 makes them store and
// return exactly those bytes on any single-byte code page; passing real
// Cyrillic UTF-16 would lose it to "?" wherever the code page is not 1251.
// (The ANSI forms of the functions would keep the bytes too, but would also
// squeeze the file's path through the code page, losing a Cyrillic folder.)
std::wstring AsAnsiCodePage(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return wide;
}

std::string FromAnsiCodePage(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n, nullptr,
                      nullptr);
  return bytes;
}

std::wstring OwnExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);  // cut short: try again with more room
  }
}

}  // namespace

std::wstring SettingsFile::BesideProgram() {
  const std::wstring exe = OwnExecutablePath();
  const std::u16string ini =
      SettingsPathBeside(std::u16string_view(reinterpret_cast<const char16_t*>(exe.data()), exe.size()));
  return std::wstring(reinterpret_cast<const wchar_t*>(ini.data()), ini.size());
}

std::string SettingsFile::readText(const wchar_t* key, std::string_view fallback) const {
  wchar_t buffer[4096];
  const DWORD n = GetPrivateProfileStringW(section_.c_str(), key, AsAnsiCodePage(fallback).c_str(), buffer,
                                           4096, path_.c_str());
  return FromAnsiCodePage(std::wstring_view(buffer, n));
}

int SettingsFile::readInt(const wchar_t* key, int fallback) const {
  return static_cast<int>(GetPrivateProfileIntW(section_.c_str(), key, fallback, path_.c_str()));
}

void SettingsFile::write(const wchar_t* key, std::string_view text) const {
  if (mode_ != Mode::Write) return;
  WritePrivateProfileStringW(section_.c_str(), key, AsAnsiCodePage(text).c_str(), path_.c_str());
}

}  // namespace korvax
