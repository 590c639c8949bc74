// The index build against ffprobe's packet list of files made with ffmpeg.
#include "engine/video_file_index_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/video_index_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

// What the index of these packets must be: from the first key frame, decode times
// rising, then the later presentation times in order; all moved by shift. A Matroska
// file that starts with a key frame without a decode time takes the presentation times
// until the first decode time comes, each cut to the time after it, so that no time falls.
std::vector<LVideoFileIndexEntry> Expected(const std::vector<indextest::ProbedPacket>& packets, int64_t shift,
                                           bool matroska) {
  // Lies below any real time, so dts > last is false for a packet without a decode time and true
  // for the first packet that has one.
  constexpr int64_t kNone = INT64_MIN;
  std::vector<LVideoFileIndexEntry> out;
  std::vector<int64_t> later;
  int64_t maxDts = kNone, last = kNone;
  bool startMode = matroska && !packets.empty() && packets[0].key && packets[0].pts != kNone;
  // Runs from the back so that a low time reaches through several entries: 0, 120, 40, 80 becomes
  // 0, 40, 40, 80. With fewer than two entries the loop ends at once.
  auto cutStart = [&out] {
    for (size_t i = out.size(); i-- > 1;) {
      const int64_t own = out[i - 1].timeStamp, next = out[i].timeStamp;
      if (next < own) out[i - 1].timeStamp = next;
    }
  };
  for (const indextest::ProbedPacket& p : packets) {
    // A missing time must stay kNone; shifting it would overflow or make it pass for a real time.
    const int64_t dts = p.dts == kNone ? kNone : p.dts + shift;
    const int64_t pts = p.pts == kNone ? kNone : p.pts + shift;
    // Since last moves at the end of the loop body, the comparison is with the last packet taken,
    // and a skipped packet changes nothing.
    if (!((dts > last || startMode) && (!out.empty() || p.key))) continue;
    LVideoFileIndexEntry e;
    e.timeStamp = dts > last ? dts : dts != kNone ? dts : pts;
    // Kept before startMode is cleared, because the cut has to wait until this entry is in the
    // list: its decode time bounds the presentation times before it.
    const bool ends = startMode && dts > last;
    if (dts > last) startMode = false;
    e.presentationTimeStamp = pts;
    e.keyFrame = p.key;
    out.push_back(e);
    if (ends) cutStart();
    maxDts = std::max(maxDts, dts);
    // A candidate for now, as later packets may raise maxDts. With decode times 0, 40, 80 and a
    // first presentation time of 80, the 80 is noted here and dropped in the last loop.
    if (pts != kNone && pts > maxDts) later.push_back(pts);
    last = dts;
  }
  if (startMode) cutStart();
  std::sort(later.begin(), later.end());
  for (int64_t pts : later) {
    if (pts <= maxDts) continue;
    LVideoFileIndexEntry e;
    e.timeStamp = e.presentationTimeStamp = pts;
    out.push_back(e);
  }
  return out;
}

void ExpectIndexOf(const std::string& path, int64_t shift) {
  LVideoFileIndex index;
  BuildVideoFileIndexData data{path.c_str(), &index};
  LProcessInterfaceVoid process;
  ASSERT_EQ(Process(process, data), kLProcessCompleted);
  // The length test comes first because size() - 4 would wrap for a shorter path and make substr
  // throw.
  std::vector<LVideoFileIndexEntry> expected =
      Expected(indextest::ProbePackets(path), shift, path.size() > 4 && path.substr(path.size() - 4) == ".mkv");
  // Must stop on a mismatch: the loop below reads both lists up to the expected size.
  ASSERT_EQ(size_t(index.count), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(indextest::Value(index.entries[i].timeStamp), indextest::Value(expected[i].timeStamp));
    EXPECT_EQ(indextest::Value(index.entries[i].presentationTimeStamp), indextest::Value(expected[i].presentationTimeStamp));
    EXPECT_EQ(indextest::Value(index.entries[i].keyFrame), indextest::Value(expected[i].keyFrame));
  }
  EXPECT_EQ(indextest::Value(index.entries[0].keyFrame), 1);
  EXPECT_GT(index.duration, 0);
  for (size_t i = 1; i < size_t(index.count); ++i)
    ASSERT_GE(indextest::Value(index.entries[i].timeStamp), indextest::Value(index.entries[i - 1].timeStamp))
        << "the index time falls at " << i;
}

// The shift, in ticks of the time base num/den, that moves the start time to 0. A start of 1.4 s
// at 1/90000 gives -126000.
int64_t StartShift(const std::string& path) {
  int64_t num, den;
  double start;
  indextest::ProbeTimes(path, num, den, start);
  return -std::llround(start * double(den) / double(num));
}

}  // namespace

TEST(VideoFileIndexBuild, EntriesMatchTheProbedPackets) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  qmtest::TempDir dir;
  struct Case {
    const char* name;
    double seconds;
    std::vector<std::string> codec;
  } cases[] = {
      {"gop25.mp4", 6, indextest::H264(25)},
      {"gop250.mp4", 11, indextest::H264(250)},
      {"mpeg2.ts", 5, {"-c:v", "mpeg2video", "-g", "12", "-bf", "2", "-q:v", "4"}},
      {"h264.mkv", 5, indextest::H264(25, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    ASSERT_TRUE(indextest::MakeVideo(path, c.seconds, c.codec));
    ExpectIndexOf(path, StartShift(path));
  }

  // A transport stream cut inside a GOP: its first video packets are no key frames.
  const std::string whole = qmtest::ReadFile(dir.file("mpeg2.ts"));
  const std::string cut = dir.file("cut.ts");
  // Cuts at a multiple of 188 bytes, the size of a transport packet, so that the rest still begins
  // with a whole one. For 188000 bytes, two fifths are 75200, and three packets more make 75764.
  ASSERT_TRUE(qmtest::WriteFile(cut, whole.substr(whole.size() / 188 * 188 * 2 / 5 / 188 * 188 + 188 * 3)));
  std::vector<indextest::ProbedPacket> packets = indextest::ProbePackets(cut);
  ASSERT_FALSE(packets.empty());
  // Makes sure the cut did land inside a GOP; otherwise this case would not test the skipping of
  // packets before the first key frame.
  ASSERT_FALSE(packets[0].key);
  ExpectIndexOf(cut, StartShift(cut));
}

// Video that starts 25 s after the sound is moved to start at 0; at 20 s it stays.
TEST(VideoFileIndexBuild, FarFirstDecodeTimeIsRebased) {
  qmtest::TempDir dir;
  for (int late : {25, 20}) {
    SCOPED_TRACE(late);
    const std::string path = dir.file("late.ts");
    // -itsoffset acts on the input that follows it, so the sound stays at 0 and just the video is
    // late. Without B-frames the decode times rise by one frame a packet.
    qmtest::ToolResult made = qmtest::RunTool(
        {"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i", "sine=duration=1", "-itsoffset",
         std::to_string(late), "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=1", "-map", "0:a", "-map",
         "1:v", "-c:v", "mpeg2video", "-bf", "0", "-c:a", "mp2", path});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    LVideoFileIndex index;
    BuildVideoFileIndexData data{path.c_str(), &index};
    LProcessInterfaceVoid process;
    ASSERT_EQ(Process(process, data), kLProcessCompleted);
    ASSERT_GT(index.count, 20);
    const int64_t first = index.entries[0].timeStamp;
    if (late == 25) {
      EXPECT_EQ(first, 0);
      // One frame at 25 fps in 90 kHz ticks: 90000 / 25.
      EXPECT_EQ(indextest::Value(index.entries[1].timeStamp), 3600);
    } else {
      EXPECT_NEAR(double(first), 20.0 * 90000, 0.2 * 90000);
    }
  }
}

TEST(VideoFileIndexBuild, FilesWithoutVideoFail) {
  qmtest::TempDir dir;
  const std::string sound = dir.file("sound.wav");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i", "sine=duration=1", sound})
                .exitCode,
            0);
  ASSERT_TRUE(qmtest::WriteFile(dir.file("junk.mp4"), qmtest::RandomBytes(5000, 1)));
  // Three ways to fail: a readable file without video, bytes that are no media file, and a path
  // where nothing was written.
  for (const std::string& path : {sound, dir.file("junk.mp4"), dir.file("missing.mp4")}) {
    LVideoFileIndex index;
    BuildVideoFileIndexData data{path.c_str(), &index};
    LProcessInterfaceVoid process;
    EXPECT_EQ(Process(process, data), kLProcessFailed) << path;
    EXPECT_EQ(index.count, 0);
  }
}
