// The program's clipboard on a real X display (the suite runs this under xvfb-run): the
// marker a copy leaves, and pictures and sound that other programs copied, checked with
// xclip, identify and soxi.
#include <gtest/gtest.h>

#include <QProcess>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"
#include "llib/gui/clipboard.h"
#include "llib/gui/x_clipboard_test_support.h"
#include "llib/unix/file.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/system_clipboard_marker.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;

// Binary mode keeps the picture and sound bytes exactly as they are on disk. A file that can't be
// opened gives an empty string, not an error.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every test gets a host and marker of its own. An assertion that fails in SetUp ends the test
// before its body runs, so the bodies may rely on a display, xclip and a pasteboard.
class EditClipboardTest : public testing::Test {
protected:
  // As the first member it is constructed before marker_ and host_ and destroyed after them, so it
  // spans their whole life.
  qmtest::DisplayTurn turn_;

  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != 0) << "needs an X display: run under xvfb-run";
    ASSERT_TRUE(qmtest::RequireTool("xclip"));
    // Qt reads this variable when the application object is made, so it has to be set before the
    // next call. The last argument replaces a value that is already there.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    ui::test::EnsureGuiApplication();
    ASSERT_NE(LClipboardGetOrCreatePasteboard(), nullptr);
    host_.systemMarker = &marker_;
  }
  // xclip is a process of its own and takes the clipboard at some later moment, so the tests wait
  // with the main loop running instead of checking once.
  static bool Until(const std::function<bool()>& done) { return ui::test::RunMainLoopUntil(done, 15000); }

  // host_ keeps a pointer to this object, so it is declared first and outlives the host.
  QMSystemClipboardMarker marker_;
  qmtest::FakeHost host_;
};

TEST_F(EditClipboardTest, ACopyLeavesTheMarkerThatOtherProgramsSee) {
  QMEditCommands commands(host_);
  QMClipVideo& clip = qmtest::AddMedia<QMClipVideo>(host_.project, 3000, "v.mov");
  QMSequence& sequence = *host_.project.GetSequence();
  QMTrackClip& placed = qmtest::Place(sequence, clip, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
  sequence.SelectClip(placed.handle);
  qmtest::TakeTheDisplaysTimeAsInputWould();  // xclip may have held the clipboard in an earlier test
  commands.CmCutCopyInSequence(false);
  EXPECT_TRUE(commands.GetClipboard().HoldsOwnContent());
  // TARGETS is the X request for the list of formats on offer. It shows what another program would
  // see, while the check above looks only at the program's own state.
  const std::string targets = qmtest::XclipOut({"-t", "TARGETS", "-o"});
  EXPECT_NE(targets.find("OrvaneQumaraClipboardFormat"), std::string::npos) << targets;
}

TEST_F(EditClipboardTest, APastedPictureBecomesANumberedFileFromTwo) {
  qmtest::TempDir dir;
  const std::string png = dir.file("in.png");
  ASSERT_EQ(qmtest::RunTool({"convert", "-size", "12x7", "xc:red", png}).exitCode, 0);
  QMEditCommands commands(host_);
  LFilePathBuffer pictures;
  ASSERT_TRUE(LFile::GetUserPicturesFolder(pictures));
  for (int number : {2, 3}) {
    // The owner lives for one round, so each paste reads from a new xclip holding the same bytes.
    // The same picture must still give two files, 2 and then 3.
    qmtest::XclipOwner owner("image/png", Read(png));
    ASSERT_TRUE(owner.Started());
    ASSERT_TRUE(Until([] { return LClipboard::HasImage(); }));
    const uint32_t index = host_.project.GetCurrentIndex();
    commands.CmPasteInProject();
    const std::string expected = std::string(pictures) + "/Pasted Image - " + std::to_string(number) + ".png";
    // Number 2 is the first file added and number 3 the second, hence number - 1.
    ASSERT_EQ(host_.added.size(), size_t(number - 1));
    EXPECT_EQ(host_.added.back(), expected);
    EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h %m", expected}).out, "12 7 PNG");
    // Each paste is a single undo step.
    EXPECT_EQ(host_.project.GetCurrentIndex(), index + 1);
    EXPECT_STREQ(host_.project.GetUndoName(), "Paste Image");
  }
  // Bytes that are no picture add nothing.
  qmtest::XclipOwner broken("image/png", std::string("\x89PNG\r\n\x1a\n broken", 15));
  ASSERT_TRUE(broken.Started());
  // HasImage is expected to be true here although the 15 bytes are just the eight-byte PNG
  // signature and some text, so the failure has to come from the paste itself, as a warning.
  ASSERT_TRUE(Until([] { return LClipboard::HasImage(); }));
  commands.CmPasteInProject();
  EXPECT_EQ(host_.added.size(), 2u);
  ASSERT_FALSE(host_.warnings.empty());
  EXPECT_EQ(host_.warnings.back(), "Paste Failed: Failed to paste the image to Qumara.");
}

TEST_F(EditClipboardTest, PastedAiffSoundBecomesAWaveFileFromTwo) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  const std::string aiff = dir.file("t.aiff");
  ASSERT_EQ(qmtest::RunTool({"sox", "-n", "-r", "44100", "-c", "2", aiff, "synth", "1", "sine", "440"}).exitCode, 0);
  QMEditCommands commands(host_);
  qmtest::XclipOwner owner("audio/aiff", Read(aiff));
  ASSERT_TRUE(owner.Started());
  ASSERT_TRUE(Until([] { return LClipboard::HasAudioWave(); }));
  commands.CmPasteInProject();
  LFilePathBuffer music;
  ASSERT_TRUE(LFile::GetUserMusicFolder(music));
  const std::string expected = std::string(music) + "/Pasted Audio - 2.wav";
  ASSERT_EQ(host_.added.size(), 1u);
  EXPECT_EQ(host_.added[0], expected);
  // One second at 44100 Hz is 44100 samples per channel, so the three queries show that rate,
  // channel count and length came through the change from AIFF to WAVE.
  EXPECT_EQ(qmtest::RunTool({"soxi", "-r", expected}).out, "44100\n");
  EXPECT_EQ(qmtest::RunTool({"soxi", "-c", expected}).out, "2\n");
  EXPECT_EQ(qmtest::RunTool({"soxi", "-s", expected}).out, "44100\n");
}

}  // namespace
