// The join of ranges encoded apart, on ranges that ffmpeg encodes: the same x264
// settings join into one stream (read back with ffprobe and ffmpeg); other parameter
// sets or a missing part refuse, and leave no output.
#include "llib/media/range_stream_join.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "llib/media/media_test_support.h"
#include "testsupport/test_support.h"

namespace {

class RangeStreamJoin : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing tool shows up as
    // itself and not as a failed join.
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  }

  // One second of a moving picture from second start on, encoded as the export's ranges
  // are (B-frames, a key frame only at the start), with the sound of seconds when asked.
  std::string Range(const std::string& name, int start, const std::string& profile, double soundSeconds = 0) {
    const std::string path = dir_.file(name);
    // The trim takes the chosen second out of one three-second picture, and setpts moves it back
    // to 0. Each file therefore starts at 0, and the join has to move the stamps.
    std::vector<std::string> args = {"-f", "lavfi", "-i",
                                     "testsrc2=size=160x120:rate=30:duration=3,trim=start=" + std::to_string(start) +
                                         ":duration=1,setpts=PTS-STARTPTS"};
    if (soundSeconds > 0) args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:duration=" + std::to_string(soundSeconds)});
    // A key frame interval of 250 exceeds the 30 frames of a range, and scenecut=0 stops extra key
    // frames, so each range has exactly one.
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "fast", "-profile:v", profile, "-pix_fmt", "yuv420p", "-g",
                             "250", "-bf", "3", "-x264-params", "scenecut=0"});
    if (soundSeconds > 0) args.insert(args.end(), {"-c:a", "aac", "-ac", "2"});
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(mediatest::MakeMedia(path, args));
    return path;
  }

  qmtest::TempDir dir_;
};

TEST_F(RangeStreamJoin, RangesOfTheSameSettingsBecomeOneStreamWithTheFirstRangesSound) {
  // The first range carries three seconds of sound beside one second of video, as the sound of the
  // whole export would be.
  const std::vector<std::string> ranges = {Range("a.mp4", 0, "high", 3), Range("b.mp4", 1, "high"),
                                           Range("c.mp4", 2, "high")};
  const std::string out = dir_.file("joined.mp4");
  LRangeJoinReport report;
  ASSERT_EQ(LJoinRangeFiles(ranges, "mp4", out.c_str(), report), kLRangeJoinDone) << report.error;
  // One second at 30 frames a second gives 30 packets for each range.
  EXPECT_EQ(report.rangePackets, (std::vector<int64_t>{30, 30, 30}));

  const qmtest::ToolResult streams = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-show_entries", "stream=codec_type,duration", "-of", "csv=p=0", out});
  EXPECT_EQ(streams.out.substr(0, 6), "video,");
  std::istringstream lines(streams.out);
  std::string video, sound;
  std::getline(lines, video);
  std::getline(lines, sound);
  // The first six characters are "video,", so the duration starts at offset 6; the sound line has
  // the same layout. The tolerance is a little over one frame of 33 ms.
  EXPECT_NEAR(std::atof(video.c_str() + 6), 3.0, 0.04);
  EXPECT_EQ(sound.substr(0, 6), "audio,");
  EXPECT_NEAR(std::atof(sound.c_str() + 6), 3.0, 0.05);

  const qmtest::ToolResult packets = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0",
                                                      "-show_entries", "packet=pts_time,dts_time,flags", "-of",
                                                      "csv=p=0", out});
  std::istringstream rows(packets.out);
  std::vector<double> shown;
  double lastDts = -1e9;
  int keys = 0;
  for (std::string row; std::getline(rows, row);) {
    double pts = 0, dts = 0;
    char flags[16] = {};
    // The width of 15 leaves room for the terminating zero in flags.
    ASSERT_EQ(sscanf(row.c_str(), "%lf,%lf,%15s", &pts, &dts, flags), 3) << row;
    EXPECT_GT(dts, lastDts) << row;
    lastDts = dts;
    if (flags[0] == 'K') {
      ++keys;
      // The ranges start at 0, 1 and 2 seconds, so a key frame's time must be a whole number.
      EXPECT_NEAR(pts - std::round(pts), 0, 1e-3) << "a key frame only where a range starts: " << row;
    }
    shown.push_back(pts);
  }
  EXPECT_EQ(keys, 3);
  // Packets come in decode order, which B-frames make different from the order shown. Sorted, the
  // times must be i/30 with no gap or overlap at the joins.
  std::sort(shown.begin(), shown.end());
  ASSERT_EQ(shown.size(), 90u);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], i / 30.0, 1e-3) << i;

  const qmtest::ToolResult decoded = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", out, "-f", "null", "-"});
  EXPECT_EQ(decoded.exitCode, 0);
  EXPECT_EQ(decoded.err, "");
  // The pictures are the ranges' own, one after another, to the bit.
  const std::string stats = dir_.file("psnr.log");
  // The three ranges are concatenated after decoding and compared with the decoded join, frame by
  // frame.
  qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", out, "-i", ranges[0], "-i", ranges[1], "-i", ranges[2],
                   "-lavfi", "[1:v][2:v][3:v]concat=n=3:v=1:a=0[r];[0:v][r]psnr=stats_file=" + stats, "-f", "null",
                   "-"});
  std::istringstream frames(qmtest::ReadFile(stats));
  int compared = 0;
  // An infinite PSNR means that no pixel differs. The count afterwards matters because an empty
  // log would pass this loop.
  for (std::string line; std::getline(frames, line); ++compared)
    EXPECT_NE(line.find("psnr_avg:inf"), std::string::npos) << line;
  EXPECT_EQ(compared, 90);
}

TEST_F(RangeStreamJoin, OtherParameterSetsOrAMissingRangeRefuseAndWriteNothing) {
  // The profile is written into the H.264 parameter sets, so the two files differ in extradata
  // although codec, size and pixel format agree.
  const std::string a = Range("a.mp4", 0, "high", 2), b = Range("b.mp4", 1, "main");
  const std::string out = dir_.file("joined.mp4");
  LRangeJoinReport report;
  EXPECT_EQ(LJoinRangeFiles({a, b}, "mp4", out.c_str(), report), kLRangeJoinMismatch);
  // The refusal comes before the output is opened, so no file may exist at the path.
  EXPECT_NE(access(out.c_str(), F_OK), 0);

  const std::string missing = dir_.file("missing.mp4");
  EXPECT_EQ(LJoinRangeFiles({a, missing}, "mp4", out.c_str(), report), kLRangeJoinFailed);
  // The message must name the part that could not be read, not the output.
  EXPECT_NE(report.error.find(missing), std::string::npos) << report.error;
  EXPECT_NE(access(out.c_str(), F_OK), 0);
}

}  // namespace
