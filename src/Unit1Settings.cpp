// The settings of the main window: its last layout steps at start-up, and
// the default values of the parameters and options.
#include "Unit1.h"

void MainForm::LoadSettings() {
  // The font in which the user reads the text and the report.
  reText->setFont(kit::Font{L"Courier New", 16, FW_NORMAL});
  reText->setAlign(kit::Align::Client);
  form->realign();
  // Three quarters as high as wide; the top-left corner stays where it is.
  form->setOuterSize(550, form->outerSize().cy);
  form->setOuterSize(550, form->outerSize().cx * 3 / 4);
}

void MainForm::SaveSettings() {}

void MainForm::btDefaultClick(kit::Control&) {
  edContext->setText("9");
  edPorog->setText("600");
  edFreq->setText("50");
  for (kit::CheckBox* box : {chVopr, chNames, chDic, chShow, chRep}) box->setChecked(false);
}
