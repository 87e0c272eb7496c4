// The main window, built control by control in the order of its tab stops.
#include "Unit1.h"

#include <commctrl.h>

#include <memory>

#include "Cp1251.h"
#include "KxContract.h"
#include "Unit2.h"

using namespace text::literals;

namespace korvax {

namespace {

using kit::ControlArgs;

constexpr int ButtonWidth = 90, ButtonHeight = 25;
constexpr int EditWidth = 41, EditHeight = 19;

// Every control's ID is its place among the window's controls, 1 to 21.
enum ControlId {
  // The values count up from 1 in the order in which the Build functions make the controls, ending
  // with IdText as 21. A new control therefore needs its name here at the place where it is made.
  IdBottom = 1, IdContext, IdLabelFreq, IdLabelPorog, IdCheck, IdExit, IdAbout, IdDefault,
  IdEditContext, IdEditPorog, IdEditFreq, IdVopr, IdNames, IdDic, IdShow, IdRep, IdTop,
  IdPaste, IdCopy, IdClear, IdText
};

// Labels and check boxes leave width and height at 0; buttons and edit boxes pass theirs.
ControlArgs At(kit::Window& parent, int id, const char* caption, int left, int top, int width = 0,
               int height = 0) {
  return ControlArgs{parent, id, caption, left, top, width, height};
}

ControlArgs ButtonAt(kit::Window& parent, int id, const char* caption, int left, int top) {
  return At(parent, id, caption, left, top, ButtonWidth, ButtonHeight);
}

// A borderless panel on an edge of the window, at once in its place.
kit::Panel& EdgePanel(kit::Form& form, int id, int height, kit::Align edge) {
  auto& panel = form.add<kit::Panel>(ControlArgs{form, id, "", 0, 0, 0, height, std::nullopt});
  panel.setAlign(edge);
  form.realign();
  return panel;
}

// The form makes and keeps each control, but `p` is its parent, so the coordinates count from the
// panel's corner. The lowest edit box ends at 136 + 19 = 155, inside the panel's height of 164.
void BuildBottomPanel(MainForm& m, kit::Form& form) {
  m.pnBottom = &EdgePanel(form, IdBottom, 164, kit::Align::Bottom);
  kit::Panel& p = *m.pnBottom;

  // The three labels follow the order of their IDs, not that on the screen: lbFreq at 120 is made
  // before lbPorog at 80.
  m.lbContext = &form.add<kit::Label>(At(p, IdContext, "&Длина контекста"_1251, 16, 40));
  m.lbFreq = &form.add<kit::Label>(At(p, IdLabelFreq, "Частотность &слов"_1251, 16, 120));
  m.lbPorog = &form.add<kit::Label>(At(p, IdLabelPorog, "Порог &чувствительности"_1251, 16, 80));

  auto bold = ButtonAt(p, IdCheck, "&Проверить"_1251, 16, 8);
  // Changes only this local copy of the arguments, so the other buttons keep the normal weight.
  bold.font->weight = FW_BOLD;
  m.btCheck = &form.add<kit::Button>(bold);
  m.btExit = &form.add<kit::Button>(ButtonAt(p, IdExit, "В&ыход"_1251, 112, 8));
  m.btAbout = &form.add<kit::Button>(ButtonAt(p, IdAbout, "&О программе"_1251, 216, 8));
  m.btDefault = &form.add<kit::Button>(ButtonAt(p, IdDefault, "По &умолчанию"_1251, 320, 8));

  // These texts stand only until LoadSettings puts in the stored values, or the same defaults
  // where none is stored.
  m.edContext = &form.add<kit::Edit>(At(p, IdEditContext, contract::DefaultContextText, 16, 56, EditWidth, EditHeight));
  m.edPorog = &form.add<kit::Edit>(At(p, IdEditPorog, contract::DefaultThresholdText, 16, 96, EditWidth, EditHeight));
  m.edFreq = &form.add<kit::Edit>(At(p, IdEditFreq, contract::DefaultFrequentText, 16, 136, EditWidth, EditHeight));

  m.chVopr = &form.add<kit::CheckBox>(At(p, IdVopr, "&Задавать вопросы"_1251, 208, 56));
  m.chNames = &form.add<kit::CheckBox>(At(p, IdNames, "Учитывать &имена"_1251, 208, 76));
  m.chDic = &form.add<kit::CheckBox>(At(p, IdDic, "Словарь в о&тчёт"_1251, 208, 96));
  m.chShow = &form.add<kit::CheckBox>(At(p, IdShow, "По&казывать Korvax"_1251, 208, 116));
  m.chRep = &form.add<kit::CheckBox>(At(p, IdRep, "Подро&бный отчёт"_1251, 208, 136));
}

void BuildTopPanel(MainForm& m, kit::Form& form) {
  m.pnTop = &EdgePanel(form, IdTop, 39, kit::Align::Top);
  kit::Panel& p = *m.pnTop;
  m.btPaste = &form.add<kit::Button>(ButtonAt(p, IdPaste, "&Вставить"_1251, 16, 8));
  m.btCopy = &form.add<kit::Button>(ButtonAt(p, IdCopy, "&Копировать"_1251, 112, 8));
  m.btClear = &form.add<kit::Button>(ButtonAt(p, IdClear, "О&чистить"_1251, 208, 8));
}

void BuildText(MainForm& m, kit::Form& form) {
  // Until the settings step makes it fill the window.
  m.reText = &form.add<kit::RichEdit>(
      ControlArgs{form, IdText, "", 8, 48, 433, 200, std::nullopt});
  m.reText->setCharFormatAll(L"Courier New", 24);
  // To the commands the hint is ordinary text: copying or checking takes it along unless it was
  // cleared or pasted over.
  m.reText->setText("(вставьте текст из буфера обмена)\r\n"_1251);
}

// Dereferences the button pointers, so both panels must be built first. The handlers keep the
// address of `m`, which stays valid because the form owns that object.
void BindEvents(MainForm& m, kit::Form& form) {
  m.btPaste->onClick = kit::Bind(&m, &MainForm::btPasteClick);
  m.btCopy->onClick = kit::Bind(&m, &MainForm::btCopyClick);
  m.btClear->onClick = kit::Bind(&m, &MainForm::btClearClick);
  m.btCheck->onClick = kit::Bind(&m, &MainForm::btCheckClick);
  form.setDefaultButton(*m.btCheck);
  m.btExit->onClick = kit::Bind(&m, &MainForm::btExitClick);
  form.setCancelButton(*m.btExit);
  m.btAbout->onClick = kit::Bind(&m, &MainForm::btAboutClick);
  m.btDefault->onClick = kit::Bind(&m, &MainForm::btDefaultClick);
}

}  // namespace

MainForm& BuildMainForm(kit::Application& app) {
  auto holder = std::make_unique<MainForm>(app);
  // Taken before the holder is moved into the form: the move passes on ownership, while the object
  // stays at its address.
  MainForm& m = *holder;
  kit::Form& form = app.addForm("Korvax GUI", 182, 110, 605, 432);
  form.setNavigation(true);
  m.form = &form;
  form.own(std::move(holder));
  // If the window is destroyed before LoadSettings has filled `settings`, SaveSettings returns
  // without writing.
  form.onDestroy = [&m] { m.SaveSettings(); };
  // Four to three, as 424 * 3 / 4 = 318; LoadSettings uses the same ratio for its width of 550,
  // giving 412.
  form.setMinSize(424, 318);
  InitCommonControls();  // before any control; no visual styles are asked for

  BuildBottomPanel(m, form);
  BuildTopPanel(m, form);
  BuildText(m, form);
  BindEvents(m, form);

  // The casts give the list one element type, since Edit and RichEdit pointers differ.
  for (kit::Control* box : {static_cast<kit::Control*>(m.edContext), static_cast<kit::Control*>(m.reText),
                            static_cast<kit::Control*>(m.edPorog), static_cast<kit::Control*>(m.edFreq)})
    box->setBackground(COLOR_WINDOW);
  form.centre();
  app.setMinimiseForm(form);
  // Comes last because it writes to the edit and check boxes and lays out reText between the
  // finished panels.
  m.LoadSettings();
  return m;
}

void MainForm::btAboutClick(kit::Control&) {
  // `about` is null until wWinMain sets it, after this window is built; until then a click does
  // nothing.
  if (about && about->form) app.runModal(*about->form);
}

}  // namespace korvax
