// The settings of the main window: the three parameters and five options kept
// from one run to the next in "KorvaxGUI.ini" beside the program, their
// defaults, and the last layout steps at start-up.

#include "KxContract.h"
#include "SettingsFile.h"
#include "Unit1.h"

namespace korvax {

namespace {

// The keys bear the names of their controls; this order is the order of
// every read and every write.
struct EditSetting {
  const wchar_t* key;
  kit::Edit* MainForm::*box;
  const char* fallback;
};
constexpr EditSetting EditSettings[] = {
    {L"edContext", &MainForm::edContext, contract::DefaultContextText},
    {L"edPorog", &MainForm::edPorog, contract::DefaultThresholdText},
    {L"edFreq", &MainForm::edFreq, contract::DefaultFrequentText},
};

struct CheckSetting {
  const wchar_t* key;
  kit::CheckBox* MainForm::*box;
};
constexpr CheckSetting CheckSettings[] = {
    {L"chVopr", &MainForm::chVopr},   {L"chNames", &MainForm::chNames}, {L"chDic", &MainForm::chDic},
    {L"chShow", &MainForm::chShow},   {L"chRep", &MainForm::chRep},
};

}  // namespace

void MainForm::LoadSettings() {
  // The font in which the user reads the text and the report.
  reText->setFont(kit::Font{L"Courier New", 16, FW_NORMAL});
  reText->setAlign(kit::Align::Client);
  form->realign();

  settings.emplace(SettingsFile::BesideProgram(), L"Main");
  for (const EditSetting& s : EditSettings) {
    kit::Edit& box = *(this->*s.box);
    box.setText(settings->readText(s.key, s.fallback));
    // A key stored empty gives the default as well as a missing one.
    if (box.text().empty()) box.setText(s.fallback);
  }
  for (const CheckSetting& s : CheckSettings) (this->*s.box)->setChecked(settings->readInt(s.key, 0) != 0);

  // Three quarters as high as wide; the top-left corner stays where it is.
  form->setOuterSize(550, form->outerSize().cy);
  form->setOuterSize(550, form->outerSize().cx * 3 / 4);
}

// Runs from the window's destroy notification, while the controls still
// hold the user's values. Each value goes to the file on its own.
void MainForm::SaveSettings() {
  if (!settings) return;
  settings->setMode(SettingsFile::Mode::Write);
  for (const EditSetting& s : EditSettings) settings->write(s.key, (this->*s.box)->text());
  for (const CheckSetting& s : CheckSettings) settings->write(s.key, (this->*s.box)->checked() ? "1" : "0");
}

// The controls only: the defaults reach the file at the end of the run.
void MainForm::btDefaultClick(kit::Control&) {
  for (const EditSetting& s : EditSettings) (this->*s.box)->setText(s.fallback);
  for (const CheckSetting& s : CheckSettings) (this->*s.box)->setChecked(false);
}

}  // namespace korvax
