// A media file as a preview plays it: its frames beside ffmpeg's, a picture that is no
// video opened as a still, the sound through the openers in turn, and a path too long to
// keep refused rather than cut.
#include "engine/playback_source_file.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/cache_manager.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

// The generated films and pictures have this size too, so frames can be compared with ffmpeg's
// without any scaling between them.
constexpr int kWidth = 320, kHeight = 240;

class PlaybackFile : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
  }
  // The reference frame as raw BGRA bytes from ffmpeg's standard output. The time goes in as
  // seconds, so 520 becomes 0.520000, and stands before the input so that ffmpeg seeks in the file
  // itself.
  std::string Theirs(const std::string& path, int ms) {
    const qmtest::ToolResult run =
        qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-ss", std::to_string(ms / 1000.0),
                         "-i", path, "-frames:v", "1", "-sws_flags", mediatest::kFilteredChroma,
                         "-pix_fmt", "bgra", "-f", "rawvideo", "-"});
    // An ASSERT cannot be used in a function that returns a value; a failed run is recorded and
    // the comparison goes on with whatever came out.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }

  qmtest::TempDir dir;
  // The initialiser uses dir, so dir has to stay declared above it.
  QMCacheManager cache{dir.file("cache").c_str(), dir.file("cache.cmdt").c_str()};
  const LVideoFormat format{LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 25.0};
  LProcessInterfaceVoid process;
};

TEST_F(PlaybackFile, FramesMatchFfmpegsAtTheirTimes) {
  const std::string path = dir.file("pattern.mp4");
  ASSERT_TRUE(mediatest::MakeMedia(
      path, mediatest::Join({mediatest::Pattern("320x240", "25", 3), mediatest::Tone(48000, 3),
                             {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25", "-c:a", "aac"}})));
  QMPlaybackSourceFile playback(cache, path.c_str(), QMPlaybackSourceFileFlags());
  auto clone = playback.Clone();
  // The clone goes through the same checks as its original, which shows that path and flags were
  // carried over.
  for (const QMPlaybackSource* source : std::initializer_list<const QMPlaybackSource*>{&playback, clone.get()}) {
    LVideoSource video = source->OpenSource(format);
    ASSERT_FALSE(video.Error());
    // At 25 frames a second a frame lasts 40 ms, and these are multiples of it: 520 is frame 13.
    // With a key frame every 25 frames, all but the first time lie between key frames, so the seek
    // has to decode forward.
    for (int ms : {0, 520, 1480, 2400}) {
      SCOPED_TRACE(ms);
      ASSERT_TRUE(video.Seek(ms));
      LVideoFrame frame;
      ASSERT_TRUE(video.ReadFrame(process, frame, kLWaitForever));
      EXPECT_EQ(frame.position, ms);
      // Compared by likeness, not byte for byte, as two conversions from YUV may round
      // differently.
      EXPECT_GT(effecttest::Psnr(effecttest::Bytes(frame.image), Theirs(path, ms)), 35.0);
    }
    LSoundSource sound = source->OpenSoundSource();
    // The file's own stream, from the first of the openers.
    ASSERT_FALSE(sound.Error());
    EXPECT_EQ(sound.GetSampleRate(), 48000);
    EXPECT_TRUE(sound.IsStreaming());
  }
}

TEST_F(PlaybackFile, APictureOpensAsAStillWithoutSound) {
  const std::string path = dir.file("picture.png");
  ASSERT_TRUE(mediatest::MakeMedia(path, {"-f", "lavfi", "-i", "testsrc2=size=320x240", "-frames:v", "1"}));
  QMPlaybackSourceFile playback(cache, path.c_str(), QMPlaybackSourceFileFlags());
  LVideoSource video = playback.OpenSource(format);
  ASSERT_FALSE(video.Error());
  // A still shows the same picture at any time, so both reads are held against ffmpeg's frame at
  // 0.
  for (int ms : {0, 1000}) {
    ASSERT_TRUE(video.Seek(ms));
    LVideoFrame frame;
    ASSERT_TRUE(video.ReadFrame(process, frame, kLWaitForever));
    EXPECT_GT(effecttest::Psnr(effecttest::Bytes(frame.image), Theirs(path, 0)), 35.0);
  }
  EXPECT_TRUE(playback.OpenSoundSource().Error());
}

TEST_F(PlaybackFile, AFileOfNeitherKindGivesNoFrameAndNoSound) {
  const std::string notes = dir.file("notes.mp4");
  ASSERT_TRUE(qmtest::WriteFile(notes, "no film in here, only words"));
  QMPlaybackSourceFile playback(cache, notes.c_str(), QMPlaybackSourceFileFlags());
  // The media opener finds out at the first read, which gives no frame.
  LVideoSource video = playback.OpenSource(format);
  LVideoFrame frame;
  EXPECT_FALSE(video.ReadFrame(process, frame, kLWaitForever));
  EXPECT_TRUE(playback.OpenSoundSource().Error());
}

TEST_F(PlaybackFile, APathTooLongToKeepIsRefusedNotCut) {
  const std::string picture = dir.file("p.png");
  ASSERT_TRUE(mediatest::MakeMedia(picture, {"-f", "lavfi", "-i", "testsrc2=size=320x240", "-frames:v", "1"}));
  // Cut at 4095 bytes this path would name the picture above.
  const std::string tooLong = picture + std::string(kLFilePathSize - picture.size(), 'x');
  // With its terminator the path is one byte larger than the buffer, the smallest size that must
  // be refused.
  ASSERT_EQ(tooLong.size() + 1, kLFilePathSize + 1);
  QMPlaybackSourceFile refused(cache, tooLong.c_str(), QMPlaybackSourceFileFlags());
  EXPECT_FALSE(refused.IsPathKept());
  EXPECT_TRUE(refused.OpenSource(format).Error());
  EXPECT_TRUE(refused.OpenSoundSource().Error());
  // The clone of a refused source must be refused as well, not opened with an empty path.
  EXPECT_TRUE(refused.Clone()->OpenSource(format).Error());
  // The longest path that fits together with its terminator. No such file is needed, since the
  // constructor only stores the name.
  const std::string longest(kLFilePathSize - 1, 'y');
  EXPECT_TRUE(QMPlaybackSourceFile(cache, longest.c_str(), QMPlaybackSourceFileFlags()).IsPathKept());
}

}  // namespace
