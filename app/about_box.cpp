/*
 * Builds the box's contents when it opens and swaps them when a tab is picked. InitDialog fetches
 * the texts, lays out the centred controls and fills pages_ in step with the tab names, so that a
 * tab's index is also its index in pages_. TabViewUpdate goes through that list to show either the
 * logo controls or the text control.
 */
#include "app/about_box.h"

#include "app/main_window_util_base.h"
#include "llib/sys/license_terms.h"
#include "llib/sys/product_version.h"

namespace {

enum Page { kAboutPage, kTermsPage, kCreditsPage };

constexpr int kProgramIcon = 300;

}  // namespace

bool LAboutBox::Open(LWindow& parent) {
  // A box already on screen counts as opened, so a second call makes no second window.
  if (IsWindowValid()) return true;
  return LDialog::Open(parent.GetWindowRef(), "about", "LAbout");
}

void LAboutBox::InitDialog() {
  terms_.clear();
  credits_.clear();
  LGetLicenseTermsAndCredits(terms_, credits_);
  SetImageIcon(kLogo, kProgramIcon);
  SetStaticTextSize(102, 16);
  SetText(103, QMProductVersionText());
  AddHyperLinkWithStyle(kLink, "Qumara Web Page", LCustomGetURLWithProtocol().c_str(), 1, 0, 0, 200, 18);
  int width = 0, height = 0;
  GetWindowSize(width, height);
  int y = 152;
  // Sizes are measured here, so the texts and the text size must be set before. With a first
  // control 16 pixels high the next one starts at 152 + 16 + 8 = 176.
  for (int id : {102, 103, 104, kLink}) {
    const int w = MeasureStaticTextWidthPixels(id) + 4, h = MeasureStaticTextHeightPixels(id, w);
    MoveControlPixels(id, (width - w) / 2, y, w, h);
    y += h + 8;
  }
  pages_.clear();
  std::vector<const char*> names;
  pages_.push_back(kAboutPage);
  names.push_back("About");
  if (!terms_.empty()) {
    pages_.push_back(kTermsPage);
    names.push_back("License Terms");
  }
  if (!credits_.empty()) {
    pages_.push_back(kCreditsPage);
    names.push_back("Credits");
  }
  if (pages_.size() == 1) {
    // An empty list means no tabs: TabViewUpdate then shows the About page without asking the tab
    // control, which was not initialised.
    pages_.clear();
    ShowControl(kTabs, false);
  } else {
    names.push_back(nullptr);
    TABInit(kTabs, names.data());
    TABSetCurSel(kTabs, 0);
  }
  SetCaption("About Qumara Video Editor Free");
  TabViewUpdate();
}

void LAboutBox::Command(int command, int /*notification*/) {
  if (command == kTabs) TabViewUpdate();
}

void LAboutBox::TabViewUpdate() {
  int selected = pages_.empty() ? 0 : TABGetCurSel(kTabs);
  int page = selected >= 0 && selected < int(pages_.size()) ? pages_[selected] : kAboutPage;
  bool text = page != kAboutPage;
  if (text) SetText(kText, (page == kTermsPage ? terms_ : credits_).c_str());
  ShowControlRange(kLogo, 104, !text);
  ShowControl(kLink, !text);
  ShowControl(kText, text);
}
