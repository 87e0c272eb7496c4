// The About window, built once at start-up and shown modally by btAboutClick (Unit1).
#include "Unit2.h"

#include <shellapi.h>

#include <memory>
#include <string>

#include "Cp1251.h"


using namespace text::literals;

namespace korvax {

namespace {

using kit::ControlArgs;

constexpr const char* Copyright = "© 2026 Команда Korvax GUI"_1251;
constexpr const char* CheckerAuthor = "Автор программы: команда проверщика Korvax"_1251;
// Written without a scheme: the click puts "http://" in front.
constexpr char Site[] = "korvax-gui.example.org";
constexpr char CheckerSite[] = "kx.korvax-gui.example.org";
// Shown by lbMail and the address of the mail target alike.
constexpr char Mail[] = "korvax-gui@example.org";

// The controls' IDs follow the order in which they are made.
enum ControlId {
  IdTitle = 1, IdChecker, IdCheckerAuthor, IdPurpose, IdCopyright, IdMailCaption, IdSiteCaption,
  IdSite, IdCheckerSite, IdMail, IdOk
};

kit::TextLabel& LabelAt(kit::Form& form, int id, const char* text, int left, int top) {
  return form.add<kit::TextLabel>(ControlArgs{form, id, text, left, top});
}

void BuildControls(AboutForm& a, kit::Form& f) {
  a.lbTitle = &LabelAt(f, IdTitle, "Графическая оболочка для программы \"Корвакс\""_1251, 16, 16);
  a.lbChecker = &LabelAt(f, IdChecker, "Программа \"Корвакс\""_1251, 16, 128);
  a.lbCheckerAuthor = &LabelAt(f, IdCheckerAuthor, CheckerAuthor, 16, 144);
  a.lbPurpose = &LabelAt(f, IdPurpose, "Проверка текстов на отсутствие тавтологий и удобочитаемость"_1251, 16, 32);
  a.lbCopyright = &LabelAt(f, IdCopyright, Copyright, 16, 56);
  a.lbMailCaption = &LabelAt(f, IdMailCaption, "Почта:"_1251, 16, 72);
  a.lbSiteCaption = &LabelAt(f, IdSiteCaption, "Сайт:"_1251, 16, 88);
  a.lbSite = &LabelAt(f, IdSite, Site, 56, 88);
  a.lbCheckerSite = &LabelAt(f, IdCheckerSite, CheckerSite, 16, 160);
  a.lbMail = &LabelAt(f, IdMail, Mail, 56, 72);
  a.btOk = &f.add<kit::Button>(ControlArgs{f, IdOk, "OK", 16, 208, 75, 25});
}

void BindEvents(AboutForm& a, kit::Form& f) {
  a.lbSite->onClick = kit::Bind(&a, &AboutForm::SiteLinkClick);
  a.lbCheckerSite->onClick = kit::Bind(&a, &AboutForm::SiteLinkClick);
  a.lbMail->onClick = kit::Bind(&a, &AboutForm::MailLinkClick);
  for (kit::TextLabel* link : {a.lbSite, a.lbCheckerSite, a.lbMail}) {
    link->onMouseEnter = kit::Bind(&a, &AboutForm::LinkMouseEnter);
    link->onMouseLeave = kit::Bind(&a, &AboutForm::LinkMouseLeave);
    link->setTextColor(GetSysColor(COLOR_HIGHLIGHT));
  }
  a.btOk->onClick = kit::Bind(&a, &AboutForm::btOkClick);
  a.btOk->onKeyDown = kit::Bind(&a, &AboutForm::btOkKeyDown);
  f.setDefaultButton(*a.btOk);
  f.setCancelButton(*a.btOk);
}

// The shell opens the target with the program registered for its scheme;
// whether it could is not the window's concern.
void Open(const std::string& target1251) {
  ShellExecuteW(nullptr, nullptr, kit::Wide(target1251).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

AboutForm& BuildAboutForm(kit::Application& app) {
  auto holder = std::make_unique<AboutForm>();
  AboutForm& a = *holder;
  kit::Form& form = app.addForm("О программе Korvax GUI"_1251, 0, 0, 362, 244);
  a.form = &form;
  form.own(std::move(holder));
  form.setShownAtStart(false);
  form.removeFrameButtons();

  BuildControls(a, form);
  BindEvents(a, form);

  // The border is fixed before centring, so the centre is that of the
  // window's final outer size; it is centred this once only.
  form.setFixedSize();
  form.centre();
  return a;
}

void AboutForm::btOkClick(kit::Control&) { form->requestClose(); }

void AboutForm::btOkKeyDown(kit::Control&, WORD& key) {
  if (key == VK_ESCAPE) form->requestClose();
}

void AboutForm::LinkMouseEnter(kit::Control& sender) {
  static_cast<kit::TextLabel&>(sender).setFontStyle(kit::Underline);
}

void AboutForm::LinkMouseLeave(kit::Control& sender) {
  static_cast<kit::TextLabel&>(sender).setFontStyle(kit::Plain);
}

void AboutForm::SiteLinkClick(kit::Control& sender) { Open("http://" + sender.text()); }

void AboutForm::MailLinkClick(kit::Control&) {
  Open(std::string("mailto:") + Mail + "?Subject=KorvaxGUI");
}

}  // namespace korvax
