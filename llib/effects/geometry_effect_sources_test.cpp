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
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.GetPictureRowAs<uint32_t>(y)[x] = uint32_t(y * 1000 + x + 1);
  return image;
}

std::vector<uint32_t> Row(const LImageBuffer& image, int y) {
  const uint32_t* p = image.GetPictureRowAs<uint32_t>(y);
  return std::vector<uint32_t>(p, p + image.GetWidth());
}

std::string Rendered(const LImageBuffer& picture, LPtr<LEffectItem> item, int length = 40) {
  LEffectChain chain;
  chain.AddEffectItem(std::move(item));
  auto* frames = new stagetest::ScriptedSource(picture, 25, {0});
  frames->SetLength(length);
  LEffectVideoSourceBase pipeline{LVideoSource(frames), chain, LVideoFormat(picture.GetFormat(), 25), false};
  EXPECT_TRUE(pipeline.GetSkippedTypes().empty());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_TRUE(pipeline.ReadFrame(process, frame, kLWaitForever));
  return Bytes(frame.image);
}

TEST(Position, ShiftsThePictureAndClearsWhatItUncovers) {
  struct Case {
    int dx, dy;
  } cases[] = {{0, 0}, {50, 0}, {100, 0}, {-30, 0}, {0, 25}, {-99, -49}, {20, -3}};
  for (bool bottomUp : {false, true}) {
    for (const Case& c : cases) {
      LImageBuffer image = Numbered(100, 50, bottomUp);
      ASSERT_TRUE(LShiftPicture(image, c.dx, c.dy));
      EXPECT_EQ(image.IsBottomUp(), bottomUp);
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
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
  frames->SetLength(40);
  LVideoSource input(frames);
  LPositionSource position(input, LEffectPosition(), input.GetFormat());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_FALSE(position.IsEnd());
  EXPECT_TRUE(position.ReadFrame(process, frame, kLWaitForever));
  EXPECT_FALSE(position.IsEnd());
  EXPECT_FALSE(position.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(position.IsEnd(), input.IsEnd());
  EXPECT_TRUE(position.Seek(0));
  EXPECT_FALSE(position.IsEnd());
}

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
      for (int y = 0; y < 5; ++y) EXPECT_EQ(Row(image, y), Row(Numbered(3, 5), k.from[size_t(y)])) << y;
    }
  LImageBuffer image = Numbered(3, 5);
  EXPECT_FALSE(LMirrorPicture(image, 4));
}

TEST(Mirror, ThroughThePipelineAlsoOnAnInputOfLengthZero) {
  const LImageBuffer picture = Numbered(5, 2);
  LImageBuffer expected = Numbered(5, 2);
  LMirrorPicture(expected, LEffectMirror::kLeftToRight);
  for (int length : {40, 0}) {
    auto on = LPtr<LEffectItem>(new LEffectMirror());
    EXPECT_TRUE(Rendered(picture, std::move(on), length) == Bytes(expected)) << length;
  }
  auto off = LPtr<LEffectItem>(new LEffectMirror());
  static_cast<LEffectMirror&>(*off).enabled.SetConstant(false);
  EXPECT_TRUE(Rendered(picture, std::move(off)) == Bytes(picture));
}

}  // namespace
