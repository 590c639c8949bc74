#include "app/about_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "llib/gui/dialog.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/license_terms.h"

namespace {

class AboutBoxTest : public qmtest::ModalWindowTest {
protected:
  void TearDown() override {
    LRemoveLicenseTermsAndCredits();
    ModalWindowTest::TearDown();
  }
  // Opens the box over a plain window and reads it.
  void OpenAndRead(const std::function<void(LAboutBox&)>& read) {
    LDialog parent;
    LDialog::OpenGenData data;
    data.width = 200;
    data.height = 100;
    data.caption = "Parent";
    qmtest::Later([&] {
      LAboutBox box;
      EXPECT_TRUE(box.Open(parent));
      platform::ui::test::RunPendingEvents();
      read(box);
      box.Close();
      parent.PostCommand(kLCommandCancel);
    });
    qmtest::ModalWatchdog watchdog(parent, 15000);
    parent.Open(nullptr, data);
  }
};

TEST_F(AboutBoxTest, WithoutTermsNoTabRowShowsAndTheAboutPageIsUp) {
  LRemoveLicenseTermsAndCredits();
  bool tabs = true, about = false, text = true;
  std::string caption;
  OpenAndRead([&](LAboutBox& box) {
    tabs = box.IsControlVisible(LAboutBox::kTabs);
    about = box.IsControlVisible(102);
    text = box.IsControlVisible(LAboutBox::kText);
    char buffer[260] = "";
    box.GetCaption(buffer, sizeof buffer);
    caption = buffer;
  });
  EXPECT_FALSE(tabs);
  EXPECT_TRUE(about);
  EXPECT_FALSE(text);
  EXPECT_EQ(caption, "About Qumara Video Editor Free");
}

TEST_F(AboutBoxTest, FourComponentsTermsShareTheLicenceTabAndNoCreditsTabShows) {
  LRemoveLicenseTermsAndCredits();
  for (const char* terms : {"FFmpeg", "libyuv", "LAME", "SDL"})
    LInstallLicenseTermsAndCredits(terms, "");
  int count = 0;
  std::string shown;
  OpenAndRead([&](LAboutBox& box) {
    count = box.TABGetCount(LAboutBox::kTabs);
    box.TABSetCurSel(LAboutBox::kTabs, 1);
    box.TabViewUpdate();
    LStringLongTemplate<char> text;
    box.GetText(LAboutBox::kText, text);
    shown = text.GetString();
  });
  EXPECT_EQ(count, 2);  // About, License Terms
  const std::string s = kLLicenseTermsSeparator;
  std::string expected = "FFmpeg" + s + "libyuv" + s + "LAME" + s + "SDL";
  // The text control may show line ends as it likes; compare without CR.
  std::erase(expected, '\r');
  std::erase(shown, '\r');
  EXPECT_EQ(shown, expected);
}

}  // namespace
