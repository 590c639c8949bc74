/*
 * Drives the text-to-speech dialog as a user would: speaking a text, trying a blank one, and
 * opening it without the speech program. Each test queues its user steps with Later before calling
 * Open, because Open is modal and returns when the dialog has closed. The checks after Open then
 * look at the result, the caller's string and the file in the temporary folder.
 */
#include "ui/tts_input_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "llib/capture/text_to_speech.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;

class TextToSpeech : public qmtest::DialogTest {
protected:
  qmtest::TempDir dir;
};

// PATH without espeak-ng while it lives.
class PathWithout {
public:
  // saved_ is initialised before the body runs, so the old value is copied before setenv replaces
  // it.
  explicit PathWithout(const std::string& folder) : saved_(getenv("PATH")) { setenv("PATH", folder.c_str(), 1); }
  ~PathWithout() { setenv("PATH", saved_.c_str(), 1); }

private:
  std::string saved_;
};

// A failed soxi run gives -1, which fails the length check instead of passing for a short file.
double Seconds(const std::string& path) {
  const qmtest::ToolResult info = qmtest::RunTool({"soxi", "-D", path});
  return info.exitCode == 0 ? atof(info.out.c_str()) : -1;
}

TEST_F(TextToSpeech, SpeaksTheTextIntoTheFileAndTheTextComesBack) {
  ASSERT_TRUE(qmtest::RequireTool("espeak-ng"));
  ASSERT_TRUE(qmtest::RequireTool("soxi"));
  const std::string wave = dir.file("speech.wav");
  // The old content shows that an existing file is replaced: "old" is no WAVE file, so soxi could
  // not measure it.
  ASSERT_TRUE(qmtest::WriteFile(wave, "old"));
  std::string text = "Hello";
  LTTSInputDialog dialog(text, wave.c_str());
  ModalWatchdog watchdog(dialog);
  Later([&] {
    EXPECT_EQ(qmtest::ControlText(dialog, LTTSInputDialog::kTextId), "Hello");
    EXPECT_TRUE(dialog.IsControlEnabled(kLCommandOk));
    qmtest::TypeInto(dialog, LTTSInputDialog::kTextId, "Hello world");
    EXPECT_EQ(qmtest::KeepScreenshot(dialog, "tts_input_dialog"), "540 260");
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_EQ(text, "Hello world");
  EXPECT_GT(Seconds(wave), 0.5);
  const qmtest::ToolResult bits = qmtest::RunTool({"soxi", "-b", wave});
  EXPECT_EQ(bits.out, "16\n");
  // ls -A also lists names that begin with a dot, so a hidden leftover would show.
  EXPECT_EQ(qmtest::RunTool({"ls", "-A", dir.path()}).out, "speech.wav\n") << "no work file is left";
}

TEST_F(TextToSpeech, AnEmptyTextIsRefusedAtTheFieldAndCancelSpeaksNothing) {
  const std::string wave = dir.file("speech.wav");
  std::string text = "  ";
  LTTSInputDialog dialog(text, wave.c_str());
  ModalWatchdog watchdog(dialog);
  bool stayed = false;
  std::string tip;
  Later([&] {
    ClickControl(dialog, kLCommandOk);
    if (dialog.BubbleTipHasActiveBubble()) tip = dialog.GetBubbleTip().GetBody();
    // Pending events run first, so that a close already under way would take effect before the
    // window is looked at.
    platform::ui::test::RunPendingEvents();
    stayed = dialog.IsWindowValid() && dialog.IsWindowVisible();
    ClickControl(dialog, kLCommandCancel);
  });
  EXPECT_FALSE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(tip, "Please type the text to speak.");
  EXPECT_EQ(text, "  ");
  EXPECT_FALSE(LFile::TestFileExists(wave.c_str()));
}

TEST_F(TextToSpeech, WithoutTheProgramTheDialogSaysSoAndNothingIsWritten) {
  const std::string wave = dir.file("speech.wav");
  ASSERT_TRUE(qmtest::WriteFile(wave, "old"));
  PathWithout path(dir.file("empty"));
  EXPECT_FALSE(LTTSIsAvailable());
  std::string text = "Hello world";
  LTTSInputDialog dialog(text, wave.c_str());
  ModalWatchdog watchdog(dialog);
  std::string note;
  // Starts as true, so the test also fails if the queued steps do not run.
  bool okEnabled = true;
  Later([&] {
    char shown[260] = "";
    dialog.GetStaticText(LTTSInputDialog::kNoteId, shown, sizeof shown);
    note = shown;
    okEnabled = dialog.IsControlEnabled(kLCommandOk);
    ClickControl(dialog, kLCommandCancel);
  });
  EXPECT_FALSE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_EQ(note, "Text to speech needs the espeak-ng program.");
  EXPECT_FALSE(okEnabled);

  // The speech itself says the same and leaves the file as it was.
  struct Recorder : LProcessInterfaceVoid {
    void SetError(const char* text) override { error = text; }
    std::string error;
  } process;
  // OK is off in the dialog, so the speech is run directly here to reach its own check for the
  // program.
  EXPECT_EQ(Process(process, LTTS{"Hello world", wave}), kLProcessFailed);
  EXPECT_EQ(process.error, "Text to speech needs the espeak-ng program.");
  EXPECT_EQ(qmtest::ReadFile(wave), "old");
}

}  // namespace
