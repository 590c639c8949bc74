/*
 * Drives the capture dialog from inside its own Open call: a test queues a timer step, then calls
 * Open, and the step reads the controls, clicks and closes the dialog before Open returns. Steps
 * leave what they saw in locals captured by reference, which the test checks afterwards. Settings
 * and the component folder outlive a single test, so the fixture sets them up and clears them
 * around each one.
 */
#include "ui/video_capture_dlg.h"

#include <gtest/gtest.h>
#include <QTimer>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "llib/gui/application.h"
#include "llib/sys/components.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/standard_alert.h"
#include "ui/encoder_dialog_test_support.h"
#include "ui/test_dialog_support.h"
#include "ui/test_stored_settings.h"

namespace ui = platform::ui;

namespace {

using qmtest::ClickControl;
using qmtest::ControlText;

// Stands in for the main window. It copies each path into a string, so the list can be read after
// the dialog has gone; an empty list means that nothing was handed over.
class Imports : public QMVideoCaptureNotify {
public:
  void EvVideoCaptureDialogLoadFileRequested(const char* path, LWindow*) override { paths.push_back(path); }
  std::vector<std::string> paths;
};

// Runs step on the capture dialog once it is in front. The progress window comes first and
// runs its work inside its own events, so the wait polls instead of holding the loop.
void WhenCaptureDialog(std::function<void(QMVideoCaptureDlg&)> step, int triesLeft = 1500) {
  // Each try is a new single shot holding its own copy of step. 1500 retries at 20 ms give the
  // dialog about 30 seconds to come.
  QTimer::singleShot(20, [step, triesLeft] {
    // The cast gives null both for no window and for a window of another type, such as the
    // progress window, so both count as "not yet".
    auto* dialog = dynamic_cast<QMVideoCaptureDlg*>(qmtest::FrontDialog());
    if (dialog == nullptr) {
      if (triesLeft > 0)
        WhenCaptureDialog(step, triesLeft - 1);
      else
        ADD_FAILURE() << "no capture dialog came";
      return;
    }
    ui::test::RunPendingEvents();
    step(*dialog);
  });
}

// The texts of the front alert (title and views), handed to done once it came; the alert
// is closed with Return.
void WhenAlert(std::function<void(const std::string&)> done, int triesLeft = 1500) {
  QTimer::singleShot(20, [done, triesLeft] {
    ui::Window* alert = LApplication::GetFrontMostModalWindow();
    // An alert has no LWindow attached. A modal window that has one is a dialog of the program, so
    // the wait goes on.
    if (alert == nullptr || LWindow::GetThisProperty(alert) != nullptr) {
      if (triesLeft > 0)
        WhenAlert(done, triesLeft - 1);
      else
        ADD_FAILURE() << "no alert came";
      return;
    }
    std::string all = alert->GetTitle();
    // Gives one string of the form "title|text|text", so a test can search for a sentence without
    // knowing which view shows it.
    for (ui::View* view : alert->GetContentView()->GetSubviews()) all += "|" + view->GetTitle();
    // Must come before the key press, as the alert is still open and the test's locals still
    // exist.
    done(all);
    QTest::keyClick(ui::NativeWidget(alert), Qt::Key_Return);
  });
}

// Returns the duration in seconds and fills codecs with the stream names in output order. Lines
// "h264", "aac" and "3.1" give 3.1 and "h264 aac"; empty output gives 0 and an empty string.
double ProbeDuration(const std::string& path, std::string& codecs) {
  qmtest::ToolResult r = qmtest::RunTool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name:format=duration",
                                          "-of", "csv=p=0", path});
  codecs.clear();
  double duration = 0;
  size_t at = 0;
  while (at < r.out.size()) {
    size_t end = r.out.find('\n', at);
    // On a last line without a newline, end is npos; substr then cuts the count to what is left,
    // and the next line moves at to the end.
    std::string line = r.out.substr(at, end - at);
    at = end == std::string::npos ? r.out.size() : end + 1;
    if (line.empty()) continue;
    // Only the first character separates a duration from a codec name. The cast matters because
    // isdigit is undefined for negative char values.
    if (std::isdigit(static_cast<unsigned char>(line[0])))
      duration = std::atof(line.c_str());
    else
      codecs += (codecs.empty() ? "" : " ") + line;
  }
  return duration;
}

class CaptureDialog : public qmtest::DialogTest {
protected:
  void SetUp() override {
    qmtest::DialogTest::SetUp();
    LComponentSetBundlesComponentsFolderForTesting(QM_CAPSHIM_FOLDER);
    LUserSettingSetString("ImportFootage", "SaveToFolder", folder_.path().c_str());
  }
  void TearDown() override {
    // Removes the test device switch and the stored device names, which would otherwise change
    // what the next test's dialog offers.
    LUserSettingDeleteSection("Capture");
    LUserSettingDeleteSection("ImportFootage");
    // A test may have pointed this at a local folder object that is already gone when TearDown
    // runs.
    LComponentSetBundlesComponentsFolderForTesting(nullptr);
    qmtest::DialogTest::TearDown();
  }
  qmtest::TempDir folder_;
  Imports imports_;
};

TEST_F(CaptureDialog, WithoutADeviceItSaysSoAndRecordStaysOff) {
  std::string status;
  // Starts as true so that the check for false also proves that the step ran.
  bool recordEnabled = true;
  WhenCaptureDialog([&](QMVideoCaptureDlg& dialog) {
    status = ControlText(dialog, QMVideoCaptureDlg::kStatus);
    recordEnabled = dialog.IsControlEnabled(QMVideoCaptureDlg::kRecord);
    ClickControl(dialog, kLCommandCancel);
  });
  QMVideoCaptureDlg dialog(&imports_);
  // True although the dialog was cancelled: the result tells that the dialog could be shown, not
  // that something was recorded.
  EXPECT_TRUE(dialog.Open(parent_));
  EXPECT_EQ(status, "No video capture device was found.");
  EXPECT_FALSE(recordEnabled);
  EXPECT_TRUE(imports_.paths.empty());
}

TEST_F(CaptureDialog, AComponentMissingOrChangeableByOthersIsReportedAndTheDialogStaysClosed) {
  qmtest::TempDir components;
  LComponentSetBundlesComponentsFolderForTesting(components.path().c_str());
  const std::string copy = components.file("qtcapshim6.so");
  // The first pass meets an empty folder, the second a real copy with loose permissions; both must
  // end in the same alert.
  for (bool present : {false, true}) {
    if (present) {
      std::filesystem::copy_file(std::string(QM_CAPSHIM_FOLDER) + "/qtcapshim6.so", copy);
      // 0775 lets the group write, which makes this copy changeable by others. chmod is not cut
      // down by the umask, so the bit is surely set.
      ASSERT_EQ(chmod(copy.c_str(), 0775), 0);
    }
    std::string alert;
    WhenAlert([&](const std::string& text) { alert = text; });
    QMVideoCaptureDlg dialog(&imports_);
    EXPECT_FALSE(dialog.Open(parent_)) << present;
    EXPECT_NE(alert.find("Initializing capture devices..."), std::string::npos) << alert;
    EXPECT_NE(alert.find("The capture component could not be loaded."), std::string::npos) << alert;
  }
  EXPECT_TRUE(parent_.IsWindowVisible()) << "the window behind goes on";
}

TEST_F(CaptureDialog, RecordsTheTestDevicesIntoTheFirstFreeCaptureFileAndHandsItOver) {
  LUserSettingSet<bool>("Capture", "TestDevices", true);
  // Stored on another machine: the first device stands in.
  LUserSettingSetString("Capture", "VideoDevice", "USB Camera of another machine");
  // Occupies number 1, so the recording has to take "Capture 2.mp4" and leave this file alone.
  ASSERT_TRUE(qmtest::WriteFile(folder_.file("Capture 1.mp4"), "taken"));
  std::string device, sound, recording, saved;
  WhenCaptureDialog([&](QMVideoCaptureDlg& dialog) {
    device = qmtest::Selected(dialog, QMVideoCaptureDlg::kVideoDevice);
    sound = qmtest::Selected(dialog, QMVideoCaptureDlg::kSoundDevice);
    // The same button starts and stops; its caption tells which of the two the next click does.
    ClickControl(dialog, QMVideoCaptureDlg::kRecord);
    recording = dialog.GetRecordingPath();
    EXPECT_EQ(ControlText(dialog, QMVideoCaptureDlg::kRecord), "Stop");
    // Comparing as text works because the prefix is fixed and the seconds have two digits:
    // "Recording 0:00:10" sorts after "Recording 0:00:03". A status beginning with "Saved" sorts
    // later too and would end the wait.
    ui::test::RunMainLoopUntil([&] { return ControlText(dialog, QMVideoCaptureDlg::kStatus) >= "Recording 0:00:03"; });
    ClickControl(dialog, QMVideoCaptureDlg::kRecord);
    // The file is handed over some time after the stop click, so the loop must run on before the
    // dialog is cancelled.
    ui::test::RunMainLoopUntil([&] { return !imports_.paths.empty(); });
    saved = ControlText(dialog, QMVideoCaptureDlg::kStatus);
    qmtest::KeepScreenshot(dialog, "capture_dialog_offscreen");
    ClickControl(dialog, kLCommandCancel);
  });
  QMVideoCaptureDlg dialog(&imports_);
  EXPECT_TRUE(dialog.Open(parent_));
  EXPECT_EQ(device, "Test Pattern");
  EXPECT_EQ(sound, "Test Tone");
  EXPECT_EQ(recording, folder_.file("Capture 2.mp4"));
  EXPECT_EQ(saved, "Saved Capture 2.mp4");
  // An assertion, since the next lines read element 0.
  ASSERT_EQ(imports_.paths, std::vector<std::string>{folder_.file("Capture 2.mp4")});
  std::string codecs;
  const double seconds = ProbeDuration(imports_.paths[0], codecs);
  EXPECT_EQ(codecs, "h264 aac");
  // The recording was stopped once 3 seconds were shown. The limits leave 0.2 seconds below that
  // and 1.5 above for the polling and the stop itself.
  EXPECT_GT(seconds, 2.8);
  EXPECT_LT(seconds, 4.5);
  // The names of the devices really used have replaced the stored camera that was not found.
  EXPECT_EQ(qmtest::StoredSettings({"Capture/VideoDevice", "Capture/AudioDevice"}),
            (std::vector<std::string>{"Test Pattern", "Test Tone"}));
}

TEST_F(CaptureDialog, ClosingWhileRecordingKeepsNothing) {
  LUserSettingSet<bool>("Capture", "TestDevices", true);
  WhenCaptureDialog([&](QMVideoCaptureDlg& dialog) {
    ClickControl(dialog, QMVideoCaptureDlg::kRecord);
    // Waits for a running recording, so that Cancel meets one that has already lasted a second.
    ui::test::RunMainLoopUntil([&] { return ControlText(dialog, QMVideoCaptureDlg::kStatus) >= "Recording 0:00:01"; });
    ClickControl(dialog, kLCommandCancel);
  });
  QMVideoCaptureDlg dialog(&imports_);
  EXPECT_TRUE(dialog.Open(parent_));
  EXPECT_TRUE(imports_.paths.empty());
  // Looks at the whole folder, so a partial file under another name would fail the test too.
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(CaptureDialog, SettingsOkStoresTheCaptureFileSettings) {
  LUserSettingSet<bool>("Capture", "TestDevices", true);
  // "missing" stands for a key that is not stored. Checking it first makes the last line prove
  // that OK wrote the value.
  EXPECT_EQ(qmtest::StoredSettings({"ImportFootage/MP4_VideoCodec"}), std::vector<std::string>{"missing"});
  WhenCaptureDialog([&](QMVideoCaptureDlg& dialog) {
    // The inner step runs in the settings dialog that the button opens, nested in the step of the
    // capture dialog.
    qmtest::InSubDialog(dialog, QMVideoCaptureDlg::kSettings, [](LWindow& settings) {
      char caption[260] = {};
      settings.GetCaption(caption, sizeof caption);
      EXPECT_STREQ(caption, "MP4 Encoding Settings");
      qmtest::PressOk(settings);
    });
    ClickControl(dialog, kLCommandCancel);
  });
  QMVideoCaptureDlg dialog(&imports_);
  EXPECT_TRUE(dialog.Open(parent_));
  // Cancelling the capture dialog afterwards does not take the stored settings back.
  EXPECT_NE(qmtest::StoredSettings({"ImportFootage/MP4_VideoCodec"}), std::vector<std::string>{"missing"});
}

}  // namespace
