// Damaged media files (cut short, bytes flipped, stretches zeroed) open as error
// sources or shorter streams: never a crash, a hang or a read out of bounds.
#include <gtest/gtest.h>

#include <random>

#include "llib/media/ffmpeg_shims.h"
#include "llib/media/media_test_support.h"

using mediatest::Join;
using mediatest::MakeMedia;
using mediatest::Pattern;
using mediatest::Tone;

namespace {

// An intact file to damage: its name, and the codec arguments handed to MakeMedia.
struct Base {
  const char* name;
  std::vector<std::string> codecs;
};

// Every read of a damaged file ends; the loops are bounded so that a source which
// never ends would fail the test rather than hang it.
void ReadThrough(const std::string& path) {
  mediatest::OpenedFile file(path);
  // Refusing to open is an acceptable outcome for a damaged file.
  if (!file.opened) return;
  LVideoFrame frame;
  // The second pass reads after the seek below, so positioning in a damaged stream is exercised as
  // well as reading from the start.
  for (int pass = 0; pass < 2; ++pass) {
    int frames = 0;
    // The intact files hold one second at 25 frames per second, so 200 leaves wide room for odd
    // timing yet still exposes a source that repeats without end.
    while (frames < 200 && file.video.ReadFrame(file.process, frame, 10000)) {
      ++frames;
      if (frame.IsValid()) {
        // Touch every row the frame claims to have.
        volatile unsigned sum = 0;
        // The volatile sum keeps the compiler from dropping the reads, which are there to make a
        // row outside its buffer show up.
        for (int y = 0; y < frame.image.GetHeight(); ++y) sum = sum + frame.image.GetPictureRow(y)[0];
      }
    }
    EXPECT_LT(frames, 200) << path;
    std::vector<int> sound = file.ReadSound(5 * 48000);
    // Five seconds of stereo at 48 kHz would be 480,000 values; the tone lasts one second, so
    // reaching that means the sound did not end.
    EXPECT_LT(sound.size(), size_t(5 * 48000 * 2)) << path;
    file.video.Seek(400);
  }
}

TEST(FFmpegDamagedFiles, MutatedFilesNeverCrashOrHang) {
  lff::av_log_set_level(AV_LOG_QUIET);
  qmtest::TempDir dir;
  Base bases[] = {
      {"base.mp4", {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "2", "-c:a", "aac"}},
      {"base.mkv", {"-c:v", "mpeg4", "-c:a", "pcm_s16le"}},
      {"base.avi", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}},
      {"base.mpg", {"-c:v", "mpeg2video", "-c:a", "mp2"}},
      {"base.ts", {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "ac3"}},
  };
  // A fixed seed repeats the same choices on every run as long as the encoded base files are the
  // same.
  std::mt19937 random(20240611);
  int files = 0;
  for (const Base& base : bases) {
    std::string path = dir.file(base.name);
    ASSERT_TRUE(MakeMedia(path, Join({Pattern("64x48", "25", 1), Tone(48000, 1), base.codecs})));
    std::string bytes = qmtest::ReadFile(path);
    ASSERT_GT(bytes.size(), 1000u);
    std::vector<std::string> mutated;
    // The length is 0 to size - 1, so the result is shorter than the original and may be empty.
    for (int i = 0; i < 6; ++i) mutated.push_back(bytes.substr(0, random() % bytes.size()));
    for (int i = 0; i < 6; ++i) {
      std::string flipped = bytes;
      // Each round flips a single bit: a draw of 3 gives the mask 8.
      for (int k = 0; k < 8; ++k) flipped[random() % flipped.size()] ^= char(1 << (random() % 8));
      mutated.push_back(flipped);
    }
    for (int i = 0; i < 2; ++i) {
      std::string zeroed = bytes;
      // Between 64 and 4,159 bytes, shortened where the file ends sooner so that the fill stays
      // inside the string.
      size_t at = random() % zeroed.size(), length = std::min<size_t>(zeroed.size() - at, 64 + random() % 4096);
      std::fill(zeroed.begin() + ptrdiff_t(at), zeroed.begin() + ptrdiff_t(at + length), '\0');
      mutated.push_back(zeroed);
    }
    for (size_t i = 0; i < mutated.size(); ++i) {
      std::string damaged = dir.file("damaged" + std::to_string(i) + "_" + base.name);
      ASSERT_TRUE(qmtest::WriteFile(damaged, mutated[i]));
      ReadThrough(damaged);
      ++files;
    }
  }
  // Five base files with 6 cut, 6 flipped and 2 zeroed variants each.
  EXPECT_EQ(files, 70);
}

TEST(FFmpegDamagedFiles, FilesThatAreNoMediaGiveErrorSources) {
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::WriteFile(dir.file("empty.mp4"), ""));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("text.mkv"), "just some words, no media at all\n"));
  // missing.avi is not created, so a path that does not exist is covered along with empty and
  // meaningless content.
  for (const char* name : {"empty.mp4", "text.mkv", "missing.avi"}) {
    mediatest::OpenedFile file(dir.file(name));
    EXPECT_FALSE(file.opened) << name;
    EXPECT_TRUE(file.video.Error()) << name;
    EXPECT_TRUE(file.sound.Error()) << name;
  }
}

}  // namespace
