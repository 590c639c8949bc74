/*
 * Runs the narration dialog against a test window that takes the main window's place, and follows
 * one recording from click to handover. The fixture makes a ten-second sine file, and a queued
 * callback presses the buttons while Open blocks. The dialog sends its clip as message 996; Target
 * keeps a copy and answers with message 997, which moves the dialog on.
 */
#include "ui/narration_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "llib/capture/sound_input_test_support.h"
#include "llib/media/wave_file.h"
#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;

// The main window's side: it takes each clip and answers where the next one starts.
class Target : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  void Listen() { HandleInterWinMessage(*this, 996); }
  void EvInterWinMessage(int id, intptr_t a, intptr_t) override {
    // The value is read as a clip pointer for message 996 alone, so the id is checked first.
    if (id != 996) return;
    // The receiver owns the clip: it is deleted on return, which is why the list keeps a copy.
    std::unique_ptr<QMNarrationClip> clip(reinterpret_cast<QMNarrationClip*>(a));
    clips.push_back(*clip);
    // A clip placed at 5000 is answered with 7000, which the test reads back as the dialog's next
    // position.
    clip->window->SendInterWinMessage(997, clip->position + 2000, 0);
  }
  std::vector<QMNarrationClip> clips;
};

class Narration : public qmtest::DialogTest {
protected:
  void SetUp() override {
    // SDL picks its driver when audio starts, so the dummy one has to be named before that.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DialogTest::SetUp();
    ASSERT_TRUE(target.Open(300, 200));
    target.Listen();
    LUserSettingSetString("NarrationDialog", "SaveToFolder", dir.path().c_str());
    ASSERT_TRUE(qmtest::RequireTool("sox"));
    const std::string sequence = dir.file("sequence.wav");
    ASSERT_EQ(qmtest::RunTool({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", sequence, "synth", "10", "sine", "300"})
                  .exitCode,
              0);
    sound = LWaveFile::OpenSource(sequence.c_str());
    ASSERT_FALSE(sound.Error());
  }
  void TearDown() override {
    target.DestroyCommon();
    DialogTest::TearDown();
  }
  qmtest::TempDir dir;
  Target target;
  qmtest::FakeSoundInputs inputs;
  LSoundSource sound;
};

TEST_F(Narration, RecordsOverTheSequencePlayingFromThePositionAndHandsTheClipOver) {
  ASSERT_TRUE(qmtest::RequireTool("soxi"));
  LNarrationDialog dialog(target, sound, 5000, inputs);
  ModalWatchdog watchdog(dialog);
  bool playing = false;
  // Queued before Open, which does not return until the dialog closes.
  Later([&] {
    // The recording starts at the click; the sequence may take a while longer to start on a
    // loaded machine.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    ClickControl(dialog, QMRecordAudioDialog::kRecordId);
    playing = platform::ui::test::RunMainLoopUntil([&] { return dialog.IsSequencePlaying(); }, 5000);
    // Waits for a fixed moment, not two further seconds: if the sequence took 0.5 s to start, 1.5
    // s remain and the clip still lasts about 2 s.
    platform::ui::test::RunMainLoopUntil([&] { return std::chrono::steady_clock::now() >= until; }, 10000);
    ClickControl(dialog, QMRecordAudioDialog::kRecordId);
    EXPECT_FALSE(dialog.IsSequencePlaying());
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_TRUE(playing);
  ASSERT_EQ(target.clips.size(), 1u);
  EXPECT_EQ(target.clips[0].position, 5000);
  EXPECT_EQ(target.clips[0].path, dir.file("Narration 1.wav"));
  EXPECT_EQ(target.clips[0].window, &dialog);
  EXPECT_NEAR(atof(qmtest::RunTool({"soxi", "-D", target.clips[0].path}).out.c_str()), 2.0, 0.1);
  EXPECT_EQ(dialog.GetPosition(), 7000) << "the next narration follows the clip placed";
}

}  // namespace
