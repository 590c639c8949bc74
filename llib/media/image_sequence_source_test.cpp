/*
 * Plays small grey pictures, each with its own level, so that a frame's first byte tells which
 * file it came from. MakeImage writes the files with ImageMagick, and ReadAll lists position and
 * level for each frame until a read fails. The first test follows timing, seeking and the number
 * of decodes; the second puts unusable files into the list, first behind a good image and then at
 * its head.
 */
#include "llib/media/image_sequence_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

// A grey PNG whose level tells which image a frame shows.
std::string MakeImage(const qmtest::TempDir& dir, const std::string& name, int level, const char* size = "32x24") {
  // PNG24 makes ImageMagick write plain RGB, where it might otherwise choose a grey or palette
  // file. With all three channels equal, the channel order does not matter.
  const std::string path = dir.file(name);
  char colour[32];
  std::snprintf(colour, sizeof colour, "xc:rgb(%d,%d,%d)", level, level, level);
  EXPECT_EQ(qmtest::RunTool({"convert", "-size", size, colour, "PNG24:" + path}).exitCode, 0);
  return path;
}

struct Read {
  int position;
  int level;
  bool operator==(const Read&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Read& r) { return out << r.position << ":" << r.level; }

std::vector<Read> ReadAll(LVideoSource& source) {
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  std::vector<Read> read;
  // The limit of 100 ends the loop even if the source never does.
  for (int i = 0; i < 100 && source.ReadFrame(process, frame, 1000); ++i)
    read.push_back({frame.position, frame.image.GetData()[0]});
  return read;
}

TEST(ImageSequenceSource, ImagesTakeOneFrameDurationEachAndTheLastFillsTheEnd) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  qmtest::TempDir dir;
  const std::vector<std::string> images = {MakeImage(dir, "a.png", 10), MakeImage(dir, "b.png", 20),
                                           MakeImage(dir, "c.png", 30)};
  auto* base = new LImageSequenceSource(images, 25);
  LVideoSource source(base);
  ASSERT_FALSE(source.Error());
  EXPECT_EQ(source.GetLength(), 120);
  EXPECT_EQ(source.GetFormat().frameRate, 25.0);
  EXPECT_EQ(source.GetFormat().imageFormat.width, 32);
  // Three images give four frames, as the frame at the length 120 shows the last image again.
  EXPECT_EQ(ReadAll(source), (std::vector<Read>{{0, 10}, {40, 20}, {80, 30}, {120, 30}}));
  EXPECT_TRUE(source.IsEnd());
  // The constructor's decode of a.png serves the first frame, and c.png is held for its second
  // frame, so three decodes are enough.
  EXPECT_EQ(base->GetLoadCount(), 3);

  const struct {
    int position;
    const char* image;
  } paths[] = {{0, "a.png"}, {39, "a.png"}, {40, "b.png"}, {80, "c.png"}, {120, "c.png"}, {121, nullptr}};
  // The table tests both sides of a change, 39 and 40, and both sides of the end, 120 and 121.
  for (const auto& c : paths) {
    const char* path = base->GetImagePathFromPosition(c.position);
    EXPECT_EQ(path != nullptr ? std::string(path) : "", c.image != nullptr ? dir.file(c.image) : "") << c.position;
  }

  ASSERT_TRUE(source.Seek(50));
  EXPECT_FALSE(source.IsEnd());
  EXPECT_EQ(source.GetPosition(), 40);
  // Reading resumes at the frame start 40, not at the 50 asked for.
  EXPECT_EQ(ReadAll(source), (std::vector<Read>{{40, 20}, {80, 30}, {120, 30}}));
  EXPECT_EQ(base->GetLoadCount(), 5);  // b.png and c.png once each in the second pass

  EXPECT_EQ(LImageSequenceSource({}, 25).GetImagePathFromPosition(0), nullptr);
}

TEST(ImageSequenceSource, BadImagesFailTheirFramesAndABadFirstImageIsAnError) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  qmtest::TempDir dir;
  const std::string good = MakeImage(dir, "a.png", 10), large = MakeImage(dir, "b.png", 20, "64x48");
  const std::string missing = dir.file("gone.png");
  ASSERT_TRUE(qmtest::WriteFile(dir.file("bad.png"), "\x89PNG\r\n\x1a\n broken"));

  // A frame of another size or of a file that does not load fails, but the sequence goes on.
  LVideoSource source(new LImageSequenceSource({good, large, missing, good}, 25));
  ASSERT_FALSE(source.Error());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, 1000));
  // This read fails on the size of the picture, the next one on the missing file.
  EXPECT_FALSE(source.ReadFrame(process, frame, 1000));
  EXPECT_FALSE(source.ReadFrame(process, frame, 1000));
  EXPECT_FALSE(source.IsEnd());
  ASSERT_TRUE(source.ReadFrame(process, frame, 1000));
  // Each failed read used up its 40 ms, so the fourth image appears at its own time, 3 x 40.
  EXPECT_EQ(frame.position, 120);

  // A good image later in the list does not help: the first one decides, and the format stays
  // unset when it fails.
  for (const std::vector<std::string>& list :
       {std::vector<std::string>{}, {missing, good}, {dir.file("bad.png"), good}}) {
    LVideoSource broken(new LImageSequenceSource(list, 25));
    EXPECT_EQ(broken.GetErrorCode(), 2) << list.size();
    EXPECT_FALSE(broken.GetFormat().IsValid());
  }
}

}  // namespace
