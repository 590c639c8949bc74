// Sequences of blank clips composed through the track sources and the compositor; where
// the track sources open and close their clips; the stages a track clip gets.
#include "engine/sequence_video_source.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/engine_source_services.h"
#include "engine/track_video_source.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_blank.h"
#include "project/project_test_support.h"

namespace {

// At 25 frames a second the frames are 40 ms apart, which the positions expected below rely on.
const LVideoFormat kFormat(LImageFormat(LPF_B8G8R8A8, 32, 16), 25.0);

struct Shown {
  int position;
  int b, g, r, a;
};

// Samples one pixel, x 11 and y 7, of each frame, which is enough because a blank clip is a single
// colour. The limit stops the loop on a source that does not end. Reading moves the caller's
// source as well: a test below checks IsEnd() on it afterwards.
std::vector<Shown> ReadAll(const LVideoSource& source, size_t limit = 2000) {
  std::vector<Shown> shown;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  while (shown.size() < limit && source.ReadFrame(process, frame, kLWaitForever)) {
    const LPFB8G8R8A8& p = frame.image.GetPictureRowAs<LPFB8G8R8A8>(7)[11];
    shown.push_back({frame.position, p.b, p.g, p.r, p.a});
  }
  return shown;
}

class SequencePicture : public ::testing::Test {
protected:
  // The default length of 10000 is longer than any stretch the tests place, so no placement runs
  // out of media.
  QMClipBlank& Colour(uint8_t r, uint8_t g, uint8_t b, int length = 10000) {
    QMClipBlank& clip = qmtest::AddMedia<QMClipBlank>(project, length);
    clip.colour = LGuiColorRef(r, g, b);
    return clip;
  }
  uint32_t VideoTrack(unsigned index) { return sequence.GetTrackAtIndex(index, kQMTrackVideo, true); }
  LVideoSource Open(const QMSequenceOpenSourceFlags& flags = Plain()) {
    return services.OpenSequenceVideoSource(sequence, project, kFormat, flags);
  }
  // With region off, the length is that of the whole timeline; the region test turns it back on
  // for itself.
  static QMSequenceOpenSourceFlags Plain() {
    QMSequenceOpenSourceFlags flags;
    flags.region = false;
    flags.startCaching = false;
    return flags;
  }

  QMProject project{true};
  // This refers into project, so project has to be declared before it.
  QMSequence& sequence = *project.GetSequence();
  QMEngineSourceServices services;
};

// The frames' pixel at (11, 7), written as PNG files by ffmpeg and read back by Python.
std::vector<std::string> ThroughPng(const std::vector<std::string>& frames, int width, int height) {
  // The directory must outlive the Python run at the end, which reads the files written here.
  qmtest::TempDir dir;
  std::string input;
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::string path = dir.file("frame" + std::to_string(i) + ".png");
    // ffmpeg reorders BGRA to RGBA, so the results read "r g b a". Turning prediction off leaves
    // each row with filter type 0, which the script asserts because it takes the pixel bytes as
    // they stand.
    const qmtest::ToolResult r = qmtest::RunTool(
        {"ffmpeg", "-nostdin", "-v", "error", "-f", "rawvideo", "-pix_fmt", "bgra", "-s",
         std::to_string(width) + "x" + std::to_string(height), "-i", "-", "-pred", "none", "-pix_fmt", "rgba", path},
        frames[i]);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    input += path + "\n";
  }
  // The script walks the chunks, each 12 bytes plus its data, and inflates the joined IDAT data.
  // At a width of 32 a row takes 1 + 32 * 4 = 129 bytes, so row 7 starts at 903 and pixel 11 is
  // bytes 948 to 951.
  return qmtest::PythonLines(R"(
import sys, zlib, struct
for path in sys.stdin.read().split():
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    at, idat, size = 8, b'', None
    while at < len(data):
        n, kind = struct.unpack('>I4s', data[at:at + 8])
        if kind == b'IHDR': size = struct.unpack('>II', data[at + 8:at + 16])
        if kind == b'IDAT': idat += data[at + 8:at + 8 + n]
        at += 12 + n
    w, h = size
    raw = zlib.decompress(idat)
    row = 7 * (w * 4 + 1)
    assert raw[row] == 0, 'filtered row'
    px = raw[row + 1 + 11 * 4: row + 1 + 12 * 4]
    print('%d %d %d %d' % tuple(px))
)",
                             input);
}

// Takes exactly width * 4 bytes from each row, so no row padding gets in; ffmpeg expects 32 * 16 *
// 4 = 2048 bytes for a frame.
std::string Bgra(const LVideoFrame& frame) {
  std::string bytes;
  for (int y = 0; y < frame.image.GetHeight(); ++y)
    bytes.append(reinterpret_cast<const char*>(frame.image.GetPictureRow(y)), size_t(frame.image.GetWidth()) * 4);
  return bytes;
}

TEST_F(SequencePicture, TwoTracksWithGapsComposeAsExpected) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  // Bottom: red 0..1000, a gap, green 1500..2000. Top: blue 400..800 only.
  qmtest::Place(sequence, Colour(200, 0, 0), VideoTrack(0), 0, 0, 1000);
  qmtest::Place(sequence, Colour(0, 200, 0), VideoTrack(0), 1500, 0, 500);
  qmtest::Place(sequence, Colour(0, 0, 200), VideoTrack(1), 400, 0, 400);
  LVideoSource source = Open();
  // The bottom track's green clip ends last, at 1500 + 500; the top track is over by 800.
  EXPECT_EQ(source.GetLength(), 2000);
  // The positions cover the start of the blue clip over red, red again after blue ends at 800, the
  // gap where nothing is opaque, and green. 1500 lies between the 40 ms steps 1480, still in the
  // gap, and 1520, so green there rules out a picture taken from the gap.
  const struct {
    int position;
    const char* rgba;
  } chosen[] = {{0, "200 0 0 255"}, {400, "0 0 200 255"}, {900, "200 0 0 255"},
                {1200, "0 0 0 0"},  {1500, "0 200 0 255"}, {1900, "0 200 0 255"}};
  std::vector<std::string> frames, want;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (const auto& c : chosen) {
    ASSERT_TRUE(source.Seek(c.position));
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever)) << c.position;
    frames.push_back(Bgra(frame));
    want.push_back(c.rgba);
  }
  EXPECT_EQ(ThroughPng(frames, 32, 16), want);
}

TEST_F(SequencePicture, WhichTracksAreOpened) {
  const uint32_t first = VideoTrack(0), second = VideoTrack(1);
  VideoTrack(2);  // left empty
  qmtest::Place(sequence, Colour(200, 0, 0), first, 0, 0, 1000);
  qmtest::Place(sequence, Colour(0, 200, 0), second, 0, 0, 1000);
  // Opens the sequence anew on each call, because the tracks are chosen in the constructor and a
  // later change of output or solo does not reach an open source.
  auto opened = [&] {
    LVideoSource source = Open();
    // The cast holds only while OpenSequenceVideoSource returns the QMSequenceVideoSource itself
    // and not a wrapper around it.
    return static_cast<QMSequenceVideoSource*>(source.Get())->GetTrackCount();
  };
  EXPECT_EQ(opened(), 2);  // the empty ones are not opened
  sequence.GetTrack(second)->output = false;
  EXPECT_EQ(opened(), 1);
  sequence.GetTrack(second)->output = true;
  sequence.GetTrack(second)->solo = true;
  ASSERT_EQ(opened(), 1);
  const std::vector<Shown> solo = ReadAll(Open());
  ASSERT_FALSE(solo.empty());
  EXPECT_EQ(solo[0].g, 200);  // the solo track alone, though the other lies under it
}

TEST_F(SequencePicture, TheEndOfTheTrackAndTheSequence) {
  qmtest::Place(sequence, Colour(200, 0, 0), VideoTrack(0), 0, 0, 1000);
  LVideoSource source = Open();
  const std::vector<Shown> shown = ReadAll(source);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front().r, 200);
  EXPECT_TRUE(source.IsEnd());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  // The end lasts: reading again still fails until a seek clears it.
  EXPECT_FALSE(source.ReadFrame(process, frame, kLWaitForever));
  ASSERT_TRUE(source.Seek(0));
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 0);
}

TEST_F(SequencePicture, OnlyAudioTracksGiveTransparentFramesForTheLength) {
  qmtest::Place(sequence, Colour(200, 0, 0), sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0, 0, 1000);
  LVideoSource source = Open();
  ASSERT_FALSE(source.Error());
  const std::vector<Shown> shown = ReadAll(source);
  // 1000 ms hold 25 frames of 40 ms, the last at 24 * 40 = 960. The checks are lower bounds, as a
  // closing transparent frame may follow.
  ASSERT_GE(shown.size(), 25u);
  for (const Shown& s : shown) ASSERT_EQ(s.a + s.r + s.g + s.b, 0) << s.position;
  EXPECT_EQ(shown[1].position, 40);
  EXPECT_GE(shown.back().position, 960);
  // An empty sequence has no picture at all.
  QMProject empty(true);
  // Its duration is 0, which the constructor turns into an error instead of an empty picture.
  EXPECT_TRUE(services.OpenSequenceVideoSource(*empty.GetSequence(), empty, kFormat, Plain()).Error());
}

TEST_F(SequencePicture, RegionAndSpeedOfTheSequence) {
  qmtest::Place(sequence, Colour(200, 0, 0), VideoTrack(0), 0, 0, 4000);
  sequence.SetIn(1000);
  sequence.SetOut(3000);
  QMSequenceOpenSourceFlags region = Plain();
  region.region = true;
  LVideoSource cut = Open(region);
  // The region 1000..3000 is 2000 ms long, and its positions count from its own start, so the
  // first frame is at 0.
  EXPECT_EQ(cut.GetLength(), 2000);
  const std::vector<Shown> shown = ReadAll(cut);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].position, 0);
  EXPECT_EQ(shown[0].r, 200);
  EXPECT_EQ(Open().GetLength(), 4000);
  sequence.GetEffectChain().speed = 2;
  // At double speed the 4000 ms take 2000, so the reported length is the one after the speed
  // change.
  EXPECT_EQ(Open().GetLength(), 2000);
}

}  // namespace
