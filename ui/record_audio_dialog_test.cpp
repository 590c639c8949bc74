/*
 * Drives the strip through its controls with a fake sound input and checks the files it leaves
 * with the soxi tool. Open is modal, so each test puts its steps into Later, which runs them while
 * the dialog is up, and checks the results once Open has returned. The Target window collects the
 * 998 messages, and a temporary folder set in SetUp takes the recordings.
 */
#include "ui/record_audio_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "export/test_alert.h"
#include "llib/capture/sound_input_test_support.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;

// The main window's side: the recordings it is told of, and whether each was whole then.
class Target : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  void Listen() { HandleInterWinMessage(*this, 998); }
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override {
    if (id != 998) return;
    // Copied into a string, as the pointer belongs to the sender.
    paths.push_back(reinterpret_cast<const char*>(a));
    senders.push_back(b);
    std::string info;
    // Asked inside the message, so a file sent before it was complete would show here. The options
    // give bits per sample, sample rate and channels, in that order.
    for (const char* what : {"-b", "-r", "-c"}) info += qmtest::RunTool({"soxi", what, paths.back()}).out;
    soxi.push_back(info);
  }
  std::vector<std::string> paths, soxi;
  std::vector<intptr_t> senders;
};

class RecordAudio : public qmtest::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(target.Open(300, 200));
    target.Listen();
    // The same section and key that the dialog reads when a recording starts, so it has to be set
    // before the first click.
    LUserSettingSetString("RecordAudioDialog", "SaveToFolder", dir.path().c_str());
  }
  void TearDown() override {
    target.DestroyCommon();
    DialogTest::TearDown();
  }
  // Records for about ms of the test input's time.
  void RecordFor(QMRecordAudioDialog& dialog, int ms) {
    ClickControl(dialog, QMRecordAudioDialog::kRecordId);
    EXPECT_TRUE(dialog.IsRecording());
    recordClicked = std::chrono::steady_clock::now();
    const auto until = recordClicked + std::chrono::milliseconds(ms);
    // The main loop goes on turning during the wait, so the strip can go on handling events while
    // it records.
    platform::ui::test::RunMainLoopUntil([&] { return std::chrono::steady_clock::now() >= until; }, ms + 5000);
  }
  // Stops the recording; what it lasted from the click that began it, which a loaded
  // machine can make longer than asked.
  double Stop(QMRecordAudioDialog& dialog) {
    ClickControl(dialog, QMRecordAudioDialog::kRecordId);
    // Taken after the click has been handled, so the time includes what stopping itself took.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - recordClicked).count();
  }
  std::chrono::steady_clock::time_point recordClicked;
  std::string Listing() { return qmtest::RunTool({"ls", "-A", dir.path()}).out; }

  qmtest::TempDir dir;
  Target target;
  qmtest::FakeSoundInputs inputs;
};

TEST_F(RecordAudio, EachRecordingIsAWholeWaveSentToTheWindowAndCancelKeepsNone) {
  ASSERT_TRUE(qmtest::RequireTool("soxi"));
  QMRecordAudioDialog dialog(target, inputs);
  ModalWatchdog watchdog(dialog, 60000);
  std::string time;
  std::vector<double> lasted;
  Later([&] {
    RecordFor(dialog, 2000);
    char shown[64] = "";
    dialog.GetStaticText(QMRecordAudioDialog::kTimeId, shown, sizeof shown);
    time = shown;
    EXPECT_EQ(qmtest::KeepScreenshot(dialog, "record_audio_dialog"), "540 50");
    lasted.push_back(Stop(dialog));
    RecordFor(dialog, 2000);
    lasted.push_back(Stop(dialog));
    RecordFor(dialog, 500);
    // Pressed while the third recording runs: Escape acts as Cancel, which makes Open return false
    // and leaves no third file.
    qmtest::PressKey(dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(dialog.Open(parent_.GetWindowRef()));
  // The display drops parts of a second: 1.9 s still reads 0:00:01, and 2.0 s reads 0:00:02.
  EXPECT_TRUE(time == "0:00:01" || time == "0:00:02") << time;
  EXPECT_EQ(target.paths, (std::vector<std::string>{dir.file("Recording 1.wav"), dir.file("Recording 2.wav")}));
  EXPECT_EQ(target.soxi, (std::vector<std::string>{"16\n48000\n2\n", "16\n48000\n2\n"}));
  EXPECT_EQ(target.senders[0], reinterpret_cast<intptr_t>(&dialog));
  // The loop below indexes both lists with one counter, so their sizes must agree before it
  // starts.
  ASSERT_EQ(lasted.size(), target.paths.size());
  for (size_t i = 0; i < lasted.size(); ++i) {
    const double seconds = atof(qmtest::RunTool({"soxi", "-D", target.paths[i]}).out.c_str());
    EXPECT_GE(lasted[i], 2.0);
    // Compared with the measured time, not with the 2000 ms asked for, so a slow machine does not
    // fail the test.
    EXPECT_NEAR(seconds, lasted[i], 0.3) << target.paths[i];
  }
  EXPECT_EQ(Listing(), "Recording 1.wav\nRecording 2.wav\n") << "the cancelled one is gone";
}

TEST_F(RecordAudio, WithoutASoundInputItSaysSoAndRecordIsOff) {
  inputs.devices.clear();
  QMRecordAudioDialog dialog(target, inputs);
  ModalWatchdog watchdog(dialog);
  char note[260] = "";
  // Starts as true, the opposite of what is expected, so the test fails if the steps never run.
  bool record = true;
  Later([&] {
    dialog.GetStaticText(QMRecordAudioDialog::kNoteId, note, sizeof note);
    record = dialog.IsControlEnabled(QMRecordAudioDialog::kRecordId);
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_STREQ(note, "No sound input device was found.");
  EXPECT_FALSE(record);
  // Done also calls StopRecording, but with nothing running it returns at once and sends nothing.
  EXPECT_TRUE(target.paths.empty());
}

TEST_F(RecordAudio, ADeviceThatGoesEndsTheRecordingKeptWholeWithAMessage) {
  inputs.vanishAfter = 24000;
  QMRecordAudioDialog dialog(target, inputs);
  ModalWatchdog watchdog(dialog);
  std::vector<std::string> seen;
  Later([&] {
    // Has to exist before the recording starts, since the warning comes up during the wait below.
    qmtest::AlertAnswerer alerts(dialog.GetWindowRef());
    ClickControl(dialog, QMRecordAudioDialog::kRecordId);
    // Both conditions are needed: the recording ends first, and the warning is shown only after
    // the file was sent.
    platform::ui::test::RunMainLoopUntil([&] { return !dialog.IsRecording() && !alerts.seen.empty(); }, 10000);
    seen = alerts.seen;
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(parent_.GetWindowRef()));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("The sound input device stopped. The recording up to that moment was kept."), std::string::npos)
      << seen[0];
  // One path and no more: Done comes after the recording has ended and must not send it again.
  ASSERT_EQ(target.paths.size(), 1u);
  // The 24000 samples before the device went, half a second at 48000 a second, are all in the
  // file.
  EXPECT_EQ(qmtest::RunTool({"soxi", "-s", target.paths[0]}).out, "24000\n");
}

}  // namespace
