/*
 * Drives the raw settings dialog as a user would and compares what it shows with what ends up
 * stored. Each test queues its clicks and typing with Later before the modal call, because that
 * call returns only once the dialog is closed. Two tests store known settings under a section of
 * their own, open the dialog directly and read the section again afterwards; the last one reaches
 * the dialog through the installed hook by opening a raw file.
 */
#include "llib/gui/raw_settings_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/test_control_window.h"
#include "llib/media/gen_source_open.h"
#include "llib/unix/process_interface_void.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;

// Must equal the ids in the dialog's source, where they are local to that file.
constexpr int kFormat = 101, kRate = 103, kChannels = 105, kRestoreDefaults = 107;
constexpr const char* kSection = "RawAudioTest";

// Types the rate as the user does, over what the field holds.
void TypeRate(LWindow& dialog, const char* rate) {
  dialog.SetFocus(kRate);
  platform::ui::test::RunPendingEvents();
  QWidget* field = QApplication::focusWidget();
  ASSERT_NE(field, nullptr);
  // Selects the old text, so that the keys typed next replace it instead of adding to it.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, rate);
  platform::ui::test::RunPendingEvents();
}

class RawSettingsDialogTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    ASSERT_TRUE(parent_.Open(800, 600));
  }
  // The parent window goes before the base class tears down what it set up.
  void TearDown() override {
    parent_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  static void Store(int rate, int channels, int codec) {
    LRawSettings settings;
    settings.sampleRate = rate;
    settings.channels = static_cast<unsigned char>(channels);
    settings.codec = codec;
    settings.SaveAsDefaultSettings(kSection);
  }
  static LRawSettings Stored() { return LRawSettings(kSection, 0, 0, -1); }
  qmtest::RecordingWindow parent_;
};

TEST_F(RawSettingsDialogTest, RatesOutsideTheRangeKeepItOpenAndOkStoresTheChoice) {
  // A rate missing from the list, with format and channels that differ from the defaults, so that
  // values merely left at the defaults would be noticed.
  Store(12345, 2, 1);
  LRawSettings settings = Stored();
  LRawSettingsDialog dialog(settings, kSection);
  qmtest::ModalWatchdog watchdog(dialog);
  int shownRate = 0, shownFormat = -1, shownChannels = -1;
  std::string bubble;
  bool stayedOpen = false;
  Later([&] {
    shownRate = dialog.CBGetCurSel(kRate);
    shownFormat = dialog.PDLGetCurSel(kFormat);
    shownChannels = dialog.PDLGetCurSel(kChannels);
    // Below the lower limit of 6000, so OK has to show the bubble and keep the dialog open.
    TypeRate(dialog, "5000");
    ClickControl(dialog, kLCommandOk);
    platform::ui::test::RunPendingEvents();
    if (dialog.BubbleTipHasActiveBubble()) bubble = dialog.GetBubbleTip().GetBody();
    stayedOpen = LApplication::GetModalWindowCount() == 1;
    // Exactly the upper limit, and no entry of the list: it shows that the limit is included and
    // that typed rates are taken.
    TypeRate(dialog, "196000");
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(&parent_));
  EXPECT_EQ(shownRate, -1) << "12345 is no entry of the list";
  EXPECT_EQ(shownFormat, 1);
  EXPECT_EQ(shownChannels, 1);
  EXPECT_EQ(bubble, "Please select a sample rate between 6000 and 196000.");
  EXPECT_TRUE(stayedOpen);
  LRawSettings stored = Stored();
  EXPECT_EQ(stored.sampleRate, 196000);
  EXPECT_EQ(stored.channels, 2);
  EXPECT_EQ(stored.codec, 1);
}

TEST_F(RawSettingsDialogTest, RestoreDefaultsOnlyShowsThemAndCancelStoresNothing) {
  // All three values differ from what Restore Defaults shows, so both the change in the fields and
  // the untouched store can be seen.
  Store(8000, 2, 6);
  LRawSettings settings = Stored();
  LRawSettingsDialog dialog(settings, kSection);
  qmtest::ModalWatchdog watchdog(dialog);
  int format = -1, rateEntry = -1, channels = -1;
  Later([&] {
    ClickControl(dialog, kRestoreDefaults);
    platform::ui::test::RunPendingEvents();
    format = dialog.PDLGetCurSel(kFormat);
    rateEntry = dialog.CBGetCurSel(kRate);
    channels = dialog.PDLGetCurSel(kChannels);
    ClickControl(dialog, kLCommandCancel);
  });
  EXPECT_FALSE(dialog.Open(&parent_));
  // Positions in the lists, not stored values: the fourth format, the rate 44100 and mono.
  EXPECT_EQ(format, 3);
  EXPECT_EQ(rateEntry, 6);
  EXPECT_EQ(channels, 0);
  LRawSettings stored = Stored();
  EXPECT_EQ(stored.sampleRate, 8000);
  EXPECT_EQ(stored.channels, 2);
  EXPECT_EQ(stored.codec, 6);
}

// Installed, the dialog stands between the opener and a raw file: Cancel opens nothing.
TEST_F(RawSettingsDialogTest, CancelMakesTheOpenerReturnOne) {
  qmtest::TempDir dir;
  std::string raw = dir.file("sound.raw");
  ASSERT_TRUE(qmtest::WriteFile(raw, std::string(400, '\1')));
  LRawSettingsDialog::Install();
  LProcessInterfaceVoid progress;
  LGenSourceOpenInterfaceProcess wrapper(progress, true, &parent_);
  LSoundSource source;
  std::string caption;
  Later([&] {
    // The hook creates the dialog itself, so the test has no object to refer to and looks for the
    // front-most modal window.
    LWindow* front = LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow());
    ASSERT_NE(front, nullptr);
    char text[260];
    front->GetCaption(text, sizeof text);
    caption = text;
    ClickControl(*front, kLCommandCancel);
  });
  EXPECT_EQ(ProcessGenSourceOpenSource(source, raw.c_str(), wrapper, true, ""), kLProcessStopped);
  EXPECT_EQ(caption, "Raw Encoder Options");
  // The hook is shared by the whole program; clearing it keeps the dialog from appearing in later
  // tests that open raw files.
  LRawSettingsSetDialogHook(nullptr);
}

}  // namespace
