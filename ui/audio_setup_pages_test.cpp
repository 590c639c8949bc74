/*
 * Runs the real wizard modally against fake sound inputs and a generated test sound. Work queued
 * with Later reads the pages and clicks the buttons while Open is running, and stores what it saw
 * in locals that are checked after Open returns. One test walks through both pages to the end, the
 * other cancels on a microphone page that has no device.
 */
#include "ui/audio_setup_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "llib/capture/sound_input_test_support.h"
#include "testsupport/test_support.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;

std::string Static(LWindow& window, int id) {
  // Starts as an empty string, so the result is well defined even if nothing is written to it.
  char text[512] = "";
  window.GetStaticText(id, text, sizeof text);
  return text;
}

class AudioSetupPages : public qmtest::DialogTest {
protected:
  void SetUp() override {
    // Selects SDL's dummy audio driver, so playback needs no sound hardware. It is set before the
    // base class's set-up so that it is already in force for whatever that starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DialogTest::SetUp();
    ASSERT_TRUE(qmtest::RequireTool("sox"));
    sound = dir.file("audiowiz.wav");
    // Makes one second of a 523 Hz sine, 16-bit stereo at 44,100 Hz.
    ASSERT_EQ(qmtest::RunTool({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", sound, "synth", "1", "sine", "523"})
                  .exitCode,
              0);
  }
  qmtest::TempDir dir;
  std::string sound;
  qmtest::FakeSoundInputs inputs;
};

TEST_F(AudioSetupPages, TheMicrophonePageFollowsTheInputAndTheOutputPagePlaysTheTestSound) {
  LWizard wizard;
  LRecordSettingPage record(inputs);
  LPlaybackSettingPage playback(sound.c_str());
  record.AddTo(wizard);
  playback.AddTo(wizard);
  EXPECT_EQ(record.GetPageWidth(), 684);
  EXPECT_EQ(record.GetPageHeight(), 298);
  EXPECT_EQ(playback.GetPageWidth(), 684);
  EXPECT_EQ(playback.GetPageHeight(), 179);
  ModalWatchdog watchdog(wizard);
  std::string titles[2], subtitles[2];
  // The starting values are the failing ones: if the queued work never ran, the checks after Open
  // would fail instead of passing by chance.
  bool measured = false, played = false, measuringAfter = true;
  Later([&] {
    titles[0] = Static(wizard, LWizard::kTitleId);
    subtitles[0] = Static(wizard, LWizard::kSubtitleId);
    // Waits for the level -6 to arrive through srntfLevel; GetLastLevel starts at -128, so this
    // cannot hold before a report has come in.
    measured = platform::ui::test::RunMainLoopUntil([&] { return record.GetLastLevel() == -6; }, 10000);
    EXPECT_TRUE(record.IsMeasuring());
    qmtest::KeepScreenshot(wizard, "audio_setup_record_page");
    ClickControl(wizard, LWizard::kNextId);
    titles[1] = Static(wizard, LWizard::kTitleId);
    subtitles[1] = Static(wizard, LWizard::kSubtitleId);
    // Read while the wizard is still open, so a false here comes from leaving the page and not
    // from the dialog being destroyed.
    measuringAfter = record.IsMeasuring();
    // More than 3 means at least four time reports, which shows that playback goes on and did not
    // just start.
    played = platform::ui::test::RunMainLoopUntil([&] { return playback.GetTimeReports() > 3; }, 10000);
    qmtest::KeepScreenshot(wizard, "audio_setup_playback_page");
    ClickControl(wizard, LWizard::kNextId);  // Finish
  });
  EXPECT_TRUE(wizard.Open(parent_.GetWindowRef(), "Audio Device Setup"));
  EXPECT_EQ(titles[0], "Microphone Connection and Record Volume");
  EXPECT_EQ(subtitles[0], "Is my microphone working and is the recording volume appropriate?");
  EXPECT_EQ(titles[1], "Audio Output Device and Volume");
  EXPECT_EQ(subtitles[1], "");
  EXPECT_TRUE(measured) << record.GetLastLevel();
  EXPECT_FALSE(measuringAfter) << "the input is let go once the page is left";
  EXPECT_TRUE(played);
}

TEST_F(AudioSetupPages, WithoutASoundInputTheMicrophonePageSaysSo) {
  inputs.devices.clear();
  LWizard wizard;
  LRecordSettingPage record(inputs);
  record.AddTo(wizard);
  ModalWatchdog watchdog(wizard);
  std::string note;
  bool enabled = true;
  Later([&] {
    // Read from the page, not from the wizard: the note is the page's own control, whereas the
    // title and subtitle above belong to the wizard.
    note = Static(record, LRecordSettingPage::kNoteId);
    enabled = record.IsControlEnabled(LRecordSettingPage::kDeviceId);
    ClickControl(wizard, kLCommandCancel);
  });
  EXPECT_FALSE(wizard.Open(parent_.GetWindowRef(), "Audio Device Setup"));
  EXPECT_EQ(note, "No sound input device was found.");
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(record.IsMeasuring());
}

}  // namespace
