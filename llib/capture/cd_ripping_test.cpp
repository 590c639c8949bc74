/*
 * Lists and rips a simulated disc, then checks the resulting WAVE files byte for byte with
 * Python's own reader. The fixture has sox make the sound, loads it into the drive and answers the
 * table command with a matching track layout. Each test then gives the drive a fault or the
 * recorder a stop, and looks at the result code, the messages and the drive's command log. The log
 * shows how often a sector was really asked for.
 */
#include "llib/capture/cd_ripping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/media/wave_file.h"
#include "llib/unix/process_interface_void.h"
#include "platform/disc/simulated_drive.h"
#include "testsupport/test_support.h"

namespace {

using platform::disc::CdToc;
using platform::disc::CdTrack;
using platform::disc::SimulatedDrive;
using platform::disc::SimulatedReply;

// Keeps the error texts and can ask for a stop after a set number of queries.
struct Recorder : LProcessInterfaceVoid {
  void SetError(const char* text) override { errors.push_back(text); }
  // Counts before comparing: with stopAfter 1 the first query answers false and the second true.
  bool IsToStop() override { return ++asked > stopAfter; }
  std::vector<std::string> errors;
  int asked = 0, stopAfter = 1 << 30;
};

// Two audio tracks made by sox (2 s and 1 s) and a data track after them.
class CdRipping : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("sox"));
    ASSERT_TRUE(qmtest::RequireTool("python3"));
    disc = dir.file("disc.raw");
    // Raw 16-bit stereo at 44100 Hz is 176400 bytes a second, which is 75 sectors of 2352 bytes.
    // The 2 s tone therefore fills sectors 0 to 149 and the 1 s noise 150 to 224. Different sounds
    // make a rip from the wrong place show up as a difference.
    const qmtest::ToolResult made = qmtest::RunTool(
        {"sh", "-c",
         "sox -n -r 44100 -c 2 -b 16 -e signed -L -t raw '" + dir.file("1.raw") +
             "' synth 2 sine 440 sine 660 vol 0.5 && sox -n -r 44100 -c 2 -b 16 -e signed -L -t raw '" +
             dir.file("2.raw") + "' synth 1 whitenoise vol 0.7 && cat '" + dir.file("1.raw") + "' '" +
             dir.file("2.raw") + "' > '" + disc + "'"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string bytes = qmtest::ReadFile(disc);
    ASSERT_EQ(bytes.size(), 225u * 2352);
    drive.cdAudio.assign(bytes.begin(), bytes.end());
    // Number, audio or not, first sector, length. The data track lies in the table alone: the
    // drive holds sound for the first 225 sectors, and the lead-out follows at 225 + 1000.
    toc.tracks = {CdTrack{1, true, 0, 150}, CdTrack{2, true, 150, 75}, CdTrack{3, false, 225, 1000}};
    toc.leadOutLba = 1225;
    drive.replies[0x43] = SimulatedReply{platform::disc::CdTocReply(toc)};
  }

  // The WAVE's samples against the disc's bytes from the sector on, by Python's reader.
  std::string CompareWithDisc(const std::string& wave, uint32_t startSector, uint32_t sectors) {
    // A failed assert in the script ends Python with an error code, so its text is returned in
    // place of the verdict and appears in the test's failure message.
    const std::string script =
        "import sys, wave\n"
        "w = wave.open(sys.argv[1])\n"
        "assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (2, 2, 44100), w.getparams()\n"
        "frames = w.readframes(w.getnframes())\n"
        "disc = open(sys.argv[2], 'rb').read()[int(sys.argv[3]) * 2352:(int(sys.argv[3]) + int(sys.argv[4])) * 2352]\n"
        "print('equal' if frames == disc else 'differ %d %d' % (len(frames), len(disc)))\n";
    const qmtest::ToolResult run = qmtest::RunTool(
        {"python3", "-c", script, wave, disc, std::to_string(startSector), std::to_string(sectors)});
    return run.exitCode == 0 ? run.out : run.err;
  }

  // The index counts from 0 in the listed audio tracks. Listing has a recorder of its own, so the
  // stop count of the one passed in is spent on the rip alone.
  LProcessResult Rip(int index, const std::string& wave, Recorder& process) {
    LCDDBInfo info{&drive};
    Recorder listing;
    EXPECT_EQ(Process(listing, info), kLProcessCompleted);
    LCDROMRipTrack rip{&drive, info.tracks.at(size_t(index)), LWaveFile::OpenSinkPCM(wave.c_str(), 44100, 2, 16)};
    const LProcessResult result = Process(process, rip);
    // The rip leaves its sink unfinished, so the file is completed here before anyone compares it.
    rip.sink.Finish();
    rip.sink.Close();
    return result;
  }

  // Counts the logged read commands whose run covers the sector. The start is in bytes 2 to 5 and
  // the length in bytes 6 to 8: a start of 150 with length 26 covers 150 to 175, and so counts for
  // sector 160.
  int ReadsAt(uint32_t sector) {
    int reads = 0;
    for (const auto& command : drive.Log())
      if (command.Opcode() == 0xBE && command.Be32At(2) <= sector &&
          sector < command.Be32At(2) + (uint32_t(command.cdb[6]) << 16 | command.Be16At(7)))
        ++reads;
    return reads;
  }

  qmtest::TempDir dir;
  std::string disc;
  SimulatedDrive drive;
  CdToc toc;
};

TEST_F(CdRipping, ListsTheAudioTracksByNumberAndRipsTheirSamplesExactly) {
  LCDDBInfo info{&drive};
  Recorder process;
  ASSERT_EQ(Process(process, info), kLProcessCompleted);
  ASSERT_EQ(info.tracks.size(), 2u);
  EXPECT_EQ(info.tracks[0].title, "Track 01");
  EXPECT_EQ(info.tracks[1].title, "Track 02");
  EXPECT_EQ(info.tracks[1].track, (CdTrack{2, true, 150, 75}));
  // The data track is left out of the listed tracks but stays in the table.
  EXPECT_EQ(info.toc, toc);
  EXPECT_TRUE(info.message.empty());

  for (int index : {0, 1}) {
    const std::string wave = dir.file("rip" + std::to_string(index) + ".wav");
    Recorder ripping;
    EXPECT_EQ(Rip(index, wave, ripping), kLProcessCompleted);
    EXPECT_TRUE(ripping.errors.empty());
    EXPECT_EQ(CompareWithDisc(wave, index == 0 ? 0 : 150, index == 0 ? 150 : 75), "equal\n");
  }
}

TEST_F(CdRipping, ADriveWithoutAUsableDiscSaysWhy) {
  struct Case {
    const char* what;
    bool noDrive, noMedium, dataOnly, badToc;
    const char* message;
  };
  for (const Case& c : {Case{"no drive", true, false, false, false, "The DVD/CD drive is empty"},
                        Case{"no disc", false, true, false, false, "The DVD/CD drive is empty"},
                        Case{"data CD", false, false, true, false, "The CD in the drive has no audio tracks."},
                        Case{"torn table", false, false, false, true, "The CD in the drive could not be read."}}) {
    SCOPED_TRACE(c.what);
    // A new drive for each case, so that no reply is carried over from the case before.
    SimulatedDrive other;
    if (c.noMedium) other.replies[0x00] = SimulatedReply{{}, true, 0x02, 0x3A, 0x00};
    CdToc data;
    data.tracks = {CdTrack{1, false, 0, 500}};
    data.leadOutLba = 500;
    std::vector<uint8_t> reply = platform::disc::CdTocReply(c.dataOnly ? data : toc);
    // Twelve bytes are the table's 4-byte header and one 8-byte track entry.
    if (c.badToc) reply.resize(12);  // the lead-out is cut off
    other.replies[0x43] = SimulatedReply{reply};
    LCDDBInfo info{c.noDrive ? nullptr : &other};
    Recorder process;
    EXPECT_EQ(Process(process, info), kLProcessFailed);
    EXPECT_EQ(info.message, c.message);
    EXPECT_TRUE(info.tracks.empty());
    EXPECT_TRUE(process.errors.empty()) << "the dialog shows the message itself";
  }
}

TEST_F(CdRipping, AReadErrorIsTriedAgainAndThenEndsTheTrackWithAMessage) {
  // Two failures are got over; the sound is whole.
  drive.unreadableSectors[160] = 2;
  Recorder process;
  const std::string wave = dir.file("retried.wav");
  EXPECT_EQ(Rip(1, wave, process), kLProcessCompleted);
  EXPECT_EQ(CompareWithDisc(wave, 150, 75), "equal\n");
  // Two failed reads and the one that succeeded, which uses up kLCDReadAttempts exactly.
  EXPECT_EQ(ReadsAt(160), 3);

  // A sector that never reads ends the track after the same three tries.
  drive.unreadableSectors[40] = -1;
  Recorder failing;
  EXPECT_EQ(Rip(0, dir.file("failed.wav"), failing), kLProcessFailed);
  ASSERT_EQ(failing.errors.size(), 1u);
  EXPECT_EQ(failing.errors[0], "Track 01 could not be read from the CD, so it is not added.");
  // The log still holds the first rip, but that was of track 2, from sector 150 on, so the three
  // reads here belong to the failed rip.
  EXPECT_EQ(ReadsAt(40), 3);

  // A stop ends the rip at once.
  Recorder stopping;
  // With the bad sectors gone, the stop is what can end this rip early.
  drive.unreadableSectors.clear();
  stopping.stopAfter = 1;
  EXPECT_EQ(Rip(0, dir.file("stopped.wav"), stopping), kLProcessStopped);
}

}  // namespace
