/*
 * Drives the alert for unopened addresses through real failures of the opener program found on
 * PATH. The fixture installs the alert as the handler and restores PATH afterwards. Each test
 * first starts a timer that will press "Copy Address", then asks for an address to be opened and
 * runs the main loop until that address arrives on the clipboard.
 */
#include "llib/gui/address_not_opened_alert.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QString>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "llib/gui/application.h"
#include "llib/gui/clipboard.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/cf_url.h"
#include "llib/sys/web_pages.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/standard_alert.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;

// The alert's texts, and its "Copy Address" button pressed.
struct Seen {
  std::string texts;
  bool shown = false;
};

// Looks for the alert from inside its own modal loop, which the main loop's job runs.
void CopyFromTheAlertWhenItShows(Seen& seen, QTimer& look, const char* screenshot) {
  // The alert blocks in its own loop, so a repeating timer looks for it every 20 ms.
  look.setInterval(20);
  // The slot keeps references to seen and look, so both must live until the alert has been
  // handled; the tests hold them as locals to their end.
  QObject::connect(&look, &QTimer::timeout, [&seen, &look, screenshot] {
    ui::Window* alert = LApplication::GetFrontMostModalWindow();
    if (alert == nullptr || !alert->IsVisible()) return;
    // Stopped before the click, so that the timer cannot handle the same alert twice.
    look.stop();
    seen.shown = true;
    ui::View* copy = nullptr;
    for (ui::View* view : alert->GetContentView()->GetSubviews()) {
      // The alert puts a zero-width space after each '&'; without removing it the address could
      // not be found in the text.
      seen.texts += QString::fromStdString(view->GetTitle()).remove(QChar(0x200B)).toStdString() + "\n";
      const ui::ControlID id = view->GetControlID();
      if (id.signature == ui::kAlertControlSignature && id.id == ui::kAlertOtherButton) copy = view;
    }
    ui::NativeWidget(alert)->grab().save(QString::fromStdString(qmtest::ArtifactsFolder() + "/" + screenshot));
    ASSERT_NE(copy, nullptr);
    QWidget* button = ui::NativeWidget(copy);
    // The click ends the alert's loop, and only then is the address copied.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  });
  look.start();
}

class AddressNotOpenedAlertTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    oldPath_ = getenv("PATH") != nullptr ? getenv("PATH") : "";
    LInstallAddressNotOpenedAlert();
  }
  void TearDown() override {
    // The handler is process-wide, so it is cleared before other tests run.
    LCFURL::SetNotOpenedHandler(nullptr);
    setenv("PATH", oldPath_.c_str(), 1);
    ModalWindowTest::TearDown();
  }
  // An opener on PATH that answers as xdg-open does when no program takes an address.
  void PutAFailingOpenerOnPath() {
    const std::string script = bin_.file("xdg-open");
    ASSERT_TRUE(qmtest::WriteFile(
        script, "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n"));
    // Without the execute bit the script could not be started as a program.
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    // Placed in front of the old PATH, so this script is found before an installed xdg-open.
    setenv("PATH", (bin_.path() + ":" + oldPath_).c_str(), 1);
  }
  qmtest::TempDir bin_;
  std::string oldPath_;
};

TEST_F(AddressNotOpenedAlertTest, TheHelpPageThatNoProgramOpensIsShownAndCanBeCopied) {
  PutAFailingOpenerOnPath();
  LStringLongTemplate<char> address;
  LHelpGetHelpPageFilePath(address, "index");
  Seen seen;
  QTimer look;
  CopyFromTheAlertWhenItShows(seen, look, "address_not_opened_help.png");
  // The opener started: its answer comes later, on the main loop.
  EXPECT_TRUE(LOpenHelpPage(nullptr, "index"));
  LStringLongTemplate<char> copied;
  // The alert appears and is answered while this loop runs. The clipboard is compared with the
  // address because it may still hold an earlier text.
  EXPECT_TRUE(ui::test::RunMainLoopUntil(
      [&] { return LClipboardPasteText(copied) && std::string(copied.GetString()) == address.GetString(); }, 30000));
  EXPECT_TRUE(seen.shown);
  EXPECT_NE(seen.texts.find(address.GetString()), std::string::npos) << seen.texts;
  EXPECT_EQ(LApplication::GetFrontMostModalWindow(), nullptr);
}

TEST_F(AddressNotOpenedAlertTest, WithoutAnyOpenerTheAlertComesToo) {
  qmtest::TempDir empty;
  // PATH now names only an empty folder, so there is no opener to start.
  setenv("PATH", empty.path().c_str(), 1);
  Seen seen;
  QTimer look;
  CopyFromTheAlertWhenItShows(seen, look, "address_not_opened_no_opener.png");
  const std::string address = "https://www.orvanelabs.com/support.html";
  // Here the failure is known at once, so the call itself answers false, unlike the first test,
  // where the opener starts and fails later.
  EXPECT_FALSE(LCFURL::GotoURL(address.c_str()));
  LStringLongTemplate<char> copied;
  EXPECT_TRUE(ui::test::RunMainLoopUntil(
      [&] { return LClipboardPasteText(copied) && std::string(copied.GetString()) == address; }, 30000));
  EXPECT_NE(seen.texts.find(address), std::string::npos) << seen.texts;
}

}  // namespace
