/*
 * Writes GIFs through the sink and has Pillow, ffprobe and ffmpeg read them back, so that timing
 * and pixels are judged by outside decoders. Paint makes a picture that depends on the frame's
 * index, and OwnIndexedRGB works out how it should look once reduced to a palette. The expected
 * pixels are gathered in writing order and compared with the decoded frames as one string.
 * Failures and a file without frames are checked without a decoder.
 */
#include "llib/media/animated_gif_sink.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "llib/graphics/colour_quantise.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

LVideoFormat Format() {
  LVideoFormat format;
  format.imageFormat = LImageFormat(LPF_B8G8R8A8, kWidth, kHeight);
  // At 25 frames a second one frame is 40 ms, which is how long the last frame must last.
  format.frameRate = 25.0;
  return format;
}

// The index shifts blue by 20, green by 7 and red by 40, so a swapped or repeated frame shows up
// in the comparison. Pixel 0,0 of frame 3 is blue 60, green 21, red 120; larger sums wrap at 256.
void Paint(LVideoFrame& frame, int index, int position) {
  frame.SetFrame(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), position);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = frame.image.GetPictureRow(y);
    for (int x = 0; x < kWidth; ++x) {
      row[x * 4 + 0] = uint8_t(x * 4 + index * 20);
      row[x * 4 + 1] = uint8_t(y * 5 + index * 7);
      row[x * 4 + 2] = uint8_t((x ^ y) * 3 + index * 40);
      row[x * 4 + 3] = 255;
    }
  }
}

// What our own quantising and dithering make of the frame, as RGB bytes.
std::string OwnIndexedRGB(const LImageBuffer& image) {
  LProcessInterfaceVoid process;
  LPalette<LPFB8G8R8> palette;
  // The 256 must match the one the sink passes to AddFrame, or the palettes and so the pixels
  // could differ.
  LProcessGeneratePaletteFromImage generate{image, 256, kQuantizeMedianCut, false, palette};
  EXPECT_EQ(Process(process, generate), kLProcessCompleted);
  LImageBuffer indexed;
  LProcessConvertImageToIndexed<LPFB8G8R8> convert{image, palette, indexed, 1};
  EXPECT_EQ(Process(process, convert), kLProcessCompleted);
  std::string rgb;
  for (int y = 0; y < indexed.GetHeight(); ++y)
    for (int x = 0; x < indexed.GetWidth(); ++x) {
      const LPFB8G8R8& c = palette[indexed.GetPictureRow(y)[x]];
      // Red first, the order in which Pillow's RGB and ffmpeg's rgb24 bytes come back.
      rgb += {char(c.r), char(c.g), char(c.b)};
    }
  return rgb;
}

}  // namespace

// Driven as the export drives it: frames of a variable rate, then Finish.
TEST(AnimatedGIFSink, FramesKeepTheirDistancesAndDecodeToOurOwnIndexedImages) {
  // Multiples of 10 ms, so no distance is rounded: the delays must read 40 60 30 70 60 40 80 40
  // 80.
  const int positions[10] = {0, 40, 100, 130, 200, 260, 300, 380, 420, 500};
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "playing once");
    qmtest::TempDir dir;
    const std::string path = dir.file("clip.gif");
    std::string expectedPixels;
    {
      LVideoSink sink(new LAnimatedGIFSink(Format(), path.c_str(), loop));
      ASSERT_FALSE(sink.Error());
      for (int i = 0; i < 10; ++i) {
        LVideoFrame frame;
        Paint(frame, i, positions[i]);
        expectedPixels += OwnIndexedRGB(frame.image);
        ASSERT_TRUE(sink.WriteFrame(frame)) << i;
      }
      EXPECT_TRUE(sink.Finish());
      EXPECT_EQ(sink.GetPosition(), 500);
    }
    std::string expectedDurations;
    for (int i = 0; i < 9; ++i) expectedDurations += std::to_string(positions[i + 1] - positions[i]) + " ";
    expectedDurations += "40";

    // The script prints its text to standard output and the raw pixels to standard error, which
    // keeps the two apart in one run.
    const qmtest::ToolResult pillow = qmtest::RunTool(
        {"/usr/bin/python3", "-c",
         "import sys\nfrom PIL import Image, ImageSequence\n"
         "im = Image.open(sys.argv[1])\n"
         "print(im.n_frames)\n"
         "print(im.info.get('loop', 'none'))\n"
         "d = []\n"
         "for f in ImageSequence.Iterator(im):\n"
         "    d.append(str(f.info['duration']))\n"
         "    sys.stderr.buffer.write(f.convert('RGB').tobytes())\n"
         "print(' '.join(d))\n",
         path});
    ASSERT_EQ(pillow.exitCode, 0) << pillow.err.substr(0, 2000);
    std::istringstream lines(pillow.out);
    std::string frames, loopCount, durations;
    std::getline(lines, frames);
    std::getline(lines, loopCount);
    std::getline(lines, durations);
    EXPECT_EQ(frames, "10");
    // Pillow has no loop entry for a file that plays once, so the script's own default comes back.
    EXPECT_EQ(loopCount, loop ? "0" : "none");
    EXPECT_EQ(durations, expectedDurations);
    ASSERT_EQ(pillow.err.size(), expectedPixels.size());
    // A plain truth test, since a failed EXPECT_EQ would print both strings of 92160 bytes (10
    // frames of 64 by 48 by 3).
    EXPECT_TRUE(pillow.err == expectedPixels) << "every decoded frame is our own indexed image";

    const qmtest::ToolResult probe =
        qmtest::RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                         "stream=nb_read_frames", "-of", "csv=p=0", path});
    EXPECT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_EQ(probe.out, "10\n");
  }
}

// A frame in the same hundredth as the one before it would last no time, which players
// show as a tenth of a second: the later picture is shown from the earlier one's start.
TEST(AnimatedGIFSink, TwoFramesInOneHundredthBecomeTheLaterPicture) {
  qmtest::TempDir dir;
  const std::string path = dir.file("clip.gif");
  // In hundredths these are 0, 4, 4 and 10, as 4.3 rounds to 4: the frame at 43 replaces the one
  // at 40 and keeps its start.
  const int positions[] = {0, 40, 43, 100};
  std::string expectedPixels;
  {
    LVideoSink sink(new LAnimatedGIFSink(Format(), path.c_str(), true));
    for (int i = 0; i < 4; ++i) {
      LVideoFrame frame;
      Paint(frame, i, positions[i]);
      if (i != 1) expectedPixels += OwnIndexedRGB(frame.image);
      ASSERT_TRUE(sink.WriteFrame(frame)) << i;
    }
    EXPECT_TRUE(sink.Finish());
  }
  const qmtest::ToolResult packets = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts,duration", "-of", "csv=p=0",
       path});
  EXPECT_EQ(packets.exitCode, 0) << packets.err;
  // Start and length in hundredths: the replacing frame runs from 4 to 10, and the last one lasts
  // 4, a single frame.
  EXPECT_EQ(packets.out, "0,4\n4,6\n10,4\n");
  // Passthrough stops ffmpeg from repeating or dropping frames to even out the timing, which would
  // spoil the byte comparison.
  const qmtest::ToolResult frames = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vsync", "passthrough", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
  EXPECT_EQ(frames.exitCode, 0) << frames.err;
  EXPECT_TRUE(frames.out == expectedPixels) << "the second picture written is the third given";
}

TEST(AnimatedGIFSink, FailuresAreReportedNotLost) {
  // A file that cannot be opened.
  LAnimatedGIFSink missing(Format(), "/nonexistent-folder/clip.gif", true);
  EXPECT_EQ(missing.GetErrorCode(), kLVideoErrorSink);
  LVideoFrame frame;
  Paint(frame, 0, 0);
  EXPECT_FALSE(missing.WriteFrame(frame));
  EXPECT_FALSE(missing.Finish());

  // The held frame and the trailer fail only at Finish, which says so: a full disk (the
  // kernel's /dev/full refuses every write for want of room) by its own code.
  {
    LAnimatedGIFSink full(Format(), "/dev/full", true);
    ASSERT_FALSE(full.Error());
    EXPECT_TRUE(full.WriteFrame(frame));
    EXPECT_FALSE(full.Finish());
    EXPECT_EQ(full.GetErrorCode(), kLVideoErrorDiskFull);
  }

  // A sink without frames still ends its file.
  qmtest::TempDir dir;
  const std::string path = dir.file("empty.gif");
  {
    LAnimatedGIFSink empty(Format(), path.c_str(), false);
    EXPECT_TRUE(empty.Finish());
  }
  const std::string bytes = qmtest::ReadFile(path);
  EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
  // 6 bytes of signature, 7 of screen descriptor and 1 of trailer; playing once adds no loop
  // block.
  EXPECT_EQ(bytes.size(), 14u);
  EXPECT_EQ(bytes.back(), '\x3B');
}
