/*
 * Runs the geometry effects on pictures held in memory and compares what comes out with expected
 * pixels, first on small made-up pictures, then on larger test patterns against ffmpeg and numpy.
 * Rendered takes an effect through a chain and the pipeline; DrawnBy and ReadOne read a source
 * directly, which is the way to see neutral settings drawn at all. Each of these helpers reads a
 * single frame from a scripted input. Rows are compared in picture order, so one expectation
 * serves top-down and bottom-up storage. Results must match exactly or, where rounding may differ,
 * reach a PSNR floor.
 */
#include "llib/effects/geometry_effect_sources.h"

#include <gtest/gtest.h>

#include "llib/effects/effect_chain.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

using effecttest::Bytes;

// Each pixel its own number, so a moved pixel shows where it came from.
LImageBuffer Numbered(int width, int height, bool bottomUp = false) {
  LImageFormat format(LPF_B8G8R8A8, width, height);
  format.bottomUp = bottomUp;
  LImageBuffer image(format);
  // The pixel at x 2, y 3 holds 3003. The added 1 keeps 0 free to mean a cleared pixel, and the
  // numbers stay unique up to a width of 1000. Rows are filled in picture order, so both storage
  // orders show the same picture.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.GetPictureRowAs<uint32_t>(y)[x] = uint32_t(y * 1000 + x + 1);
  return image;
}

// Returns a copy of row y counted from the top, so rows of images stored in opposite orders can be
// compared directly.
std::vector<uint32_t> Row(const LImageBuffer& image, int y) {
  const uint32_t* p = image.GetPictureRowAs<uint32_t>(y);
  return std::vector<uint32_t>(p, p + image.GetWidth());
}

// Sends one picture through a chain holding just this item and returns the first frame's bytes.
// The default length of 40 ms is one frame at 25 frames per second. Failures are reported with
// EXPECT because ASSERT cannot be used in a function that returns a value.
std::string Rendered(const LImageBuffer& picture, LPtr<LEffectItem> item, int length = 40) {
  LEffectChain chain;
  chain.AddEffectItem(std::move(item));
  auto* frames = new stagetest::ScriptedSource(picture, 25, {0});
  frames->SetLength(length);
  LEffectVideoSourceBase pipeline{LVideoSource(frames), chain, LVideoFormat(picture.GetFormat(), 25), false};
  // An item the pipeline skipped would hand back the input unchanged and could pass for a working
  // effect, so a skipped type is a failure here.
  EXPECT_TRUE(pipeline.GetSkippedTypes().empty());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_TRUE(pipeline.ReadFrame(process, frame, kLWaitForever));
  return Bytes(frame.image);
}

TEST(Position, ShiftsThePictureAndClearsWhatItUncovers) {
  // The cases include the edges: 100 moves the picture wholly out of a width of 100, and (-99,
  // -49) leaves one pixel, the bottom-right 49100, at the top left.
  struct Case {
    int dx, dy;
  } cases[] = {{0, 0}, {50, 0}, {100, 0}, {-30, 0}, {0, 25}, {-99, -49}, {20, -3}};
  for (bool bottomUp : {false, true}) {
    for (const Case& c : cases) {
      LImageBuffer image = Numbered(100, 50, bottomUp);
      ASSERT_TRUE(LShiftPicture(image, c.dx, c.dy));
      // The shift works in place and must leave the storage order as it was.
      EXPECT_EQ(image.IsBottomUp(), bottomUp);
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
          // Looks back from the destination to the pixel that should have landed there. With a
          // shift of (20, -3), the pixel at (20, 0) comes from (0, 3) and holds 3001; a position
          // whose origin lies outside the picture must be 0.
          const int fx = x - c.dx, fy = y - c.dy;
          const uint32_t expected = fx >= 0 && fx < 100 && fy >= 0 && fy < 50 ? uint32_t(fy * 1000 + fx + 1) : 0;
          ASSERT_EQ(image.GetPictureRowAs<uint32_t>(y)[x], expected)
              << c.dx << "," << c.dy << " bottom-up " << bottomUp << " at " << x << "," << y;
        }
    }
  }
}

TEST(Position, PercentOfTheFrameThroughThePipeline) {
  const LImageBuffer picture = Numbered(100, 40);
  // At a width of 100 a percent is a pixel, and 10 percent of the height of 40 gives the 4 rows
  // below. -25.5 tells cutting towards zero, -25, from rounding down, -26.
  for (double x : {50.0, 100.0, -25.5}) {
    auto item = LPtr<LEffectItem>(new LEffectPosition());
    static_cast<LEffectPosition&>(*item).x.SetConstant(x);
    static_cast<LEffectPosition&>(*item).y.SetConstant(10);
    LImageBuffer expected = Numbered(100, 40);
    LShiftPicture(expected, int(std::trunc(x)), 4);
    EXPECT_TRUE(Rendered(picture, std::move(item)) == Bytes(expected)) << x;
  }
}

TEST(Position, ReportsTheEndOnlyAfterAFailedRead) {
  auto* frames = new stagetest::ScriptedSource(Numbered(4, 2), 25, {0});
  // Leaves room for one frame, so the second read below is the one that fails.
  frames->SetLength(40);
  LVideoSource input(frames);
  LPositionSource position(input, LEffectPosition(), input.GetFormat());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_FALSE(position.IsEnd());
  EXPECT_TRUE(position.ReadFrame(process, frame, kLWaitForever));
  // The only frame has been delivered, yet the end must not show until a read has failed.
  EXPECT_FALSE(position.IsEnd());
  EXPECT_FALSE(position.ReadFrame(process, frame, kLWaitForever));
  // After the failure the source must agree with its input rather than simply report true.
  EXPECT_EQ(position.IsEnd(), input.IsEnd());
  // A seek has to clear the end flag, or the source would stay ended after going back.
  EXPECT_TRUE(position.Seek(0));
  EXPECT_FALSE(position.IsEnd());
}

// At width 5 column x faces column 5 - x, so left to right copies column 2 to 3 and column 1 to 4.
// At an even width of 4 column x faces 3 - x and every column has a partner. Rows differ: at
// height 5 row y faces row 4 - y, and the middle row faces itself.
TEST(Mirror, ReflectsOneHalfOntoTheOther) {
  const uint32_t a = 1, b = 2, c = 3, d = 4, e = 5;
  struct Case {
    int direction;
    std::vector<uint32_t> row;
  } columns[] = {
    {LEffectMirror::kLeftToRight, {a, b, c, c, b}},
    // No column faces column 0 at an odd width: it keeps its own pixel.
    {LEffectMirror::kRightToLeft, {a, e, d, d, e}},
  };
  for (const Case& k : columns) {
    LImageBuffer image = Numbered(5, 3);
    ASSERT_TRUE(LMirrorPicture(image, k.direction));
    for (int y = 0; y < 3; ++y) {
      std::vector<uint32_t> expected = k.row;
      // Row y of the numbered picture is row 0 plus 1000 y, so one expected row serves all three.
      for (uint32_t& v : expected) v += uint32_t(y * 1000);
      EXPECT_EQ(Row(image, y), expected) << k.direction;
    }
  }
  LImageBuffer even = Numbered(4, 1);
  ASSERT_TRUE(LMirrorPicture(even, LEffectMirror::kRightToLeft));
  EXPECT_EQ(Row(even, 0), (std::vector<uint32_t>{4, 3, 3, 4}));

  struct Rows {
    int direction;
    std::vector<int> from;  // the source row of each row, top first
  } rows[] = {
    {LEffectMirror::kTopToBottom, {0, 1, 2, 1, 0}},
    {LEffectMirror::kBottomToTop, {4, 3, 2, 3, 4}},
  };
  for (bool bottomUp : {false, true})
    for (const Rows& k : rows) {
      LImageBuffer image = Numbered(3, 5, bottomUp);
      ASSERT_TRUE(LMirrorPicture(image, k.direction));
      // The reference is always top-down, even when the mirrored image is bottom-up: a mirror that
      // worked on stored rows would swap the two directions and fail here.
      for (int y = 0; y < 5; ++y) EXPECT_EQ(Row(image, y), Row(Numbered(3, 5), k.from[size_t(y)])) << y;
    }
  LImageBuffer image = Numbered(3, 5);
  // 4 is the first value past the valid directions.
  EXPECT_FALSE(LMirrorPicture(image, 4));
}

TEST(Mirror, ThroughThePipelineAlsoOnAnInputOfLengthZero) {
  const LImageBuffer picture = Numbered(5, 2);
  LImageBuffer expected = Numbered(5, 2);
  LMirrorPicture(expected, LEffectMirror::kLeftToRight);
  // A length of 0 leaves no span to measure a relative position against; the frame must still
  // arrive and be mirrored.
  for (int length : {40, 0}) {
    auto on = LPtr<LEffectItem>(new LEffectMirror());
    EXPECT_TRUE(Rendered(picture, std::move(on), length) == Bytes(expected)) << length;
  }
  auto off = LPtr<LEffectItem>(new LEffectMirror());
  // Switched off, the effect must pass the picture through unchanged.
  static_cast<LEffectMirror&>(*off).enabled.SetConstant(false);
  EXPECT_TRUE(Rendered(picture, std::move(off)) == Bytes(picture));
}

}  // namespace

namespace {

// Gives the same picture in the opposite storage order. Only the row order of the format changes,
// so a result drawn from it is compared with the unflipped original.
LImageBuffer Flipped(const LImageBuffer& picture) {
  LImageFormat format = picture.GetFormat();
  format.bottomUp = !format.bottomUp;
  LImageBuffer image(format);
  LImageBufferCopy(image, picture);
  return image;
}

// Builds a crop or zoom item with a constant rectangle in percent of the frame. The corners are
// passed on as given, without sorting, so a caller can test reversed ones.
template <class Record>
LPtr<LEffectItem> Rect(double x1, double y1, double x2, double y2) {
  auto item = LPtr<LEffectItem>(new Record());
  auto& r = static_cast<Record&>(*item);
  r.x1.SetConstant(x1), r.y1.SetConstant(y1), r.x2.SetConstant(x2), r.y2.SetConstant(y2);
  return item;
}

// The pixels of the region of picture (top-left x, y, w x h), or transparent where none.
bool RegionIs(const std::string& bytes, int width, int x0, int y0, int w, int h, const LImageBuffer* picture,
              int px = 0, int py = 0) {
  // x0 and y0 place the region in the output, px and py in the reference picture. The bytes are
  // rows of width pixels, top first, four bytes each without padding. A null picture asks for 0 in
  // every pixel of the region.
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      uint32_t got;
      std::memcpy(&got, bytes.data() + (size_t(y) * width + x) * 4, 4);
      const uint32_t want = picture ? picture->GetPictureRowAs<uint32_t>(y - y0 + py)[x - x0 + px] : 0;
      if (got != want) return false;
    }
  return true;
}

TEST(CropZoom, KeepsOrStretchesTheRegion) {
  const LImageBuffer picture = effecttest::FromBytes(qmtest::RandomBytes(100 * 80 * 4, 21), 100, 80);
  for (bool bottomUp : {false, true}) {
    const LImageBuffer input = bottomUp ? Flipped(picture) : effecttest::FromBytes(Bytes(picture), 100, 80);
    // Equal x values make a crop of no width, which leaves the whole frame transparent.
    std::string out = Rendered(input, Rect<LEffectCrop>(30, 10, 30, 90));
    EXPECT_TRUE(RegionIs(out, 100, 0, 0, 100, 80, nullptr)) << "empty crop, bottom-up " << bottomUp;
    out = Rendered(input, Rect<LEffectCrop>(0, 0, 100, 100));
    EXPECT_TRUE(out == Bytes(picture)) << "whole crop, bottom-up " << bottomUp;
    // (10, 20)..(60, 70): columns 10..59, rows 16..55 kept in place.
    out = Rendered(input, Rect<LEffectCrop>(60, 70, 10, 20));
    // The corners were given bottom right first, so this also shows that the effect puts them in
    // order.
    EXPECT_TRUE(RegionIs(out, 100, 10, 16, 50, 40, &picture, 10, 16)) << bottomUp;
    // Four overlapping strips cover everything outside the kept region: the 10 columns left of it,
    // the 16 rows above, the 40 columns right and the 24 rows below.
    EXPECT_TRUE(RegionIs(out, 100, 0, 0, 10, 80, nullptr) && RegionIs(out, 100, 0, 0, 100, 16, nullptr) &&
                RegionIs(out, 100, 60, 0, 40, 80, nullptr) && RegionIs(out, 100, 0, 56, 100, 24, nullptr));
  }
  // Zoom of the centre quarter doubles it: every second pixel lands between two texels,
  // so a picture constant in 2 x 2 blocks comes back as the block's colour.
  LImageBuffer blocks(LImageFormat(LPF_B8G8R8A8, 8, 8));
  // Each texel holds its index, 0 to 63, in all four bytes, so a single interpolated number
  // predicts every channel.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) blocks.GetPictureRowAs<uint32_t>(y)[x] = uint32_t(0x01010101u * (y * 8 + x));
  const std::string zoomed = Rendered(blocks, Rect<LEffectZoom>(25, 25, 75, 75));
  LImageBuffer quarter(LImageFormat(LPF_B8G8R8A8, 8, 8));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Destination centre (x + 0.5) / 8 maps to texel 2 + (x + 0.5) / 2 - 0.5.
      const double tx = 2 + (x + 0.5) / 2 - 0.5, ty = 2 + (y + 0.5) / 2 - 0.5;
      // Cutting equals rounding down, as tx runs from 1.75 to 5.25. The texels used are therefore
      // 1 to 6, which stay inside the picture but reach one beyond the zoomed region on each side.
      // For x and y of 0 the weights are 0.75 and the value is 1.75 * 8 + 1.75 = 15.75, stored as
      // 16.
      const int x0 = int(tx), y0 = int(ty);
      const double fx = tx - x0, fy = ty - y0;
      const auto at = [&](int xx, int yy) { return double(yy * 8 + xx); };
      const double v = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                       (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
      // Rounding comes before the multiplication, so no fraction carries from one byte into the
      // next.
      quarter.GetPictureRowAs<uint32_t>(y)[x] = uint32_t(0x01010101u * uint32_t(std::lround(v)));
    }
  EXPECT_TRUE(zoomed == Bytes(quarter)) << effecttest::FirstDifference(zoomed, Bytes(quarter), 8);
  // Twice as wide as high keeps its proportions: bars above and below.
  auto wide = Rect<LEffectZoom>(0, 25, 100, 75);
  static_cast<LEffectZoom&>(*wide).maintainAspect = true;
  const std::string barred = Rendered(picture, std::move(wide));
  // The region is 100 x 40 pixels and already fills the width, so the scale is 1 and (80 - 40) / 2
  // = 20 rows stay empty above and below. At that scale the middle can be compared exactly.
  EXPECT_TRUE(RegionIs(barred, 100, 0, 0, 100, 20, nullptr) && RegionIs(barred, 100, 0, 60, 100, 20, nullptr));
  EXPECT_TRUE(RegionIs(barred, 100, 0, 20, 100, 40, &picture, 0, 20));
}

// Neutral settings leave the effect out of a chain, so these read the sources directly.
LImageBuffer DrawnBy(const LImageBuffer& input, int type, const LVideoFormat& output) {
  // Reads one frame from a source with default settings. 33 picks Rotate and 34 Scale; any other
  // number, 30 in these tests, gives Motion.
  auto* frames = new stagetest::ScriptedSource(input, 25, {0});
  frames->SetLength(40);
  const LVideoSource in(frames);
  LVideoSource source = type == 33   ? LVideoSource(new LRotateSource(in, LEffectRotate(), output))
                        : type == 34 ? LVideoSource(new LScaleSource(in, LEffectScale(), output))
                                     : LVideoSource(new LMotionSource(in, LEffectMotion(), output));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_TRUE(source.ReadFrame(process, frame, kLWaitForever)) << type;
  // The explicit move is needed because returning a member of a local is not turned into a move by
  // the language.
  return std::move(frame.image);
}

TEST(RotateScaleMotion, NeutralSettingsDrawThePictureAndScaleFitsItIntoTheOutput) {
  const LImageBuffer picture = effecttest::FromBytes(qmtest::RandomBytes(120 * 90 * 4, 23), 120, 90);
  const LVideoFormat same(picture.GetFormat(), 25);
  const LVideoFormat wide(LImageFormat(LPF_B8G8R8A8, 160, 90), 25);
  for (bool bottomUp : {false, true}) {
    const LImageBuffer input = bottomUp ? Flipped(picture) : effecttest::FromBytes(Bytes(picture), 120, 90);
    for (int type : {33, 34, 30})
      EXPECT_GT(effecttest::Psnr(Bytes(DrawnBy(input, type, same)), Bytes(picture), true), 60) << type;
    // Rotate is left out: only these two are expected to fit the picture into a wider output.
    for (int type : {34, 30}) {
      // 4:3 into 16:9 is pillarboxed: 20 transparent columns each side.
      const LImageBuffer image = DrawnBy(input, type, wide);
      // RegionIs steps through the bytes at 160 pixels a row, so a narrower image must stop the
      // test before it reads past their end.
      ASSERT_EQ(image.GetWidth(), 160);
      const std::string out = Bytes(image);
      EXPECT_TRUE(RegionIs(out, 160, 0, 0, 20, 90, nullptr) && RegionIs(out, 160, 140, 0, 20, 90, nullptr));
      EXPECT_TRUE(RegionIs(out, 160, 20, 0, 120, 90, &picture)) << type;
    }
  }
}

}  // namespace

namespace {

// Reads the first frame straight from a source, without a chain, and returns its bytes.
std::string ReadOne(LVideoSourceBase* source) {
  LVideoSource handle(source);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_TRUE(handle.ReadFrame(process, frame, kLWaitForever));
  return Bytes(frame.image);
}

LVideoSource OneFrame(const LImageBuffer& picture) {
  auto* frames = new stagetest::ScriptedSource(picture, 25, {0});
  frames->SetLength(40);
  return LVideoSource(frames);
}

TEST(GeometryAgainstFfmpeg, CropZoomScaleAndRotateMatchItsFilters) {
  const LImageBuffer picture = effecttest::TestPattern(1280, 720);
  const LImageBuffer narrow = effecttest::TestPattern(960, 720);
  // Without both patterns there is nothing to compare, so the test is skipped rather than failed.
  if (!picture.IsValid() || !narrow.IsValid()) GTEST_SKIP();
  LEffectCrop crop;
  // On 1280 x 720 this is a region of 640 x 360 at (128, 144), the numbers in the filter below.
  crop.x1.SetConstant(10), crop.y1.SetConstant(20), crop.x2.SetConstant(60), crop.y2.SetConstant(70);
  EXPECT_GE(effecttest::Psnr(ReadOne(new LCropZoomSource(OneFrame(picture), crop)),
                             effecttest::FfmpegFiltered(picture, "crop=640:360:128:144,pad=1280:720:128:144:color=black@0"),
                             true),
            50);
  LEffectZoom zoom;
  // The centre half in each direction is 640 x 360 at (320, 180), scaled up twofold. Two bilinear
  // scalers may round differently, hence a lower floor than for the crop.
  zoom.x1.SetConstant(25), zoom.y1.SetConstant(25), zoom.x2.SetConstant(75), zoom.y2.SetConstant(75);
  EXPECT_GE(effecttest::Psnr(ReadOne(new LCropZoomSource(OneFrame(picture), zoom)),
                             effecttest::FfmpegFiltered(picture, "crop=640:360:320:180,scale=1280:720:flags=bilinear")),
            35);
  const LVideoFormat wide(LImageFormat(LPF_B8G8R8A8, 1280, 720), 25);
  // The heights match, so the 960 columns keep their size and (1280 - 960) / 2 = 160 stay empty on
  // each side.
  EXPECT_GE(effecttest::Psnr(ReadOne(new LScaleSource(OneFrame(narrow), LEffectScale(), wide)),
                             effecttest::FfmpegFiltered(narrow, "scale=-1:720,pad=1280:720:(ow-iw)/2:0:color=black@0")),
            35);
  // A positive z turns the picture clockwise on screen, as ffmpeg's positive angle does.
  LEffectRotate rotate;
  rotate.z.SetConstant(30);
  EXPECT_GE(effecttest::Psnr(ReadOne(new LRotateSource(OneFrame(picture), rotate, LVideoFormat(picture.GetFormat(), 25))),
                             effecttest::FfmpegFiltered(picture, "rotate=30*PI/180:c=black@0:bilinear=1")),
            30);
}

}  // namespace

namespace {

// The top-left width x height of a picture.
LImageBuffer TopLeft(const LImageBuffer& picture, int width, int height) {
  // Expects a picture of four bytes per pixel at least as large as the cut; neither is checked.
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, width, height));
  for (int y = 0; y < height; ++y) std::memcpy(image.GetPictureRow(y), picture.GetPictureRow(y), size_t(width) * 4);
  return image;
}

TEST(GeometryAgainstNumpy, PositionShiftsAndMirrorFlipsExactly) {
  const LImageBuffer picture = effecttest::TestPattern(1280, 720);
  if (!picture.IsValid()) GTEST_SKIP();
  // Percent of the frame, cut towards zero: (128, -54) and (-422, 144) pixels.
  const std::string shifted = effecttest::PythonReference(R"(
def shift(dx, dy):
    o = np.zeros_like(img)
    o[max(dy, 0):H + min(dy, 0), max(dx, 0):W + min(dx, 0)] = img[max(-dy, 0):H - max(dy, 0), max(-dx, 0):W - max(dx, 0)]
    return o
out = np.concatenate([shift(128, -54), shift(-422, 144)])
)", picture);
  std::string ours;
  // The order matches the concatenated reference, since both results are compared as one string.
  // -33 percent of 1280 is -422.4, cut to -422.
  for (const auto& [x, y] : {std::pair{10.0, -7.5}, std::pair{-33.0, 20.0}}) {
    LEffectPosition position;
    position.x.SetConstant(x), position.y.SetConstant(y);
    ours += ReadOne(new LPositionSource(OneFrame(picture), position, LVideoFormat(picture.GetFormat(), 25)));
  }
  EXPECT_TRUE(ours == shifted) << effecttest::FirstDifference(ours, shifted, 1280);

  // An odd width and height, where column 0 faces no column and the middle row stays.
  const LImageBuffer odd = TopLeft(picture, 1279, 719);
  // Here h is 640 and f is 1, so columns 1 to 639 and 640 to 1278 mirror each other and column 0
  // is left alone. H // 2 is 359, so row 359 is never overwritten.
  const std::string flipped = effecttest::PythonReference(R"(
h = (W + 1) // 2
f = max(0, 2 * h - W)
o = [img.copy() for _ in range(4)]
o[0][:, h:] = np.fliplr(img[:, 2 * h - W:h])
o[1][:, f:h] = np.fliplr(img[:, h:2 * h - f])
o[2][H - H // 2:] = np.flipud(img[:H // 2])
o[3][:H // 2] = np.flipud(img[H - H // 2:])
out = np.concatenate(o)
)", odd);
  // Drops the shifted pictures, which would otherwise precede the mirrored ones in the comparison.
  ours.clear();
  // The directions must follow the order of o[0] to o[3] in the reference.
  for (int direction : {LEffectMirror::kLeftToRight, LEffectMirror::kRightToLeft, LEffectMirror::kTopToBottom,
                        LEffectMirror::kBottomToTop}) {
    LEffectMirror mirror;
    mirror.direction = direction;
    ours += ReadOne(new LMirrorSource(OneFrame(odd), mirror));
  }
  EXPECT_TRUE(ours == flipped) << effecttest::FirstDifference(ours, flipped, 1279);
}

}  // namespace
