// The frame store: sources of other sizes cut or padded with black, one block copy for the
// store's own geometry, empty sources; whole frames between a writer and a painting
// reader; where a frame is fitted in a control.
#include "llib/gui/video_render_frame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// All four bytes are zero, alpha included, as the store's clearing leaves them.
constexpr uint32_t kBlack = 0;

LVideoFormat Format(int width, int height, LAspectRatio aspect = LAspectRatio()) {
  return LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), 25.0, aspect);
}

// Fills a frame with one colour. A stride of 0 keeps the format's default; a longer one leaves the
// bytes after each row's pixels unwritten, so a store that copied them would show it.
void Fill(LVideoFrame& frame, int width, int height, uint32_t bgra, int position, uint32_t stride = 0) {
  LImageFormat format(LPF_B8G8R8A8, width, height);
  if (stride != 0) format.stride = stride;
  frame.SetFrame(format, position);
  for (int y = 0; y < height; ++y) {
    auto* row = frame.image.GetPictureRowAs<uint32_t>(y);
    for (int x = 0; x < width; ++x) row[x] = bgra;
  }
}

uint32_t Pixel(const LImageBuffer& image, int x, int y) { return image.GetPictureRowAs<uint32_t>(y)[x]; }

// How many pixels of the rectangle are not the colour.
int Others(const LImageBuffer& image, int x0, int y0, int x1, int y1, uint32_t colour) {
  int others = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) others += Pixel(image, x, y) != colour;
  return others;
}

TEST(VideoRenderFrame, SourcesOfAnySizeAreCutOrPaddedWithBlack) {
  constexpr int W = 64, H = 48;
  constexpr uint32_t kRed = 0xFFFF0000u;
  struct Case {
    const char* name;
    int width, height;
    uint32_t stride;  // 0: the default
    bool fills;       // false: the source has no rows and clears the store
    bool block;
  } cases[] = {
      {"the store's own geometry", W, H, 0, true, true},
      {"half the width and height", W / 2, H / 2, 0, true, false},
      {"larger", 2 * W + 3, H + 17, 0, true, false},
      {"wider only, with a long stride", W + 1, H, 4 * (W + 40), true, false},
      {"one pixel", 1, 1, 0, true, false},
      {"no rows", W, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LVideoRenderFrame store;
    store.InitFrame(Format(W, H));
    // The same buffer takes both copies of the store, the new black one and the one after the
    // source, so the second has to replace every pixel of the first.
    LImageBuffer out;
    ASSERT_TRUE(store.CopyTo(out));
    EXPECT_EQ(Others(out, 0, 0, W, H, kBlack), 0) << "a new store is black";
    EXPECT_EQ(store.GetPosition(), -1);
    // Something in the store first, so that padding and clearing show.
    LVideoFrame before;
    // Green is neither the source's red nor black, so any pixel the store forgets to overwrite is
    // counted below.
    Fill(before, W, H, 0xFF00FF00u, 1);
    store.CopyFrom(before);

    LVideoFrame source;
    if (c.height > 0) {
      Fill(source, c.width, c.height, kRed, 40, c.stride);
    } else {
      // The frame is never given a format, so its image is not valid and it brings nothing but a
      // position.
      source.position = 40;
    }
    // The counter is shared by all stores and the green frame has just raised it, so it is read
    // here and only the difference is checked.
    const uint64_t blocks = LVideoRenderFrame::BlockCopies();
    store.CopyFrom(source);
    EXPECT_EQ(LVideoRenderFrame::BlockCopies() - blocks, c.block ? 1u : 0u);
    EXPECT_EQ(store.GetPosition(), 40);
    ASSERT_TRUE(store.CopyTo(out));
    EXPECT_EQ(out.GetWidth(), W) << "never rescaled";
    EXPECT_EQ(out.GetHeight(), H);
    // The part of the store the source should cover: 32 x 24 for the half-size source, 64 x 48 for
    // the larger one of 131 x 65. For a source without rows it is empty, and the two black checks
    // then span the whole store.
    const int w = c.fills ? std::min(c.width, W) : 0, h = c.fills ? std::min(c.height, H) : 0;
    EXPECT_EQ(Others(out, 0, 0, w, h, kRed), 0);
    EXPECT_EQ(Others(out, w, 0, W, H, kBlack), 0) << "right of the source";
    EXPECT_EQ(Others(out, 0, h, W, H, kBlack), 0) << "below the source";
  }
}

TEST(VideoRenderFrame, ABottomUpSourceIsStoredUprightAndAnUninitialisedStoreTakesThePosition) {
  LVideoRenderFrame store;
  store.InitFrame(Format(4, 4));
  LVideoFrame source;
  // The last argument makes the source bottom-up: its top row comes last in memory.
  source.SetFrame(LImageFormat(LPF_B8G8R8A8, 4, 4, true), 7);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source.image.GetPictureRowAs<uint32_t>(y)[x] = uint32_t(y);
  // Size and stride match the store, so only the row order keeps this from being a block copy;
  // copied as a block, the rows would read 3, 2, 1, 0.
  store.CopyFrom(source);
  LImageBuffer out;
  ASSERT_TRUE(store.CopyTo(out));
  for (int y = 0; y < 4; ++y) EXPECT_EQ(Pixel(out, 0, y), uint32_t(y));

  // InitFrame is left out on purpose: the position is taken, but there are no pixels to hand out.
  LVideoRenderFrame none;
  none.CopyFrom(source);
  EXPECT_EQ(none.GetPosition(), 7);
  EXPECT_FALSE(none.CopyTo(out));
}

// Each frame one flat colour: a painting reader that ever sees two colours saw a torn one.
TEST(VideoRenderFrame, AWriterAt120FramesASecondAndAPaintingReaderNeverTear) {
  constexpr int W = 320, H = 180;
  LVideoRenderFrame store;
  store.InitFrame(Format(W, H));
  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  std::thread writer([&] {
    LVideoFrame frame;
    // Each deadline is counted from the one before and not from the end of the work, so the time
    // spent filling and copying does not slow the rate.
    auto next = std::chrono::steady_clock::now();
    for (int n = 0; !stop.load(); ++n) {
      // The product wraps at 32 bits and its upper 24 become the colour under a full alpha: frame
      // 0 gives 0xFF000000 and frame 1 0xFF9E3779. Neighbouring frames thus differ strongly, and a
      // mixture of two cannot pass for one.
      const uint32_t colour = 0xFF000000u | uint32_t(n * 2654435761u >> 8);
      Fill(frame, W, H, colour, n);
      store.CopyFrom(frame);
      written.store(n + 1);
      next += std::chrono::microseconds(1000000 / 120);
      std::this_thread::sleep_until(next);
    }
  });
  LImageBuffer painted;
  int paints = 0, torn = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    ASSERT_TRUE(store.CopyTo(painted));
    ++paints;
    // The first pixel gives the colour expected everywhere; one differing pixel makes the whole
    // paint count as torn.
    torn += Others(painted, 0, 0, W, H, Pixel(painted, 0, 0)) != 0;
    // About 60 paints a second, half the writer's rate, so reads fall at changing points of the
    // writer's cycle.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  // The writer looks at the flag once per frame, so the join takes about one frame's time.
  stop.store(true);
  writer.join();
  EXPECT_EQ(torn, 0);
  // Guards against a run that proves little because a thread hardly got going. Five seconds allow
  // roughly 300 paints and 600 frames, so the limits leave room for a busy machine.
  EXPECT_GT(paints, 50);
  EXPECT_GT(written.load(), 300);
}

TEST(FitTextureToControl, LetterboxesAndPillarboxesByTheDisplayAspect) {
  struct Case {
    const char* name;
    float controlWidth, controlHeight;
    LVideoFormat format;
    float x, y, width, height;
  } cases[] = {
      {"16:9 in 4:3", 640, 480, Format(1920, 1080), 0, 60, 640, 360},
      {"4:3 in 16:9", 1280, 720, Format(640, 480), 160, 0, 960, 720},
      {"same ratio", 320, 180, Format(1280, 720), 0, 0, 320, 180},
      // 576 x 16 / 9 = 1024 display pixels wide.
      {"720 x 576 at 16:9", 1024, 768, Format(720, 576, LAspectRatio(16, 9)), 0, 96, 1024, 576},
      {"720 x 576 without a ratio", 1024, 768, Format(720, 576), 32, 0, 960, 768},
      {"control without height", 640, 0, Format(1920, 1080), 0, 0, 0, 0},
      {"control without width", 0, 480, Format(1920, 1080), 0, 0, 0, 0},
      {"frame without height", 640, 480, Format(1920, 0), 0, 0, 0, 0},
      {"frame without width", 640, 480, Format(0, 1080), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from -1 shows whether the function really writes its zeros in the cases without
    // area.
    float x = -1, y = -1, w = -1, h = -1;
    FitTextureToControl(c.controlWidth, c.controlHeight, c.format, x, y, w, h);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
    EXPECT_FLOAT_EQ(w, c.width);
    EXPECT_FLOAT_EQ(h, c.height);
  }
  // The 4:3 case's bars: an eighth of the height each.
  float x, y, w, h;
  // The frame's ratio is 4/3 of the control's, so the height is 225 of 300 and 37.5 is left above
  // and below.
  FitTextureToControl(400, 300, Format(1920, 1080), x, y, w, h);
  EXPECT_FLOAT_EQ(h, 0.75f * 300);
  EXPECT_FLOAT_EQ(y, 0.125f * 300);
  EXPECT_FLOAT_EQ(300 - y - h, 0.125f * 300);
}

}  // namespace
