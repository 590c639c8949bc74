// The main window's Preferences command: the sheet over the window, and what OK applies.
#include <gtest/gtest.h>

#include "app/main_dialog.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "testsupport/test_support.h"
#include "ui/preferences_sheet.h"
#include "ui/test_dialog_support.h"
#include "ui/test_stored_settings.h"

namespace {

using qmtest::ClickControl;
using D = QMSettingsPageDisplay;

// Records just the two queue calls, so a test can see whether the preview size was applied and in
// what order.
class RecordingEngine : public QMMainDialogEngine {
public:
  explicit RecordingEngine(std::vector<std::string>& log) : log_(log) {}
  void StartAllQueues() override { log_.push_back("start queues"); }
  void StopAllQueues() override { log_.push_back("stop queues"); }

private:
  // The window's own log, so that engine calls and timers stand in one list in the order they
  // came.
  std::vector<std::string>& log_;
};

class SettingsWindow : public MainDialog {
public:
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<RecordingEngine>(log); }
  // The base is not called, so no timer runs and only the request is noted.
  void ArmTimer(int id, unsigned milliseconds) override {
    log.push_back("arm " + std::to_string(id) + " " + std::to_string(milliseconds));
  }
  // Through the dispatch, as the menu item does.
  void Preferences() { Command(int(platform::ui::FourCharCode("pref")), 0); }
  std::vector<std::string> log;
};

class MainDialogSettings : public qmtest::ModalWindowTest {
protected:
  // The stored folder for removable files is pointed into the fixture's temporary directory before
  // a window exists.
  void SetUp() override {
    ModalWindowTest::SetUp();
    LUserSettingSetString("Settings", "RemovableFilesDestination", copies_.path().c_str());
  }
  qmtest::TempDir copies_;
};

TEST_F(MainDialogSettings, OkWithANewPreviewSizeStoresItWithTheQueuesStoppedAndRelaysOut) {
  // A known start that differs from the 640 by 480 typed below, so the sheet reports a changed
  // resolution.
  QMSetPreviewResolution(512, 288);
  SettingsWindow w;
  qmtest::FrontDialogWatchdog watchdog;
  std::string caption;
  // Queued before the command, because the sheet is modal and Preferences returns only when this
  // has clicked OK.
  qmtest::Later([&] {
    LWindow* sheet = qmtest::FrontDialog();
    ASSERT_NE(sheet, nullptr);
    char text[260] = "";
    sheet->GetCaption(text, sizeof text);
    caption = text;
    qmtest::TypeInto(*sheet, D::kWidthText, "640");
    qmtest::TypeInto(*sheet, D::kHeightText, "480");
    sheet->SetCheck(QMSettingsPageMedia::kNormalize, true);
    ClickControl(*sheet, kLCommandOk);
  });
  w.Preferences();
  EXPECT_EQ(caption, "Qumara Preferences");
  // The queues stop and start once, inside ApplyPreviewResolution, and the timer is armed after
  // it.
  EXPECT_EQ(w.log, (std::vector<std::string>{"stop queues", "start queues", "arm 2503 50"}));
  EXPECT_EQ(qmtest::StoredSettings({"Settings/PreviewWidth", "Settings/PreviewHeight", "Settings/AudioNormalize",
                                    "Settings/DeleteSoundCacheOnRestart", "Settings/CustomPreviewResolutionPreset"}),
            (std::vector<std::string>{"640", "480", "1", "1", "1"}));
  int width = 0, height = 0;
  QMGetPreviewResolution(width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
}

TEST_F(MainDialogSettings, OkWithTheSameSizeOnlyRelaysOutAndCancelDoesNothing) {
  QMSetPreviewResolution(512, 288);
  // On Cancel a new width is typed first, to show that it is dropped: 512 must still be stored. On
  // OK nothing is touched, so the queues stay running and only the timer is armed.
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    SettingsWindow w;
    qmtest::FrontDialogWatchdog watchdog;
    qmtest::Later([&] {
      LWindow* sheet = qmtest::FrontDialog();
      ASSERT_NE(sheet, nullptr);
      if (!ok)
        qmtest::TypeInto(*sheet, D::kWidthText, "640");
      ClickControl(*sheet, ok ? kLCommandOk : kLCommandCancel);
    });
    w.Preferences();
    EXPECT_EQ(w.log, ok ? std::vector<std::string>{"arm 2503 50"} : std::vector<std::string>{});
    // The sound cache flag is written only when the normalize choice changes, so here its key is
    // absent.
    EXPECT_EQ(qmtest::StoredSettings({"Settings/PreviewWidth", "Settings/DeleteSoundCacheOnRestart"}),
              (std::vector<std::string>{"512", "missing"}));
  }
}

}  // namespace
