// The main window: its holder object with the references to its controls
// and every handler of the window.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "Application.h"
#include "RichEdit.h"
#include "SettingsFile.h"

namespace korvax {

class AboutForm;

class MainForm final : public kit::Object {
 public:
  explicit MainForm(kit::Application& app) : app(app) {}

  kit::Application& app;
  kit::Form* form = nullptr;
  kit::RichEdit* reText = nullptr;
  kit::Panel* pnTop = nullptr;
  kit::Button* btPaste = nullptr;
  kit::Button* btCopy = nullptr;
  kit::Button* btClear = nullptr;
  kit::Panel* pnBottom = nullptr;
  kit::Button* btCheck = nullptr;
  kit::Button* btExit = nullptr;
  kit::Button* btAbout = nullptr;
  kit::Button* btDefault = nullptr;
  kit::Label* lbContext = nullptr;
  kit::Edit* edContext = nullptr;
  kit::Label* lbPorog = nullptr;
  kit::Edit* edPorog = nullptr;
  kit::Label* lbFreq = nullptr;
  kit::Edit* edFreq = nullptr;
  kit::CheckBox* chVopr = nullptr;
  kit::CheckBox* chNames = nullptr;
  kit::CheckBox* chDic = nullptr;
  kit::CheckBox* chShow = nullptr;
  kit::CheckBox* chRep = nullptr;

  // The About window, built hidden at start-up after this one; btAboutClick shows it.
  AboutForm* about = nullptr;
  // Made by LoadSettings and kept to the end of the run, so that the values
  // go back to the file read then, whatever happens to the current directory.
  std::optional<SettingsFile> settings;

  // Clipboard and window commands (Unit1Text.cpp).
  void btPasteClick(kit::Control& sender);
  void btCopyClick(kit::Control& sender);
  void btClearClick(kit::Control& sender);
  void btExitClick(kit::Control& sender);
  // The check command (Unit1Check.cpp).
  void btCheckClick(kit::Control& sender);
  // Settings (Unit1Settings.cpp).
  void btDefaultClick(kit::Control& sender);
  void LoadSettings();
  void SaveSettings();
  // The About window (Unit1.cpp).
  void btAboutClick(kit::Control& sender);
};

// Builds the main window hidden, with every control, its events bound and
// the settings loaded; the form owns the returned object.
MainForm& BuildMainForm(kit::Application& app);

// Runs the command line in a console of its own, shown or hidden by
// `showWindow`, and waits for its end: its exit code, or ExecFailed when it
// could not be started (also for a command line longer than MaxCommandLine,
// which is never cut).
std::uint32_t ExecAndWait(std::string_view commandLine, std::uint16_t showWindow);

}  // namespace korvax
