/*
 * Opens the real box over a modal parent and checks its controls, pixels and texts. The steps are
 * queued first and run inside the parent's modal loop; they copy what they read into locals, and
 * the expectations on those follow once the parent has closed. The registered terms are shared by
 * the whole process, so each test clears them before it sets up its own.
 */
#include "app/about_box.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <functional>
#include <string>

#include "llib/gui/dialog.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/license_terms.h"

namespace {

class AboutBoxTest : public qmtest::ModalWindowTest {
protected:
  void TearDown() override {
    // Removed here as well, so that terms installed by one test do not reach the next.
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
    // Queued before the parent's Open below, which does not return until the parent closes. The
    // cancel posted as the last step ends that wait.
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
  // Each flag starts as the opposite of what is expected, so the test fails if the reading never
  // ran.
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

TEST_F(AboutBoxTest, TheAboutPageShowsTheProgramsIconAndItsLinkAndOKClosesTheBox) {
  LRemoveLicenseTermsAndCredits();
  // Terms without credits give two pages, so this box has a tab row and the About page is the
  // first of its tabs.
  LInstallLicenseTermsAndCredits("FFmpeg", "");
  LDialog parent;
  LDialog::OpenGenData data;
  data.width = 600;
  data.height = 500;
  data.caption = "Parent";
  QImage logo;
  std::string link;
  bool linkShown = false, closed = false;
  qmtest::Later([&] {
    LAboutBox box;
    ASSERT_TRUE(box.Open(parent));
    platform::ui::test::RunPendingEvents();
    logo = qmtest::ControlWidget(box, LAboutBox::kLogo)->grab().toImage();
    char text[260] = "";
    box.GetStaticText(LAboutBox::kLink, text, sizeof text);
    link = text;
    linkShown = box.IsControlVisible(LAboutBox::kLink);
    platform::ui::NativeWidget(box.GetWindowRef())
        ->grab()
        .save(QString::fromStdString(qmtest::ArtifactsFolder() + "/about_box.png"));
    qmtest::ClickControl(box, kLCommandOk);
    // The loop has to run for the click to take effect, so the test waits up to five seconds for
    // the window to go.
    platform::ui::test::RunMainLoopUntil([&] { return !box.IsWindowValid(); }, 5000);
    closed = !box.IsWindowValid();
    parent.PostCommand(kLCommandCancel);
  });
  qmtest::ModalWatchdog watchdog(parent, 15000);
  parent.Open(nullptr, data);
  // The icon's slate frame and its orange sweep, not an empty area.
  int slate = 0, orange = 0;
  for (int y = 0; y < logo.height(); ++y) {
    for (int x = 0; x < logo.width(); ++x) {
      const QColor c = logo.pixelColor(x, y);
      // The comparison adds 1 for a matching pixel. The differences of the three channels are
      // summed: 5 off in each gives 15, which is under 24 and counts, while 8 off in each gives 24
      // and does not.
      slate += std::abs(c.red() - 0x2B) + std::abs(c.green() - 0x33) + std::abs(c.blue() - 0x40) < 24;
      orange += std::abs(c.red() - 0xF0) + std::abs(c.green() - 0x8C) + std::abs(c.blue() - 0x1C) < 48;
    }
  }
  // More than a tenth of the area must be slate, over 1000 pixels of a 100 by 100 image. An empty
  // image fails too, as 0 is not greater than 0.
  EXPECT_GT(slate, logo.width() * logo.height() / 10);
  EXPECT_GT(orange, 0);
  EXPECT_EQ(link, "Qumara Web Page");
  EXPECT_TRUE(linkShown);
  EXPECT_TRUE(closed);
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
    // Called directly, so the text is filled in whether or not a selection made by code reaches
    // Command.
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
