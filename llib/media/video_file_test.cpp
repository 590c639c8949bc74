/*
 * Checks the openers and the extension tables against real files, which the tests make with the
 * ffmpeg tool in a temporary directory. The fixture supplies the directory, a stock movie and a
 * process interface. Each test then opens its files through LVideoFile and looks at errors,
 * formats, channel layouts or decoded pixels.
 */
#include "llib/media/video_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "llib/media/ffmpeg_source_manager.h"
#include "llib/media/media_test_support.h"
#include "llib/media/roto_clip_source.h"
#include "llib/media/video_file_extensions.h"

namespace {

using mediatest::Join;
using mediatest::MakeMedia;
using mediatest::Pattern;
using mediatest::Tone;

class VideoFileTest : public ::testing::Test {
protected:
  // A fatal failure in SetUp makes gtest skip the test body, so without the tool a test fails here
  // and not later in a confusing way.
  void SetUp() override { ASSERT_TRUE(qmtest::RequireTool("ffmpeg")); }
  std::string Movie(const std::string& name) {
    const std::string path = dir.file(name);
    // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so can't
    // be used in a function that returns a string.
    EXPECT_TRUE(MakeMedia(path, Join({Pattern("160x120", "25", 1),
                                      Tone(44100, 1),
                                      {"-ac", "2", "-c:v", "mpeg4", "-c:a", "aac"}})));
    return path;
  }
  qmtest::TempDir dir;
  LProcessInterfaceVoid process;
};

TEST_F(VideoFileTest, AMovieGivesVideoAndSoundOverOneManager) {
  const std::string path = Movie("movie.mp4");
  LVideoSource video;
  LSoundSource sound;
  uint64_t layout = 0;
  LVideoFile::OpenFFMPEGSource(process, path.c_str(), video, sound, layout);
  ASSERT_FALSE(video.Error());
  ASSERT_FALSE(sound.Error());
  // Stereo follows from the "-ac 2" that Movie passes to the tool.
  EXPECT_EQ(layout, uint64_t(AV_CH_LAYOUT_STEREO));
  EXPECT_EQ(video.GetFormat().imageFormat.width, 160);
  EXPECT_EQ(sound.GetChannels(), 2);
  LVideoFrame frame;
  // The opener has returned and its own handle is gone, so this read works only if the sources
  // keep the manager alive.
  EXPECT_TRUE(video.ReadFrame(process, frame, kLWaitForever));
  EXPECT_TRUE(LVideoFile::IsFFMPEGVideoStreamAvailable(path.c_str()));
  EXPECT_FALSE(LVideoFile::OpenSource(process, path.c_str()).Error());
}

TEST_F(VideoFileTest, IgnoredExtensionsAndEmptyFilesAreRefusedUnread) {
  // A good movie under an ignored name: opened, it would play.
  const std::string movie = Movie("movie.mp4"), pdf = dir.file("Report.PDF");
  // The content is a good movie, so a refusal can only come from the name. The capitals also check
  // that case is ignored.
  std::filesystem::copy_file(movie, pdf);
  const std::string empty = dir.file("empty.mkv");
  ASSERT_TRUE(qmtest::WriteFile(empty, ""));
  for (const std::string& path : {pdf, empty}) {
    EXPECT_EQ(LVideoFile::OpenSource(process, path.c_str()).GetErrorCode(), kLVideoErrorNoSource);
    LVideoSource video;
    LSoundSource sound;
    LVideoFile::OpenSource(process, path.c_str(), video, sound, nullptr);
    EXPECT_TRUE(video.Error());
    EXPECT_TRUE(sound.Error());
    EXPECT_TRUE(LVideoFile::OpenSoundSource(process, path.c_str()).Error());
  }
  // Neither ignored by extension nor an existing empty file; the test asks only that the result is
  // an error, whichever step finds it.
  EXPECT_TRUE(LVideoFile::OpenSource(process, dir.file("missing.mp4").c_str()).Error());
}

TEST_F(VideoFileTest, SoundOnlyFilesGiveSoundOnlyThroughTheSoundOpener) {
  const std::string path = dir.file("tone.m4a");
  ASSERT_TRUE(MakeMedia(path, Join({Tone(48000, 1), {"-ac", "2", "-c:a", "aac"}})));
  // Makes sure that the file itself declares stereo, so that a wrong layout further down points at
  // the opener and not at the test file.
  ASSERT_EQ(mediatest::ProbeStream(path, "a:0", "channel_layout"), "stereo");
  LVideoSource video;
  LSoundSource sound;
  LVideoFile::OpenSource(process, path.c_str(), video, sound, nullptr);
  EXPECT_TRUE(video.Error());
  // The file has good sound, but this opener closes it when there is no video.
  EXPECT_TRUE(sound.Error());
  EXPECT_FALSE(LVideoFile::IsFFMPEGVideoStreamAvailable(path.c_str()));

  uint64_t layout = 0;
  LSoundSource alone = LVideoFile::OpenFFMPEGSoundSource(process, path.c_str(), layout);
  ASSERT_FALSE(alone.Error());
  EXPECT_EQ(layout, uint64_t(AV_CH_LAYOUT_STEREO));
  EXPECT_EQ(alone.GetSampleRate(), 48000);
  EXPECT_FALSE(LVideoFile::OpenSoundSource(process, path.c_str()).Error());

  // The same bytes have just opened as sound under another name, so the refusal below comes from
  // the "DVD:" in the path alone.
  const std::string title = dir.file("DVD:title.m4a");
  std::filesystem::copy_file(path, title);
  EXPECT_EQ(LVideoFile::OpenSoundSource(process, title.c_str()).GetErrorCode(),
            kLSoundErrorNoSource);
}

TEST_F(VideoFileTest, RotatedVideoComesOutUprightAsFFmpegShowsIt) {
  const std::string plain = dir.file("plain.mp4"), rotated = dir.file("rotated.mp4");
  ASSERT_TRUE(
      MakeMedia(plain, Join({Pattern("160x120", "25", 0.4), {"-c:v", "mpeg4", "-q:v", "2"}})));
  // The stream is copied, not encoded again: the stored picture stays 160x120 and only the
  // rotation tag is new.
  ASSERT_TRUE(MakeMedia(rotated, {"-i", plain, "-c", "copy", "-metadata:s:v:0", "rotate=90"}));
  LVideoSource video = LVideoFile::OpenSource(process, rotated.c_str());
  ASSERT_FALSE(video.Error());
  // Shows that the turning source is the outermost one, so the swapped width and height below come
  // from the turn.
  EXPECT_NE(dynamic_cast<LRotoClipSource*>(video.Get()), nullptr);
  EXPECT_EQ(video.GetFormat().imageFormat.width, 120);
  EXPECT_EQ(video.GetFormat().imageFormat.height, 160);
  for (int n = 0; n < 3; ++n) {
    LVideoFrame frame;
    ASSERT_TRUE(video.ReadFrame(process, frame, kLWaitForever));
    ASSERT_EQ(frame.image.GetPixelFormat(), LPF_YUV420P);
    // ffmpeg turns the picture upright on its own when it decodes.
    const std::string theirs = mediatest::DecodeFrame(rotated, n, "yuv420p");
    const std::string ours = mediatest::I420Bytes(frame.image);
    // For 120x160 in this format that is 19200 bytes of luma and twice 4800 of chroma, 28800 in
    // all. Unequal sizes must stop the test before the loop indexes both strings.
    ASSERT_EQ(ours.size(), theirs.size());
    int worst = 0;
    // The cast to uint8_t comes first because char may be signed: bytes 127 and 128 would
    // otherwise differ by 255 instead of 1.
    for (size_t i = 0; i < ours.size(); ++i)
      worst = std::max(worst, std::abs(int(uint8_t(ours[i])) - int(uint8_t(theirs[i]))));
    // Allows small rounding differences between the two decoding paths, while a picture turned the
    // wrong way would be far outside 2.
    EXPECT_LE(worst, 2) << "frame " << n;
  }
}

TEST_F(VideoFileTest, SoundComponentsAreAskedOfTheManager) {
  const std::string path = Movie("movie.mkv");
  LFFMPEGSourceManager manager;
  ASSERT_TRUE(manager.Open(path.c_str()));
  EXPECT_TRUE(LVideoFile::InstallFFMPEGSoundComponent(process, manager, -1, true));
  LFFMPEGSourceManager silent;
  const std::string mute = dir.file("mute.mp4");
  ASSERT_TRUE(MakeMedia(mute, Join({Pattern("64x48", "25", 0.2), {"-c:v", "mpeg4"}})));
  ASSERT_TRUE(silent.Open(mute.c_str()));
  // With no sound stream the manager has no component to name, so the answer is false, unlike for
  // a stream that needs none.
  EXPECT_FALSE(LVideoFile::InstallFFMPEGSoundComponent(process, silent, -1, true));
}

TEST(VideoFileExtensions, SupportedAndIgnoredInAnyCase) {
  for (const char* e : {".MKV", ".mp4", ".dvr-ms", ".Xvid", ".264", ".webm"})
    EXPECT_TRUE(LVidSourceIsSupported(e)) << e;
  // ".mp3" and ".wav" are sound, "mkv" lacks its dot, and ".pdf" is in the ignored table only.
  for (const char* e : {".mp3", ".wav", "mkv", "", ".pdf"})
    EXPECT_FALSE(LVidSourceIsSupported(e)) << e;
  EXPECT_FALSE(LVidSourceIsSupported(nullptr));
  for (const char* e : {".com", ".DLL", ".exe", ".Pdf", ".wnj", ".txt", ".QMJ"})
    EXPECT_TRUE(LVidSourceIsIgnored(e)) << e;
  EXPECT_FALSE(LVidSourceIsIgnored(".mov"));
}

}  // namespace
