// The image-sequence sink's files read back by ImageMagick: names, size, JPEG quality
// and the opacity of PNG files written from half-transparent frames.
#include "llib/media/image_sequence_sink.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

// At 25 frames per second a frame lasts 40 ms, the step the tests use for positions.
LVideoFormat Format() { return LVideoFormat(LImageFormat(LPF_B8G8R8A8, 64, 48), 25.0); }

// A gradient whose alpha is 128 everywhere.
void HalfTransparentFrame(LVideoFrame& frame, int position) {
  frame.SetFrame(Format().imageFormat, position);
  for (int y = 0; y < 48; ++y) {
    // Rows are found through the stride, since they may be longer than 64 x 4 bytes. The largest
    // colour values, 63 x 4 = 252 and 47 x 5 = 235, still fit a byte.
    unsigned char* row = frame.image.GetData() + size_t(y) * frame.image.GetRowStride();
    for (int x = 0; x < 64; ++x) {
      row[x * 4 + 0] = static_cast<unsigned char>(x * 4);
      row[x * 4 + 1] = static_cast<unsigned char>(y * 5);
      row[x * 4 + 2] = 200;
      row[x * 4 + 3] = 128;
    }
  }
}

std::string Identify(const std::string& format, const std::string& path) {
  return qmtest::RunTool({"identify", "-format", format, path}).out;
}

struct Case {
  int type, quality;
  const char* extension;
  const char* expected;  // identify's answer to the format below
  const char* format;
};

TEST(ImageSequenceSink, WritesNumberedFilesInAFolderNamedAfterTheOutput) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  // Quality 150 must come back as 100, and 60 unchanged. PNG ignores its quality of 10; there the
  // opaque flag shows that the frame's alpha of 128 did not reach the file.
  const Case cases[] = {
      {LImageSequenceSettings::kJPEG, 150, ".jpg", "JPEG 64x48 100", "%m %wx%h %Q"},
      {LImageSequenceSettings::kJPEG, 60, ".jpg", "JPEG 64x48 60", "%m %wx%h %Q"},
      {LImageSequenceSettings::kPNG, 10, ".png", "PNG 64x48 true", "%m %wx%h %[opaque]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    qmtest::TempDir dir;
    // Neither out nor out/clip exists yet, so the sink has to create both levels, and the .mp4
    // ending must not appear in the folder's name.
    LVideoSink sink(new LImageSequenceSink(Format(), dir.file("out/clip.mp4").c_str(), {c.type, c.quality}));
    ASSERT_FALSE(sink.Error());
    LVideoFrame frame;
    for (int i = 0; i < 3; ++i) {
      HalfTransparentFrame(frame, i * 40);
      ASSERT_TRUE(sink.WriteFrame(frame));
    }
    // The last of the three frames was at 2 x 40 ms.
    EXPECT_EQ(sink.GetPosition(), 80);
    for (const char* name : {"000000", "000001", "000002"})
      EXPECT_EQ(Identify(c.format, dir.file("out/clip/" + std::string(name) + c.extension)), c.expected);
    // Three writes use the numbers 0 to 2, so a fourth file must not be there.
    EXPECT_FALSE(qmtest::RunTool({"test", "-e", dir.file("out/clip/000003" + std::string(c.extension))}).exitCode == 0);
  }
}

TEST(ImageSequenceSink, QualityBelowZeroIsTheLowest) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  qmtest::TempDir dir;
  // Without an extension the whole file name becomes the folder, so the two sinks write side by
  // side. The first quality is held to 0, the second stays 1.
  LVideoSink low(new LImageSequenceSink(Format(), dir.file("low").c_str(), {LImageSequenceSettings::kJPEG, -5}));
  LVideoSink one(new LImageSequenceSink(Format(), dir.file("one").c_str(), {LImageSequenceSettings::kJPEG, 1}));
  LVideoFrame frame;
  HalfTransparentFrame(frame, 0);
  ASSERT_TRUE(low.WriteFrame(frame));
  ASSERT_TRUE(one.WriteFrame(frame));
  // libjpeg takes 0 as its lowest quality, 1.
  EXPECT_EQ(qmtest::ReadFile(dir.file("low/000000.jpg")), qmtest::ReadFile(dir.file("one/000000.jpg")));
  EXPECT_LE(std::stoi(Identify("%Q", dir.file("low/000000.jpg"))), 1);
}

TEST(ImageSequenceSink, AFolderThatCannotBeMadeFailsTheSink) {
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::WriteFile(dir.file("plain"), "a file, not a folder"));
  // The parent of the wanted folder is a regular file, so no folder can be made below it. The
  // empty settings mean JPEG at quality 100.
  LVideoSink sink(new LImageSequenceSink(Format(), dir.file("plain/seq").c_str(), {}));
  EXPECT_TRUE(sink.Error());
  EXPECT_EQ(sink.GetErrorCode(), kLVideoErrorSink);
  LVideoFrame frame;
  HalfTransparentFrame(frame, 0);
  EXPECT_FALSE(sink.WriteFrame(frame));
  // Neither the failed constructor nor the refused write may have replaced the file that was in
  // the way.
  EXPECT_EQ(qmtest::ReadFile(dir.file("plain")), "a file, not a folder");
}

}  // namespace
