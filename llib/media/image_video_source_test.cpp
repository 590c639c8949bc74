/*
 * Checks a still picture played as video, once from memory and once from a file. Positions reads a
 * source from where it stands to its end and keeps only the times, which are compared with
 * worked-out lists; it therefore leaves the source at its end.
 */
#include "llib/media/image_video_source.h"

#include <gtest/gtest.h>

#include "llib/graphics/image.h"
#include "llib/graphics/image_test_support.h"
#include "llib/media/video_stage_test_support.h"
#include "testsupport/test_support.h"

namespace {

std::vector<int> Positions(const LVideoSource& source) {
  std::vector<int> positions;
  for (const stagetest::Shown& s : stagetest::ReadAll(source)) positions.push_back(s.position);
  return positions;
}

TEST(StillImageSource, FramesAtTheRateUntilTheLengthAndSeekByFrame) {
  LImageBuffer picture(LImageFormat(LPF_B8G8R8A8, 16, 9));
  qmtest::FillPattern(picture, 4);
  LVideoSource still(new LImageVideoSourceBase(picture, 25, 100));
  EXPECT_TRUE(still.GetFormat().aspectRatio == LAspectRatio());
  EXPECT_EQ(still.GetFormat().frameRate, 25.0);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(still.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(qmtest::PictureBytes(frame.image), qmtest::PictureBytes(picture));
  // Frame 0 has already been read, so 40 and 80 remain; the next would be at 120, beyond the
  // length of 100.
  EXPECT_EQ(Positions(still), (std::vector<int>{40, 80}));
  EXPECT_TRUE(still.IsEnd());
  ASSERT_TRUE(still.Seek(50));
  EXPECT_FALSE(still.IsEnd());
  // A seek to 50 lands in the frame that began at 40, which is shown again.
  EXPECT_EQ(Positions(still), (std::vector<int>{40, 80}));
  EXPECT_EQ(LVideoSource(new LImageVideoSourceBase(picture, 0, 100)).GetFormat().frameRate, 30.0);
}

TEST(StillImageSource, FilesAreLoadedAtOneFramePerSecondAndBadOnesAreAnError) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string png = dir.file("still.png");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc2=size=64x48", "-frames:v", "1", png})
                .exitCode,
            0);
  LVideoSource still = LOpenStillFrameSource(png.c_str(), 3000);
  ASSERT_FALSE(still.Error());
  EXPECT_EQ(still.GetFormat().imageFormat.width, 64);
  // A frame at 3000 would lie at the length itself and is not given, unlike in an image sequence.
  EXPECT_EQ(Positions(still), (std::vector<int>{0, 1000, 2000}));

  const std::string damaged = dir.file("damaged.png");
  // The file starts with the PNG signature but has no valid content after it, so it is the
  // decoding that has to fail.
  ASSERT_TRUE(qmtest::WriteFile(damaged, "\x89PNG\r\n\x1a\n not really"));
  LVideoSource broken = LOpenStillFrameSource(damaged.c_str(), 3000);
  EXPECT_EQ(broken.GetErrorCode(), 2);
  EXPECT_FALSE(broken.GetFormat().IsValid());
}

}  // namespace
