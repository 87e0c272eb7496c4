// The one settings file of a run: an ordinary Windows initialisation file in
// Windows-1251, reached only through the platform's private-profile
// functions, one key at a time, with nothing cached.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace korvax {

class SettingsFile {
 public:
  enum class Mode { Read, Write };

  SettingsFile(std::wstring path, std::wstring section) : path_(std::move(path)), section_(std::move(section)) {}

  // "KorvaxGUI.ini" in the folder of the running executable.
  static std::wstring BesideProgram();

  const std::wstring& path() const { return path_; }
  Mode mode() const { return mode_; }
  void setMode(Mode mode) { mode_ = mode; }

  // The stored text (Windows-1251) of the key; `fallback` when the file, the
  // section or the key is missing, empty when the key is stored empty. At
  // most 4095 characters.
  std::string readText(const wchar_t* key, std::string_view fallback) const;
  // The stored value as a decimal integer; `fallback` when missing.
  int readInt(const wchar_t* key, int fallback) const;
  // Stores the text (Windows-1251) under the key, creating the file, the
  // section and the key as needed; in write mode only. A file that cannot be
  // written loses the value without a word.
  void write(const wchar_t* key, std::string_view text) const;

 private:
  std::wstring path_;
  std::wstring section_;
  Mode mode_ = Mode::Read;
};

}  // namespace korvax
