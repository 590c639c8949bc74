/*
 * Runs the audio CD dialog against a simulated drive whose sound is made with sox, and checks the
 * listing, the rip and the refusals. The dialog reaches the fixture's drive through a forwarding
 * transport, so a test can change the drive's replies while the dialog is open. Open blocks until
 * the dialog closes, so each test first queues its steps with Later; these wait for the track list
 * or the status and press OK or Cancel, and the results are checked after Open returns.
 */
#include "ui/cd_ripper_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/test_alert.h"
#include "llib/media/audio_cut_tank.h"
#include "platform/disc/simulated_drive.h"
#include "testsupport/test_support.h"
#include "ui/test_dialog_support.h"

namespace {

using platform::disc::CdToc;
using platform::disc::CdTrack;
using platform::disc::SimulatedDrive;
using platform::disc::SimulatedReply;
using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;

// The dialog owns what a drive opens: this one hands it the test's drive.
class Forward : public platform::disc::ScsiTransport {
public:
  explicit Forward(SimulatedDrive& drive) : drive_(drive) {}
  platform::disc::ScsiResult Execute(const platform::disc::ScsiCommand& command) override {
    return drive_.Execute(command);
  }

private:
  SimulatedDrive& drive_;
};

class CdRipperDialog : public qmtest::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(qmtest::RequireTool("sox"));
    tank.SetWorkingFolder(dir.file("").c_str());
    const std::string raw = dir.file("disc.raw");
    // Two seconds of a chord, then one of noise: two tracks of 150 and 75 sectors.
    const qmtest::ToolResult made = qmtest::RunTool(
        {"sh", "-c",
         "sox -n -r 44100 -c 2 -b 16 -e signed -L -t raw - synth 2 sine 440 sine 660 vol 0.5 > '" + raw +
             "' && sox -n -r 44100 -c 2 -b 16 -e signed -L -t raw - synth 1 whitenoise vol 0.7 >> '" + raw + "'"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string bytes = qmtest::ReadFile(raw);
    drive.cdAudio.assign(bytes.begin(), bytes.end());
    // A second is 44100 frames of 4 bytes, 176400 bytes, which is 75 sectors of 2352; so the chord
    // fills sectors 0 to 149, the noise 150 to 224, and the lead-out starts at 225.
    toc.tracks = {CdTrack{1, true, 0, 150}, CdTrack{2, true, 150, 75}};
    toc.leadOutLba = 225;
    drive.replies[0x43] = SimulatedReply{platform::disc::CdTocReply(toc)};
  }
  std::vector<LCDDrive> Drives() {
    return {LCDDrive{"/dev/sr0", [this] { return std::make_unique<Forward>(drive); }}};
  }
  // The dialog has read the drive once it shows tracks or says why there are none.
  static void WaitForTheDisc(LCDRipperDlg& dialog) {
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
        [&] {
          char status[260] = "";
          dialog.GetStaticText(LCDRipperDlg::kStatusId, status, sizeof status);
          return status[0] != '\0' || dialog.LVGetCount(LCDRipperDlg::kTracksId) > 0;
        },
        10000));
  }
  // The track's sound against the disc's 16-bit samples.
  bool SameAsDisc(const LCutListAudio& track, uint32_t startSector, uint32_t sectors) {
    LSoundSource source = track.OpenSource();
    const size_t frames = size_t(sectors) * 588;
    // A sector holds 588 frames of 4 bytes, so 75 sectors must give 44100 frames; checking the
    // length first keeps the comparison below to samples the source really has.
    if (source.GetEndSample() != int64_t(frames) || source.GetChannels() != 2 || source.GetSampleRate() != 44100)
      return false;
    LArray<int> samples(frames * 2);
    source.Read(samples, int(frames));
    const uint8_t* disc = drive.cdAudio.data() + size_t(startSector) * 2352;
    // The low byte comes first, and the cast to int16_t restores the sign before the source's
    // scale of 16 is applied: bytes 0xFE 0xFF are -2 and must read as -32.
    for (size_t i = 0; i < frames * 2; ++i)
      if (samples.GetData()[i] != int(int16_t(uint16_t(disc[2 * i] | disc[2 * i + 1] << 8))) * 16) return false;
    return true;
  }

  // Declared before the tank, so that the tank, which works in this folder, is destroyed first.
  qmtest::TempDir dir;
  LAudioCutTank tank;
  SimulatedDrive drive;
  CdToc toc;
};

TEST_F(CdRipperDialog, ListsTheTracksAndOkRipsTheChosenOnesOrAll) {
  for (bool chooseSecond : {false, true}) {
    SCOPED_TRACE(chooseSecond);
    std::vector<LCutListAudio> tracks;
    std::vector<std::string> names;
    LCDRipperDlg dialog(Drives(), tracks, names);
    ModalWatchdog watchdog(dialog);
    std::string rows;
    Later([&] {
      WaitForTheDisc(dialog);
      for (int row = 0; row < dialog.LVGetCount(LCDRipperDlg::kTracksId); ++row) {
        std::string title, length;
        dialog.LVGetColumnString(LCDRipperDlg::kTracksId, row, 0, title);
        dialog.LVGetColumnString(LCDRipperDlg::kTracksId, row, 1, length);
        rows += title + " " + length + ";";
      }
      EXPECT_TRUE(dialog.IsControlEnabled(kLCommandOk));
      // Row 1 selects only the second track; the other pass leaves nothing selected, so OK must
      // rip both.
      if (chooseSecond)
        dialog.LVSetCurSel(LCDRipperDlg::kTracksId, 1);
      else
        EXPECT_EQ(qmtest::KeepScreenshot(dialog, "cd_ripper_dialog"), "540 360");
      ClickControl(dialog, kLCommandOk);
    });
    EXPECT_TRUE(dialog.Open(parent_.GetWindowRef()));
    EXPECT_EQ(rows, "Track 01 0:02;Track 02 0:01;");
    if (chooseSecond) {
      ASSERT_EQ(names, (std::vector<std::string>{"Track 02"}));
      EXPECT_TRUE(SameAsDisc(tracks[0], 150, 75));
    } else {
      ASSERT_EQ(names, (std::vector<std::string>{"Track 01", "Track 02"}));
      EXPECT_TRUE(SameAsDisc(tracks[0], 0, 150));
      EXPECT_TRUE(SameAsDisc(tracks[1], 150, 75));
      EXPECT_EQ(tracks[1].trackNumberPlusOne, 2);
    }
  }
}

TEST_F(CdRipperDialog, WithoutADiscItSaysTheDriveIsEmptyAndOkStaysOff) {
  // Command 0x00 asks whether the drive is ready; it fails with sense 02/3A/00, SCSI's not ready,
  // medium not present.
  drive.replies[0x00] = SimulatedReply{{}, true, 0x02, 0x3A, 0x00};
  // No drive at all and a drive without a disc must give the same message.
  for (bool anyDrive : {false, true}) {
    SCOPED_TRACE(anyDrive);
    std::vector<LCutListAudio> tracks;
    std::vector<std::string> names;
    LCDRipperDlg dialog(anyDrive ? Drives() : std::vector<LCDDrive>{}, tracks, names);
    ModalWatchdog watchdog(dialog);
    char status[260] = "";
    bool ok = true;
    Later([&] {
      WaitForTheDisc(dialog);
      dialog.GetStaticText(LCDRipperDlg::kStatusId, status, sizeof status);
      ok = dialog.IsControlEnabled(kLCommandOk);
      ClickControl(dialog, kLCommandCancel);
    });
    EXPECT_FALSE(dialog.Open(parent_.GetWindowRef()));
    EXPECT_STREQ(status, "The DVD/CD drive is empty");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(tracks.empty());
  }
}

TEST_F(CdRipperDialog, OkChecksTheDiscIsStillTheOneListed) {
  // Ends at the same lead-out, 225, as the fixture's disc, so the total length alone does not tell
  // the two apart; the tracks have to be compared.
  CdToc other;
  other.tracks = {CdTrack{1, true, 0, 225}};
  other.leadOutLba = 225;
  struct Case {
    const char* what;
    SimulatedReply ready, table;
    const char* message;
  };
  for (const Case& c :
       {Case{"taken out", SimulatedReply{{}, true, 0x02, 0x3A, 0x00}, SimulatedReply{platform::disc::CdTocReply(toc)},
             "The DVD/CD drive is empty"},
        Case{"changed", SimulatedReply{}, SimulatedReply{platform::disc::CdTocReply(other)},
             "A different CD is in the drive. Please press Change CD to update the track list"}}) {
    SCOPED_TRACE(c.what);
    // The previous case left its replies in the shared drive; the listing has to start from a
    // ready drive with the first table.
    drive.replies.erase(0x00);
    drive.replies[0x43] = SimulatedReply{platform::disc::CdTocReply(toc)};
    std::vector<LCutListAudio> tracks;
    std::vector<std::string> names;
    LCDRipperDlg dialog(Drives(), tracks, names);
    ModalWatchdog watchdog(dialog);
    qmtest::AlertView seen;
    bool stayed = false;
    Later([&] {
      WaitForTheDisc(dialog);
      // Swapped only after the tracks are listed, so it is the check made on OK that meets the new
      // replies.
      drive.replies[0x00] = c.ready;
      drive.replies[0x43] = c.table;
      // Queued before the click, so that the answer is already pending when the alert opens.
      Later([&] { qmtest::AnswerAlert(1, seen, dialog.GetWindowRef()); });
      ClickControl(dialog, kLCommandOk);
      platform::ui::test::RunPendingEvents();
      // Read before Cancel is pressed: the refused OK must leave the dialog open, and it is the
      // Cancel below that makes Open return false.
      stayed = dialog.IsWindowValid() && dialog.IsWindowVisible();
      ClickControl(dialog, kLCommandCancel);
    });
    EXPECT_FALSE(dialog.Open(parent_.GetWindowRef()));
    EXPECT_TRUE(stayed);
    std::string texts;
    for (const std::string& text : seen.texts) texts += text + "|";
    EXPECT_NE(texts.find(c.message), std::string::npos) << texts;
    EXPECT_TRUE(tracks.empty());
  }
}

}  // namespace
