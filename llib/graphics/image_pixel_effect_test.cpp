/*
 * Runs small pixel operations through the row loops and the dispatcher, and checks the order of
 * rows, the progress reports, stop requests and the choice by pixel format. RowRecorder supports
 * BGR alone and OnlyBGRA supports BGRA alone, so each also serves as a processor that lacks the
 * other's format. Images are compared as picture bytes, which makes top-down and bottom-up storage
 * comparable.
 */
#include "llib/graphics/image_pixel_effect.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/graphics/image_test_support.h"
#include "llib/graphics/still_image_test_support.h"

namespace {

using qmtest::PictureBytes;

// Records the address of each row's first pixel, and inverts every byte.
struct RowRecorder {
  // A pointer, because the loops take the operation as const and still have to add to the list;
  // null switches the recording off.
  std::vector<const void*>* rows;
  void LPixApplyEffect(const LPFB8G8R8& s, LPFB8G8R8& d) const {
    if (rows) rows->push_back(&d);
    d.b = uint8_t(~s.b), d.g = uint8_t(~s.g), d.r = uint8_t(~s.r);
  }
};

// Only 32-bit pixels.
struct OnlyBGRA {
  // Passing red first exchanges red and blue, a change the dispatcher test can recognise.
  void LPixApplyEffect(const LPFB8G8R8A8& s, LPFB8G8R8A8& d) const { d.SetBGR(s.r, s.g, s.b); }
};

// With one pixel per row the recorder gets exactly one address per row, so entry y belongs to the
// y-th row visited.
constexpr int kWidth = 1, kHeight = 4;

// The same picture stored top-down and bottom-up.
struct Pair {
  LImageBuffer top{LImageFormat(LPF_B8G8R8, kWidth, kHeight)};
  LImageBuffer bottom{LImageFormat(LPF_B8G8R8, kWidth, kHeight, true)};
  Pair() {
    qmtest::FillPattern(top, 3);
    qmtest::SetPictureBytes(bottom, PictureBytes(top));
  }
};

// Addresses prove the walking order, bytes prove the result: a loop in storage order would give
// the same bytes in place but visit the bottom-up rows in reverse.
TEST(PixelEffect, BottomUpImagesAreWalkedFromTheirTopRowWithTheTopDownResult) {
  LProcessInterfaceVoid process;
  Pair in;
  std::vector<const void*> topRows, bottomRows;
  ASSERT_EQ(ProcessImagePixelEffect<LPFB8G8R8>(RowRecorder{&topRows}, in.top, process),
            kLProcessCompleted);
  ASSERT_EQ(ProcessImagePixelEffect<LPFB8G8R8>(RowRecorder{&bottomRows}, in.bottom, process),
            kLProcessCompleted);
  EXPECT_EQ(PictureBytes(in.bottom), PictureBytes(in.top));
  ASSERT_EQ(bottomRows.size(), size_t(kHeight));
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_EQ(topRows[y], in.top.GetPictureRow(y)) << y;
    EXPECT_EQ(bottomRows[y], in.bottom.GetPictureRow(y)) << y;
  }
  EXPECT_EQ(bottomRows[0], in.bottom.GetLastScanLine()) << "the top row is stored last";

  // Source to destination, every pairing of storage orders: the same picture.
  Pair src;
  LImageBuffer expected(LImageFormat(LPF_B8G8R8, kWidth, kHeight));
  ASSERT_EQ(ProcessImagePixelEffect<LPFB8G8R8>(RowRecorder{nullptr}, expected, src.top, process),
            kLProcessCompleted);
  // Two source orders times two destination orders give four pairings, all measured against one
  // top-down result.
  for (const LImageBuffer* source : {&src.top, &src.bottom}) {
    for (bool bottomUp : {false, true}) {
      LImageBuffer out(LImageFormat(LPF_B8G8R8, kWidth, kHeight, bottomUp));
      std::vector<const void*> rows;
      ASSERT_EQ(ProcessImagePixelEffect<LPFB8G8R8>(RowRecorder{&rows}, out, *source, process),
                kLProcessCompleted);
      EXPECT_EQ(PictureBytes(out), PictureBytes(expected)) << source->IsBottomUp() << bottomUp;
      EXPECT_EQ(rows.front(), out.GetPictureRow(0));
    }
  }
  // One row too many is refused before the first row is touched.
  LImageBuffer wrongSize(LImageFormat(LPF_B8G8R8, kWidth, kHeight + 1));
  EXPECT_EQ(ProcessImagePixelEffect<LPFB8G8R8>(RowRecorder{nullptr}, wrongSize, src.top, process),
            kLProcessFailed);
}

TEST(PixelEffect, OwnRowLoopReportsEveryRowAndStopsAfterTheRowInProgress) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8, 2, 20));
  qmtest::RecordingProcess process;
  ASSERT_EQ(ProcessImagePixelRows<LPFB8G8R8>(RowRecorder{nullptr}, image, process),
            kLProcessCompleted);
  // The initial 0 plus one report for each of the 20 rows.
  ASSERT_EQ(process.progress.size(), 21u);
  EXPECT_DOUBLE_EQ(process.progress[0], 0);
  EXPECT_DOUBLE_EQ(process.progress[1], 1 / 20.0);
  EXPECT_DOUBLE_EQ(process.progress[20], 1);

  qmtest::RecordingProcess tenths;
  ASSERT_EQ(ProcessImagePixelRows<LPFB8G8R8>(RowRecorder{nullptr}, image, tenths, true),
            kLProcessCompleted);
  // For 20 rows the step is 2 and the first mark is 2. Row 3 passes it and moves the mark to 5,
  // row 6 moves it to 8, and so on up to row 18, whose mark of 20 is not passed. That makes six
  // reports plus the initial 0; the last one is 0.9, not 1.
  EXPECT_EQ(tenths.progress.size(), 7u);  // 0, then at 3, 6, ... rows

  // One BGR pixel per row, so picture bytes 0 to 2 are the first row and byte 3 starts the second.
  LImageBuffer fresh(LImageFormat(LPF_B8G8R8, 1, 3));
  qmtest::FillPattern(fresh, 1);
  const std::vector<uint8_t> before = PictureBytes(fresh);
  qmtest::StopAtOnce stop;
  EXPECT_EQ(ProcessImagePixelRows<LPFB8G8R8>(RowRecorder{nullptr}, fresh, stop), kLProcessStopped);
  const std::vector<uint8_t> after = PictureBytes(fresh);
  EXPECT_EQ(after[0], uint8_t(~before[0])) << "the first row is done";
  EXPECT_EQ(after[3], before[3]) << "the second is not";
}

TEST(PixelEffect, DispatcherRunsOnlyTheFormatsAProcessorHas) {
  LProcessInterfaceVoid process;
  LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, 2, 2)), bgr(LImageFormat(LPF_B8G8R8, 2, 2));
  LImageBuffer yuv(LImageFormat(LPF_YUV420P, 2, 2));
  qmtest::FillPattern(bgra, 1);
  qmtest::FillPattern(bgr, 2);
  const std::vector<uint8_t> bgrBefore = PictureBytes(bgr), yuvBefore = PictureBytes(yuv);
  // Saved beforehand, because the operation works in place and overwrites both channels.
  const uint8_t blue = bgra.GetPictureRow(0)[0], red = bgra.GetPictureRow(0)[2];

  EXPECT_EQ(LApplyImageProcess(bgra, OnlyBGRA(), process), kLProcessCompleted);
  EXPECT_EQ(bgra.GetPictureRow(0)[0], red);
  EXPECT_EQ(bgra.GetPictureRow(0)[2], blue);
  // BGR has a pixel class but OnlyBGRA has no operation for it; YUV420P has no pixel class at all.
  // Both end in the same result.
  EXPECT_EQ(LApplyImageProcess(bgr, OnlyBGRA(), process), kLProcessFailed);
  EXPECT_EQ(LApplyImageProcess(yuv, OnlyBGRA(), process), kLProcessFailed);
  // The silent forms drop that result, so the unchanged bytes are the only thing left to check.
  LApplyImageProcess(bgr, OnlyBGRA());
  LApplyImageProcess(yuv, RowRecorder{nullptr});
  EXPECT_EQ(PictureBytes(bgr), bgrBefore);
  EXPECT_EQ(PictureBytes(yuv), yuvBefore);

  LImageBuffer out(LImageFormat(LPF_B8G8R8, 2, 2)), empty;
  EXPECT_EQ(LApplyImageProcess(out, bgr, RowRecorder{nullptr}, process), kLProcessCompleted);
  // Byte 5 of row 1 is the last byte of the 2 x 2 BGR picture, so the loop reached the end.
  EXPECT_EQ(out.GetPictureRow(1)[5], uint8_t(~bgr.GetPictureRow(1)[5]));
  EXPECT_EQ(LApplyImageProcess(empty, bgr, RowRecorder{nullptr}, process), kLProcessFailed);
  EXPECT_EQ(LApplyImageProcess(out, empty, RowRecorder{nullptr}, process), kLProcessFailed);
}

}  // namespace
