// Exact seeks through the index, checked against the frames ffmpeg decodes itself.
#include "engine/video_index_source.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "engine/video_file_index_build.h"
#include "engine/video_index_test_support.h"
#include "llib/gen/md5.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_video_source.h"
#include "llib/unix/process_interface_void.h"

namespace {

// ffmpeg's MD5 of every frame's luma plane, in frame order.
std::vector<std::string> LumaDigests(const std::string& path) {
  // Passthrough gives one digest line per decoded frame, with none repeated or dropped to even out
  // the rate, so a position in the result is a frame number. Taking out the luma plane alone keeps
  // chroma out of the digests.
  qmtest::ToolResult run = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0",
                                            "-fps_mode", "passthrough", "-vf", "extractplanes=y", "-f", "framemd5",
                                            "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> digests;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The digest is the last comma-separated field, padded with a space: a line ending in ", 9f3a"
    // first gives " 9f3a", and the next statement strips it to "9f3a".
    digests.push_back(line.substr(line.rfind(',') + 1));
    digests.back().erase(0, digests.back().find_first_not_of(' '));
  }
  return digests;
}

// Hashes row by row and takes just the visible width, so padding at the end of a row cannot change
// the digest. This matches ffmpeg's tightly packed plane as long as a luma sample is one byte.
std::string LumaDigest(const LVideoFrame& frame) {
  LMD5 md5;
  const int width = frame.image.GetWidth(), height = frame.image.GetHeight();
  for (int y = 0; y < height; ++y) md5.Update(frame.image.GetPictureRow(y), size_t(width));
  // Room for the 32 hexadecimal digits of an MD5 and the terminating zero.
  char text[33];
  md5.Final(text);
  return text;
}

// The build data borrows the path's characters and the caller's index, so both must outlive the
// Process call. An outcome other than completion counts as failure.
bool BuildIndex(const std::string& path, LVideoFileIndex& index) {
  BuildVideoFileIndexData data{path.c_str(), &index};
  LProcessInterfaceVoid process;
  return Process(process, data) == kLProcessCompleted;
}

}  // namespace

TEST(VideoIndexSource, RandomSeeksGiveTheExactFrame) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  // All clips run at 25 frames a second. The long GOP clip has 275 frames, so its second key
  // frame, 250, still lies inside it and random jumps can land on either side.
  struct Case {
    const char* name;
    double seconds;
    std::vector<std::string> codec;
    bool longGop;
  } cases[] = {
      {"gop25.mp4", 8, indextest::H264(25), false},
      {"gop250.mp4", 11, indextest::H264(250), true},
      {"mpeg2.ts", 6, {"-c:v", "mpeg2video", "-g", "12", "-bf", "2", "-q:v", "4"}, false},
      {"h264.mkv", 6, indextest::H264(25, 2), false},
  };
  // The fixed seed makes a failing jump repeatable. One generator serves all the cases in turn, so
  // a case added in front changes the jumps of those behind it.
  std::mt19937 random(53);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    ASSERT_TRUE(indextest::MakeVideo(path, c.seconds, c.codec));
    std::vector<std::string> expected = LumaDigests(path);
    ASSERT_EQ(expected.size(), size_t(c.seconds * 25));
    LVideoFileIndex index;
    ASSERT_TRUE(BuildIndex(path, index));
    LVideoSource source = LVideoIndexSource::OpenSource(path.c_str(), index);
    ASSERT_FALSE(source.Error());
    // The tolerance is a little over one frame of 40 ms.
    EXPECT_NEAR(source.GetLength(), c.seconds * 1000, 50);
    // The cast reaches the manager's seek counter. It works because OpenSource wraps the source
    // only when the file carries a rotation, which these clips do not.
    auto* video = dynamic_cast<LFFMPEGVideoSourceBase*>(source.Get());
    ASSERT_NE(video, nullptr);
    LProcessInterfaceVoid process;
    LVideoFrame frame;

    const int frames = int(expected.size());
    int at = 0;
    for (int i = 0; i < 50; ++i) {
      // Jumps anywhere (often backwards), and steps of a few frames forward, which stay
      // before the long GOP's second key frame.
      const bool step = i % 3 == 1 && at + 4 < frames;
      // A step goes one to three frames on from the frame read last. The check that at + 4 is
      // below the frame count keeps even the longest step inside the clip.
      const int n = step ? at + 1 + int(random() % 3) : int(random() % unsigned(frames));
      const int seeksBefore = video->GetManager().GetLibrarySeekCount();
      ASSERT_TRUE(source.Seek(n * 40)) << n;
      ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever)) << n;
      EXPECT_EQ(frame.position, n * 40);
      EXPECT_EQ(LumaDigest(frame), expected[size_t(n)]) << "frame " << n << " after frame " << at;
      // With n below 240 both ends of the step lie in the first group of pictures, so Seek finds
      // no key frame between them and must decode on without a library seek.
      if (step && c.longGop && n < 240) {
        EXPECT_EQ(video->GetManager().GetLibrarySeekCount(), seeksBefore) << n;
      }
      at = n;
    }
    // Reading on after a seek gives the frames that follow.
    ASSERT_TRUE(source.Seek(40 * 30));
    // The first read hands out the picture the seek left ready; the five after it have to come
    // from further decoding.
    for (int n = 30; n < 36; ++n) {
      ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
      EXPECT_EQ(LumaDigest(frame), expected[size_t(n)]) << n;
    }
  }
}

// At 30 frames a second picture times fall between milliseconds. A jump lands on its frame
// with one library seek and decodes from its own key frame, not the one before.
TEST(VideoIndexSource, AJumpDecodesOnceFromItsOwnKeyFrame) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string path = dir.file("rate30.mp4");
  // With scene cut detection off and a group length of 30, the key frames are 0, 30, 60 and 90,
  // which the packet limit below relies on.
  qmtest::ToolResult made =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                       "testsrc2=size=160x120:rate=30:duration=4", "-c:v", "libx264", "-preset", "veryfast",
                       "-pix_fmt", "yuv420p", "-g", "30", "-x264-params", "scenecut=0", path});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::vector<std::string> expected = LumaDigests(path);
  ASSERT_EQ(expected.size(), 120u);
  LVideoFileIndex index;
  ASSERT_TRUE(BuildIndex(path, index));
  // One decoder thread: no frames held back by the threads themselves.
  const int threads = LFFMPEGManager::iThreadsCount.exchange(1);
  LVideoSource source = LVideoIndexSource::OpenSource(path.c_str(), index);
  // Put back before the first assertion that follows, because a failed ASSERT leaves the test at
  // once and later tests would run with one thread.
  LFFMPEGManager::iThreadsCount = threads;
  ASSERT_FALSE(source.Error());
  auto* video = dynamic_cast<LFFMPEGVideoSourceBase*>(source.Get());
  ASSERT_NE(video, nullptr);
  auto* base = dynamic_cast<LVideoIndexSourceBase*>(&video->GetManager());
  ASSERT_NE(base, nullptr);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  // Each jump goes backwards or crosses a key frame on its way forward, as 47 to 92 crosses 60 and
  // 90. Decoding on from the current place is therefore ruled out and one library seek is due.
  for (int n : {100, 47, 92, 61, 33, 5}) {
    SCOPED_TRACE(n);
    // The counters run on from opening, so the checks use differences. For frame 100 the key frame
    // is 90 and the limit 10 + 8 = 18 packets; starting from key frame 60 would take at least 40.
    const int seeks = base->GetLibrarySeekCount(), decoded = base->GetDecodedPacketCount();
    // Rounded up to the millisecond, so that the time asked for is not before the frame. Frame 100
    // shows at 3333.33 ms: 3334 finds it, while 3333 would fall to frame 99. The position reported
    // is rounded to nearest instead, hence 3333 below.
    ASSERT_TRUE(source.Seek((n * 1000 + 29) / 30));
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(frame.position, (n * 1000 + 15) / 30);
    EXPECT_EQ(LumaDigest(frame), expected[size_t(n)]);
    EXPECT_EQ(base->GetLibrarySeekCount(), seeks + 1);
    // From the key frame to the frame, and the few that B-frames wait for.
    EXPECT_LE(base->GetDecodedPacketCount() - decoded, n % 30 + 8);
  }
}

TEST(VideoIndexSource, PacketIndexStaysWithinTheEntries) {
  LVideoFileIndex index;
  ASSERT_TRUE(index.Reserve(6));
  index.count = 6;
  const int64_t times[] = {100, 200, 300, 400, 500, 600};
  const uint8_t keys[] = {1, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) {
    index.entries[size_t(i)].timeStamp = times[i];
    index.entries[size_t(i)].keyFrame = keys[i];
  }
  auto* base = new LVideoIndexSourceBase;
  LFFMPEGManagerHandle hold(base);
  // Open copies the entries before it tries the file, so a path that fails still leaves a base
  // whose lookups can be tested without a decoder.
  EXPECT_FALSE(base->Open("/nonexistent/clip.mp4", index));
  // Time 299 lies between 200 and 300 and gives entry 1. From 300, mode 1 walks back over entry 1
  // to key entry 0. After 400 no key frame follows, so mode 2 runs off the end and is held at
  // entry 5.
  struct Case {
    int64_t t;
    int mode;
    int entry;
  } cases[] = {
      {50, 0, 0},   {50, 1, 0},   {100, 0, 0},  {299, 0, 1}, {300, 0, 2}, {300, 1, 0}, {450, 1, 3},
      {300, 2, 3},  {400, 2, 5},  {9999, 0, 5}, {9999, 2, 5}, {550, 1, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(base->GetPacketIndex(c.t, c.mode), c.entry) << c.t << " mode " << c.mode;
}

TEST(VideoIndexSource, RotatedFileComesOutUpright) {
  qmtest::TempDir dir;
  const std::string path = dir.file("rotated.mp4");
  ASSERT_TRUE(indextest::MakeVideo(dir.file("plain.mp4"), 2, indextest::H264(25)));
  // The muxer takes the tag as a display matrix when it copies the stream.
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", dir.file("plain.mp4"), "-c", "copy",
                             "-metadata:s:v:0", "rotate=90", path})
                .exitCode,
            0);
  LVideoFileIndex index;
  ASSERT_TRUE(BuildIndex(path, index));
  LVideoSource source = LVideoIndexSource::OpenSource(path.c_str(), index);
  ASSERT_FALSE(source.Error());
  // At 25 frames a second 400 ms is frame 10, the one the select filter picks from ffmpeg's output
  // below.
  ASSERT_TRUE(source.Seek(400));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  // A quarter turn swaps 160x120. The size checks are fatal because the loop below reads 160 rows
  // of 120 bytes.
  ASSERT_EQ(frame.image.GetWidth(), 120);
  ASSERT_EQ(frame.image.GetHeight(), 160);
  ASSERT_EQ(frame.image.GetPixelFormat(), LPF_YUV420P);
  // ffmpeg turns the picture by the same matrix; the luma of a quarter turn is exact.
  qmtest::ToolResult upright = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vf",
                                                "select=eq(n\\,10),extractplanes=y", "-frames:v", "1", "-f", "rawvideo",
                                                "-"});
  ASSERT_EQ(upright.exitCode, 0) << upright.err;
  ASSERT_EQ(upright.out.size(), 120u * 160u);
  std::string luma;
  for (int y = 0; y < 160; ++y) luma.append(reinterpret_cast<const char*>(frame.image.GetPictureRow(y)), 120);
  // Compared as a plain condition, so that a mismatch does not print two binary strings of 19200
  // bytes.
  EXPECT_TRUE(luma == upright.out);
}
