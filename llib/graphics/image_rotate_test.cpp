/*
 * Checks clockwise turns and clipping on small images whose results are written out by hand, and
 * on larger ones by comparing combined turns with each other. Numbered builds a source whose bytes
 * name their position, Turn or TurnWhole runs it through LImgProRotoClip, and Pixels reads the
 * result back in picture order as one value per pixel. Turn also requires a completed result, so
 * refusals are tested by calling ProcessImage directly. The planar tests work on whole byte lists
 * in the order Y, U, V, because each plane has its own size and fill.
 */
#include "llib/graphics/image_rotate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "llib/graphics/image_flip.h"
#include "llib/graphics/image_test_support.h"

namespace {

using qmtest::PictureBytes;

// A packed image whose pixels carry their picture position in every byte.
LImageBuffer Numbered(int32_t pf, int w, int h, bool bottomUp = false) {
  // Values start at 1, so 0 in a result can only be fill. They are cut to a byte by memset, so w *
  // h must stay at 255 or less for them to be distinct and not 0; a 3 x 2 image holds 1 to 6.
  LImageBuffer image(LImageFormat(pf, w, h, bottomUp));
  const int b = LPixelFormatBytesPerPixel(pf);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memset(image.GetPictureRow(y) + b * x, 1 + w * y + x, size_t(b));
  return image;
}

// Only the first byte of each pixel is read, which is enough for Numbered images because their
// bytes within a pixel are equal. It cannot tell zero fill from opaque black, whose first byte is
// also 0.
std::vector<int> Pixels(const LImageBuffer& image) {
  std::vector<int> out;
  const int b = LPixelFormatBytesPerPixel(image.GetPixelFormat());
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) out.push_back(image.GetPictureRow(y)[b * x]);
  return out;
}

LImageBuffer Turn(const LImageBuffer& source, int angle, LRectangle rect, bool bottomUp = false) {
  LImgProRotoClip roto(angle, rect);
  int w, h;
  roto.GetOutputDimensions(w, h);
  LImageBuffer out(LImageFormat(source.GetPixelFormat(), w, h, bottomUp));
  // A byte the turn fails to write stays 0xEE and shows up as 238, where a zeroed buffer could
  // pass for correct fill.
  std::memset(out.GetData(), 0xEE, out.GetFormat().CalculateBufferSize());
  EXPECT_EQ(roto.ProcessImage(out, source), kLProcessCompleted);
  return out;
}

LImageBuffer TurnWhole(const LImageBuffer& source, int angle, bool bottomUp = false) {
  // A quarter turn swaps the sides, so 3 x 2 becomes 2 x 3; a half turn keeps them.
  const bool quarter = LImgProRotoClip::NormalizeAngle(angle) % 180 != 0;
  const int w = quarter ? source.GetHeight() : source.GetWidth();
  const int h = quarter ? source.GetWidth() : source.GetHeight();
  return Turn(source, angle, LRectangle(0, 0, w, h), bottomUp);
}

TEST(RotoClip, QuarterTurnsOfATwoPixelImage) {
  LImageBuffer ab = Numbered(LPF_B8G8R8, 2, 1);  // a = 1, b = 2
  // Clockwise, the left end of the row goes to the top, giving 1 above 2. At 270 the right end is
  // on top instead.
  EXPECT_EQ(Pixels(TurnWhole(ab, 90)), (std::vector<int>{1, 2}));
  EXPECT_EQ(TurnWhole(ab, 90).GetWidth(), 1);
  EXPECT_EQ(Pixels(TurnWhole(ab, 270)), (std::vector<int>{2, 1}));
  EXPECT_EQ(Pixels(TurnWhole(ab, 180)), (std::vector<int>{2, 1}));
  EXPECT_EQ(Pixels(TurnWhole(ab, 0)), (std::vector<int>{1, 2}));
}

TEST(RotoClip, AnglesAndRectanglesAreNormalised) {
  EXPECT_EQ(LImgProRotoClip::NormalizeAngle(-90), 270);
  EXPECT_EQ(LImgProRotoClip::NormalizeAngle(450), 90);
  // The remainder of a negative number is zero or negative in C++, so an exact negative multiple
  // is a case apart from -90: it must give 0 and not 360.
  EXPECT_EQ(LImgProRotoClip::NormalizeAngle(-720), 0);
  LImgProRotoClip swapped(0, LRectangle(5, 4, 1, 2));
  // Both axes are reversed here: 5 and 1 change places, as do 4 and 2, leaving a size of 5 - 1 by
  // 4 - 2.
  EXPECT_EQ(swapped.GetRect(), LRectangle(1, 2, 5, 4));
  int w, h;
  swapped.GetOutputDimensions(w, h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
}

// 3 x 2 source:  1 2 3
//                4 5 6
TEST(RotoClip, TurnsMatchTheirDefinitionsAndEachOther) {
  for (int32_t pf : {LPF_B8G8R8A8, LPF_B8G8R8, LPF_B5G6R5, LPF_B5G5R5A1, LPF_B5G5R5X1}) {
    for (bool bottomUp : {false, true}) {
      LImageBuffer s = Numbered(pf, 3, 2, bottomUp);
      // The left column read upwards, 4 then 1, becomes the top row; the next columns follow as 5,
      // 2 and 6, 3.
      EXPECT_EQ(Pixels(TurnWhole(s, 90)), (std::vector<int>{4, 1, 5, 2, 6, 3})) << pf;
      EXPECT_EQ(Pixels(TurnWhole(s, 180)), (std::vector<int>{6, 5, 4, 3, 2, 1})) << pf;
      EXPECT_EQ(Pixels(TurnWhole(s, 270)), (std::vector<int>{3, 6, 2, 5, 1, 4})) << pf;
      EXPECT_EQ(Pixels(TurnWhole(s, -90)), Pixels(TurnWhole(s, 270))) << pf;
      EXPECT_EQ(Pixels(TurnWhole(s, 450)), Pixels(TurnWhole(s, 90))) << pf;
      // Here source and destination are stored in opposite row orders, which must not change the
      // picture.
      EXPECT_EQ(Pixels(TurnWhole(s, 90, !bottomUp)), Pixels(TurnWhole(s, 90))) << pf;
    }
  }
  // On a larger image (several tiles and their edges): two quarter turns
  // are a half turn, four are nothing, and a half turn is both flips.
  for (int32_t pf : {LPF_B8G8R8A8, LPF_B8G8R8}) {
    LImageBuffer s(LImageFormat(pf, 37, 21));
    qmtest::FillPattern(s, 17);
    LImageBuffer half = TurnWhole(s, 180);
    // The first turn gives 21 x 37 and the second returns to 37 x 21, so the bytes can be compared
    // directly with the half turn.
    EXPECT_EQ(PictureBytes(TurnWhole(TurnWhole(s, 90), 90)), PictureBytes(half));
    EXPECT_EQ(PictureBytes(TurnWhole(TurnWhole(s, 270), 270)), PictureBytes(half));
    EXPECT_EQ(PictureBytes(TurnWhole(TurnWhole(TurnWhole(TurnWhole(s, 90), 90), 90), 90)), PictureBytes(s));
    EXPECT_EQ(PictureBytes(TurnWhole(TurnWhole(s, 90), -90)), PictureBytes(s));
    LImageBuffer flipped(LImageFormat(pf, 37, 21));
    LImgProFlip(LImgProFlip::kBoth).ProcessImage(flipped, s);
    EXPECT_EQ(PictureBytes(half), PictureBytes(flipped));
  }
}

TEST(RotoClip, RectanglesBeyondTheTurnedImageAreFilled) {
  LImageBuffer s = Numbered(LPF_B8G8R8A8, 3, 2);
  // Two columns of zero bytes on the left, a cropped and padded canvas.
  EXPECT_EQ(Pixels(Turn(s, 0, LRectangle(-2, 0, 3, 2))), (std::vector<int>{0, 0, 1, 2, 3, 0, 0, 4, 5, 6}));
  // Row -1 is all fill. The two rows below keep source columns 1 and 2 and fill column 3, giving 2
  // 3 0 and 5 6 0.
  EXPECT_EQ(Pixels(Turn(s, 0, LRectangle(1, -1, 4, 2))), (std::vector<int>{0, 0, 0, 2, 3, 0, 5, 6, 0}));
  // The turned image is 4 1, 5 2, 6 3. Only its column 1 in rows 1 and 2 falls inside the
  // rectangle, so 2 and 3 survive and the rest is fill.
  EXPECT_EQ(Pixels(Turn(s, 90, LRectangle(1, 1, 3, 4))), (std::vector<int>{2, 0, 3, 0, 0, 0}));
  // Wholly to the right: opaque black. Starting on the bottom edge: zero bytes.
  LImageBuffer right = Turn(s, 0, LRectangle(3, 0, 5, 2));
  // Whole bytes are compared because the alpha of 255 is what sets this case apart from ordinary
  // zero fill.
  EXPECT_EQ(PictureBytes(right), (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
  LImageBuffer below = Turn(s, 0, LRectangle(0, 2, 2, 3));
  EXPECT_EQ(PictureBytes(below), std::vector<uint8_t>(8, 0));
  // The turned image's own rectangle is the plain turn.
  EXPECT_EQ(Pixels(Turn(s, 90, LRectangle(0, 0, 2, 3))), Pixels(TurnWhole(s, 90)));
}

TEST(RotoClip, RefusalsAndTheEntryPoints) {
  LImageBuffer s = Numbered(LPF_B5G5R5X1, 3, 2);
  LImgProRotoClip roto(90, LRectangle(0, 0, 2, 3));
  LImageBuffer out(LImageFormat(LPF_B5G5R5X1, 2, 3));
  qmtest::StopAtOnce process;  // never asked
  EXPECT_EQ(LApplyImageProcess(out, s, roto, process), kLProcessCompleted);
  EXPECT_EQ(Pixels(out), (std::vector<int>{4, 1, 5, 2, 6, 3}));
  LImageBuffer viaVoid(LImageFormat(LPF_B5G5R5X1, 2, 3));
  LApplyImageProcess(viaVoid, s, roto);
  EXPECT_EQ(Pixels(viaVoid), Pixels(out));

  // The sizes suit the turn, so the pixel format alone causes the refusal.
  LImageBuffer rgba(LImageFormat(LPF_R8G8B8A8, 3, 2));
  LImageBuffer rgbaOut(LImageFormat(LPF_R8G8B8A8, 2, 3));
  EXPECT_EQ(roto.ProcessImage(rgbaOut, rgba), kLProcessFailed);
  // A destination of the wrong size would be overrun; it is refused.
  LImageBuffer small(LImageFormat(LPF_B5G5R5X1, 2, 2));
  // The format matches this time, but the rectangle needs three rows and the destination has two.
  EXPECT_EQ(roto.ProcessImage(small, s), kLProcessFailed);
}

TEST(RotoClipYUV420P, PlanesTurnWithTheirOwnFill) {
  LImageBuffer s(LImageFormat(LPF_YUV420P, 4, 2));
  // Eight luma bytes in two rows of four, then two bytes of U and two of V, each plane being 2 x
  // 1.
  qmtest::SetPictureBytes(s, {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 30, 31});
  // A quarter turn: 2 x 4 luma, chroma 1 x 2.
  LImgProRotoClipYUV420P quarter(90, LRectangle(0, 0, 2, 4));
  LImageBuffer out(LImageFormat(LPF_YUV420P, 2, 4));
  quarter.ProcessImage(out, s);
  // Luma turns like a packed image. Each chroma row of two becomes a column of two, so its bytes
  // keep their order.
  EXPECT_EQ(PictureBytes(out), (std::vector<uint8_t>{5, 1, 6, 2, 7, 3, 8, 4, 20, 21, 30, 31}));
  // Two columns to the left: video black in luma, 128 in the chroma column.
  LImgProRotoClipYUV420P left(0, LRectangle(-2, 0, 4, 2));
  // Halving the rectangle gives -1 to 2 across and 0 to 1 down for chroma, hence one fill column
  // before the two samples.
  LImageBuffer padded(LImageFormat(LPF_YUV420P, 6, 2));
  left.ProcessImage(padded, s);
  EXPECT_EQ(PictureBytes(padded),
            (std::vector<uint8_t>{16, 16, 1, 2, 3, 4, 16, 16, 5, 6, 7, 8, 128, 20, 21, 128, 30, 31}));
  // Wholly outside: black of the format's own range.
  for (int32_t pf : {LPF_YUV420P, LPF_YUVJ420P}) {
    // The source is given no contents, since a rectangle from 10 to 12 reaches none of its four
    // columns.
    LImageBuffer source(LImageFormat(pf, 4, 2));
    LImgProRotoClipYUV420P away(0, LRectangle(10, 0, 12, 2));
    LImageBuffer black(LImageFormat(pf, 2, 2));
    away.ProcessImage(black, source);
    const uint8_t y = pf == LPF_YUV420P ? 16 : 0;
    EXPECT_EQ(PictureBytes(black), (std::vector<uint8_t>{y, y, y, y, 128, 128}));
  }
  // Turns of a larger planar image agree with each other plane by plane.
  LImageBuffer big(LImageFormat(LPF_YUVJ420P, 38, 22));
  qmtest::FillPattern(big, 2);
  // The rectangle is halved for chroma, so even sides are needed for it to cover those planes
  // exactly: 38 x 22 luma goes with 19 x 11 chroma.
  auto turn = [](const LImageBuffer& image, int angle) {
    const bool q = angle % 180 != 0;
    const int w = q ? image.GetHeight() : image.GetWidth(), h = q ? image.GetWidth() : image.GetHeight();
    LImageBuffer result(LImageFormat(image.GetPixelFormat(), w, h));
    LImgProRotoClipYUV420P(angle, LRectangle(0, 0, w, h)).ProcessImage(result, image);
    return result;
  };
  EXPECT_EQ(PictureBytes(turn(turn(big, 90), 90)), PictureBytes(turn(big, 180)));
  EXPECT_EQ(PictureBytes(turn(turn(big, 90), 270)), PictureBytes(big));
}

}  // namespace
