/*
 * Checks the odd-row filter on striped pictures, whose expected values can be worked out by hand.
 * The tests cover packed and planar layouts, both row orders, inputs that must pass through
 * unchanged, pixels on loan from another owner, and the source wrapper. Most of them paint with
 * Stripes, run the filter and compare FirstColumn.
 */
#include "llib/media/deinterlace_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "llib/graphics/image_buffer_store.h"
#include "llib/media/video_stage_test_support.h"

namespace {

// Even rows 0, odd rows 255, in picture order.
void Stripes(LImageBuffer& image, int rowBytes) {
  for (int y = 0; y < image.GetHeight(); ++y)
    std::memset(image.GetPictureRow(y), y % 2 ? 255 : 0, size_t(rowBytes));
}

// One byte per row is enough, because Stripes gives all the painted bytes of a row the same value.
std::vector<int> FirstColumn(const LImageBuffer& image) {
  std::vector<int> column;
  for (int y = 0; y < image.GetHeight(); ++y) column.push_back(image.GetPictureRow(y)[0]);
  return column;
}

TEST(Deinterlace, OddRowsBecomeTheFiveTapBlend) {
  // Row 1: (0 + 510 - 255 + 4) >> 3; later odd rows (-255 + 510 - 255 + 4) >> 3; the last
  // (-255 + 1275 + 4) >> 3.
  for (bool bottomUp : {false, true}) {
    LVideoFrame frame;
    frame.SetFrame(LImageFormat(LPF_B8G8R8A8, 720, 576, bottomUp), 0);
    Stripes(frame.image, 720 * 4);
    DeinterlaceFrame(frame);
    std::vector<int> column = FirstColumn(frame.image);
    EXPECT_EQ(column[0], 0);
    EXPECT_EQ(column[1], 32);
    EXPECT_EQ(column[3], 0);
    EXPECT_EQ(column[573], 0);
    EXPECT_EQ(column[574], 0);
    EXPECT_EQ(column[575], 128);
    // The last byte of the row shows that the width was counted in bytes, 2880 for 720 pixels, and
    // not in pixels.
    EXPECT_EQ(frame.image.GetPictureRow(1)[720 * 4 - 1], 32);
  }
}

TEST(Deinterlace, PlanarFramesPlaneByPlaneOthersUnchanged) {
  LVideoFrame planar;
  planar.SetFrame(LImageFormat(LPF_YUV420P, 16, 8), 0);
  Stripes(planar.image, 16);
  for (int y = 0; y < 4; ++y) {
    std::memset(planar.image.GetFirstScanLineU() + y * planar.image.GetStrideU(), y % 2 ? 255 : 0,
                8);
    std::memset(planar.image.GetFirstScanLineV() + y * planar.image.GetStrideV(), y % 2 ? 255 : 0,
                8);
  }
  DeinterlaceFrame(planar);
  EXPECT_EQ(FirstColumn(planar.image), (std::vector<int>{0, 32, 0, 0, 0, 0, 0, 128}));
  // A chroma plane has only 4 rows here, so row 1 gives (510 - 255 + 4) >> 3 = 32 and row 3, being
  // the last, gives 128.
  EXPECT_EQ(planar.image.GetFirstScanLineU()[planar.image.GetStrideU()], 32);
  EXPECT_EQ(planar.image.GetFirstScanLineV()[3 * planar.image.GetStrideV()], 128);

  // Width 722 leaves a remainder of 2 when divided by 4, and R8G8B8A8 is not among the handled
  // formats, so in both cases row 1 keeps its 255.
  for (auto [pf, width] : {std::pair{LPF_B8G8R8A8, 722}, std::pair{LPF_R8G8B8A8, 720}}) {
    LVideoFrame frame;
    frame.SetFrame(LImageFormat(pf, width, 576), 0);
    Stripes(frame.image, width * 4);
    DeinterlaceFrame(frame);
    EXPECT_EQ(FirstColumn(frame.image)[1], 255) << pf << " " << width;
  }
}

// Pixels that stay the lender's, as a decoder's picture does.
class LentStore : public LImageBufferStore {
public:
  // The store only points into the vector, which therefore has to outlive it and must not be
  // resized meanwhile.
  explicit LentStore(std::vector<unsigned char>& bytes) { data = bytes.data(); }
};

TEST(Deinterlace, ALentPictureIsCopiedNotChanged) {
  std::vector<unsigned char> lent(16 * 4 * 8);
  LVideoFrame frame;
  frame.image.AllocateNewStore(LImageFormat(LPF_B8G8R8A8, 16, 8), new LentStore(lent));
  Stripes(frame.image, 64);
  // Taken after Stripes has painted through the image into the lent bytes, so it holds the
  // unfiltered picture.
  const std::vector<unsigned char> before = lent;
  DeinterlaceFrame(frame);
  // The lender's bytes stay striped while the frame, now on its own copy, shows the filtered 32.
  EXPECT_EQ(lent, before);
  EXPECT_EQ(FirstColumn(frame.image)[1], 32);
}

TEST(Deinterlace, SourceFiltersEveryFrame) {
  LImageBuffer picture(LImageFormat(LPF_B8G8R8, 8, 8));
  Stripes(picture, 24);
  LVideoSource source(
      new LDeinterlaceSource(LVideoSource(new stagetest::ScriptedSource(picture, 25, {0, 40}))));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (int t : {0, 40}) {
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(frame.position, t);
    // Equal columns for both frames show one pass each; a second pass over the same rows would
    // turn the 32 into (64 + 4) >> 3 = 8.
    EXPECT_EQ(FirstColumn(frame.image), (std::vector<int>{0, 32, 0, 0, 0, 0, 0, 128}));
  }
}

}  // namespace
