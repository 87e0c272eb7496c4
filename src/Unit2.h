// The About window: what the program is, the checker it drives, and links to
// the web and mail addresses of both.
#pragma once
#include "Application.h"
#include "TextLabel.h"

namespace korvax {

class AboutForm final : public kit::Object {
 public:
  kit::Form* form = nullptr;
  kit::TextLabel* lbTitle = nullptr;
  kit::TextLabel* lbPurpose = nullptr;
  kit::TextLabel* lbCopyright = nullptr;
  kit::Button* btOk = nullptr;
  kit::TextLabel* lbSite = nullptr;
  kit::TextLabel* lbCheckerSite = nullptr;
  kit::TextLabel* lbChecker = nullptr;
  kit::TextLabel* lbCheckerAuthor = nullptr;
  kit::TextLabel* lbMailCaption = nullptr;
  kit::TextLabel* lbSiteCaption = nullptr;
  kit::TextLabel* lbMail = nullptr;

  void btOkClick(kit::Control& sender);
  void btOkKeyDown(kit::Control& sender, WORD& key);
  void LinkMouseEnter(kit::Control& sender);
  void LinkMouseLeave(kit::Control& sender);
  void SiteLinkClick(kit::Control& sender);
  void MailLinkClick(kit::Control& sender);
};

// Builds the About window hidden, centred on the screen, with its events
// bound; the form owns the returned object.
AboutForm& BuildAboutForm(kit::Application& app);

}  // namespace korvax
