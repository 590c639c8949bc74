// Page Curl, Shatter and Tile Flip drawn with OpenGL on the offscreen context: their ends
// reproduce the pictures, the page bends without stretching, the particles and the tiles'
// timetable as the geometry says, the same frame for the same progress whatever other
// threads draw, tile counts held to the frame's pixels, the process's generator left
// alone, and two Shatters on two threads through one lock.
#include "llib/effects/transition_gl_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "llib/effects/transition_gl_test_support.h"

namespace {

using namespace gltransitiontest;

// A text counts only when all five numbers parse: "8 3 2 0" stops after four and falls back to the
// whole default set, not just to a default perspective. The order is kept as given even when it is
// 9, and the two switches are on only for exactly 1, so a jitter of 2 reads as off.
TEST(GLPiecesSettings, TileFlipTextsAndTileCounts) {
  struct Case {
    const char* text;
    uint32_t columns, rows;
    int order;
    bool jitter, perspective;
  } cases[] = {
      {nullptr, 5, 5, 0, true, true},   {"", 5, 5, 0, true, true},        {"5 5 0 1 1", 5, 5, 0, true, true},
      {"8 3 2 0 0", 8, 3, 2, false, false}, {"8 3 2 0", 5, 5, 0, true, true}, {"8 3 9 2 1", 8, 3, 9, false, true},
      {"x 3 2 0 0", 5, 5, 0, true, true},
  };
  for (const Case& c : cases) {
    LVideoTransitionTileFlip renderer(c.text);
    // Building a string from a null pointer is undefined, so the null case gets a printable name
    // for the failure messages.
    const std::string text = c.text ? c.text : "(null)";
    EXPECT_EQ(renderer.GetColumns(), c.columns) << text;
    EXPECT_EQ(renderer.GetRows(), c.rows) << text;
    EXPECT_EQ(renderer.GetOrder(), c.order) << text;
    EXPECT_EQ(renderer.IsJitter(), c.jitter) << text;
    EXPECT_EQ(renderer.IsPerspective(), c.perspective) << text;
  }
  // The counts asked for are held between 1 and the frame's size on each axis: 100 by 100 on 64 by
  // 36 becomes 64 by 36, and 0 becomes 1. 4000000000 fits uint32_t but not a signed 32-bit int, so
  // it also catches a clamp that passes through int.
  struct Counts {
    const char* text;
    int width, height;
    uint32_t columns, rows;
  } counts[] = {
      {"100 100 2 0 1", 64, 36, 64, 36},         {"100 100 2 0 1", 1280, 720, 100, 100},
      {"0 0 2 0 1", 1280, 720, 1, 1},            {"4000000000 4000000000 0 1 1", 1920, 1080, 1920, 1080},
      {"7 9 2 0 1", 1280, 720, 7, 9},
  };
  for (const Counts& c : counts) {
    uint32_t columns = 0, rows = 0;
    LVideoTransitionTileFlip(c.text).GetTileCounts(c.width, c.height, columns, rows);
    EXPECT_EQ(columns, c.columns) << c.text << " on " << c.width << " x " << c.height;
    EXPECT_EQ(rows, c.rows) << c.text << " on " << c.width << " x " << c.height;
  }
}

TEST(GLPiecesGeometry, ThePageBendsWithoutLeavingItsSphereAndIsFlatAtTheStart) {
  for (double p : {0.0, 0.2, 0.333, 0.5, 0.8, 1.0}) {
    double theta = 0, rho = 0;
    LVideoTransitionPageCurl::GetCone(p, theta, rho);
    for (float x : {0.0f, 0.35f, 1.0f, 2.0f}) {
      for (float y : {0.0f, 0.6f, 2.0f}) {
        float dx = x, dy = y, dz = 0;
        // The apex at y -1.01 lies below all the points tried, whose y runs from 0 to 2, so none
        // of them coincides with it.
        LVideoTransitionPageCurl::Deform(dx, dy, dz, -1.01f, float(theta), float(rho));
        // Both values are distances from the apex (0, -1.01, 0). The point starts with z 0, so two
        // terms do for the first: (0, 0.6) is 1.61 away and must still be 1.61 away once bent, or
        // the page would have stretched.
        const double before = std::hypot(x, y + 1.01), after = std::sqrt(dx * dx + (dy + 1.01) * (dy + 1.01) + dz * dz);
        EXPECT_NEAR(after, before, 1e-4) << "p " << p << " at " << x << ", " << y;
        // At progress 0 theta is a right angle and rho is 0, for which the bend must give each
        // point back, within float rounding.
        if (p == 0) {
          EXPECT_NEAR(dx, x, 1e-5);
          EXPECT_NEAR(dy, y, 1e-5);
          EXPECT_NEAR(dz, 0, 1e-5);
        }
      }
    }
  }
  double theta = 0, rho = 0;
  LVideoTransitionPageCurl::GetCone(-4, theta, rho);
  EXPECT_DOUBLE_EQ(theta, M_PI / 2) << "a progress below 0 is 0";
  EXPECT_DOUBLE_EQ(rho, 0);
  LVideoTransitionPageCurl::GetCone(1, theta, rho);
  EXPECT_NEAR(theta * 180 / M_PI, 10, 0.01);
  EXPECT_NEAR(rho * 180 / M_PI, 80, 0.01);
  // The apex itself is at distance 0, so whatever the angles it has nowhere to go. The comparisons
  // are exact: no rounding residue is allowed here.
  float x = 0, y = -1.01f, z = 0;
  LVideoTransitionPageCurl::Deform(x, y, z, -1.01f, 0.5f, 0.5f);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -1.01f) << "the apex stays";
  EXPECT_EQ(z, 0);

  // Two renderers built one after the other must hold the same particles, which fails if the
  // generator's state carries over from one construction to the next.
  LVideoTransitionShatter shatter, again;
  bool spread = false;
  for (int row = 0; row < LVideoTransitionShatter::kSide; ++row) {
    for (int column = 0; column < LVideoTransitionShatter::kSide; ++column) {
      const LVideoTransitionShatterParticle& particle = shatter.GetParticle(row, column);
      ASSERT_GE(particle.speed, 4);
      ASSERT_LE(particle.speed, 8);
      ASSERT_GE(particle.spin, 0);
      ASSERT_LE(particle.spin, 1080);
      ASSERT_EQ(particle.speed, again.GetParticle(row, column).speed) << "fixed at construction";
      ASSERT_EQ(particle.spin, again.GetParticle(row, column).spin);
      ASSERT_EQ(LVideoTransitionShatter::GetDepth(particle, 0), 0);
      // Even the slowest particle, speed 4, has to reach depth 4 by the end, where it passes the
      // near plane; a smaller depth would leave squares of clip A on the last frame.
      ASSERT_GE(LVideoTransitionShatter::GetDepth(particle, 1), 4);
      // A progress of 3 is held to 1, so the depth stops growing at the end of the transition.
      ASSERT_EQ(LVideoTransitionShatter::GetDepth(particle, 3), LVideoTransitionShatter::GetDepth(particle, 1));
      // The range checks above would also pass if all the speeds were the same 4, so at least one
      // has to differ from the first particle's.
      spread |= particle.speed != shatter.GetParticle(0, 0).speed;
    }
  }
  EXPECT_TRUE(spread) << "the particles fly at different speeds";
}

TEST(GLPiecesGeometry, TileFlipTurnsEachTileWithinATenthInTheOrdersTimetable) {
  LVideoTransitionTileFlip right("5 5 2 0 1");
  const std::vector<LVideoTransitionTileFlip::Tile> tiles = right.GetSchedule(5, 5);
  ASSERT_EQ(tiles.size(), 25u);
  // Without jitter, order 2 starts column c at 0.16 x c: column 2 at 0.32 and column 4 at 0.64.
  // Each turn lasts 0.1, so the last column is done at 0.74.
  struct Case {
    int column;
    double before, start, end, after;
  } cases[] = {{0, 0, 0, 0.1, 0.1001}, {4, 0.6399, 0.64, 0.74, 0.7401}, {2, 0.3199, 0.32, 0.42, 0.4201}};
  for (const Case& c : cases) {
    for (int row = 0; row < 5; ++row) {
      const LVideoTransitionTileFlip::Tile& tile = tiles[size_t(row * 5 + c.column)];
      EXPECT_FALSE(tile.horizontal);
      EXPECT_FALSE(tile.reversed);
      EXPECT_EQ(LVideoTransitionTileFlip::GetTileProgress(c.before, tile.start), 0) << "column " << c.column;
      EXPECT_EQ(LVideoTransitionTileFlip::GetTileProgress(c.start, tile.start), 0) << "column " << c.column;
      // Progress within a turn is linear: for column 2 the midpoint is 0.37, which is 0.05 into a
      // turn of 0.1, hence 0.5.
      EXPECT_NEAR(LVideoTransitionTileFlip::GetTileProgress((c.start + c.end) / 2, tile.start), 0.5, 1e-9);
      // A tolerance is needed at the end because 0.42 - 0.32 is not exactly 0.1 in binary; a
      // little later the clamp gives exactly 1.
      EXPECT_NEAR(LVideoTransitionTileFlip::GetTileProgress(c.end, tile.start), 1, 1e-9) << "column " << c.column;
      EXPECT_EQ(LVideoTransitionTileFlip::GetTileProgress(c.after, tile.start), 1) << "column " << c.column;
    }
  }
  // Orders 1 ... 8: the tile that leads, when, about which axis and which way.
  struct Order {
    int order;
    // Index 4 is the bottom right tile, 20 (row 4, column 0) the top left and 24 the top right.
    int first;  // row from the bottom x 5 + column
    double start;
    bool horizontal, reversed;
  } orders[] = {{1, 4, 0.16, false, true}, {2, 0, 0, false, false},   {3, 0, 0, true, false},
                {4, 20, 0.16, true, true}, {5, 4, 0.08, true, false}, {6, 0, 0, true, false},
                {7, 24, 0.16, true, true}, {8, 20, 0.08, true, true}};
  for (const Order& o : orders) {
    const std::vector<LVideoTransitionTileFlip::Tile> schedule =
        LVideoTransitionTileFlip(("5 5 " + std::to_string(o.order) + " 0 1").c_str()).GetSchedule(5, 5);
    // No tile may start before the named one, which is what makes it the leader. Some orders begin
    // late: in order 1 nothing moves until 0.16.
    for (const LVideoTransitionTileFlip::Tile& tile : schedule) EXPECT_GE(tile.start, o.start - 1e-9);
    EXPECT_NEAR(schedule[size_t(o.first)].start, o.start, 1e-9) << "order " << o.order;
    EXPECT_EQ(schedule[size_t(o.first)].horizontal, o.horizontal) << "order " << o.order;
    EXPECT_EQ(schedule[size_t(o.first)].reversed, o.reversed) << "order " << o.order;
  }
  // Jitter delays each tile by up to a tenth; the random order spreads starts over 0 ... 0.8
  // and mixes axes; both the same on every call.
  LVideoTransitionTileFlip jittered("5 5 2 1 1"), random("10 10 0 1 1");
  const std::vector<LVideoTransitionTileFlip::Tile> late = jittered.GetSchedule(5, 5);
  // The schedule with jitter is compared tile by tile with the same order 2 without it, so the
  // difference is the delay alone: column 2 has to start from 0.32 up to, but not including, 0.42.
  for (size_t i = 0; i < late.size(); ++i) {
    EXPECT_GE(late[i].start, tiles[i].start);
    EXPECT_LT(late[i].start, tiles[i].start + 0.1);
  }
  const std::vector<LVideoTransitionTileFlip::Tile> mixed = random.GetSchedule(10, 10);
  const std::vector<LVideoTransitionTileFlip::Tile> mixedAgain = random.GetSchedule(10, 10);
  int horizontal = 0;
  for (size_t i = 0; i < mixed.size(); ++i) {
    EXPECT_GE(mixed[i].start, 0);
    EXPECT_LT(mixed[i].start, 0.8);
    EXPECT_EQ(mixed[i].start, mixedAgain[i].start);
    EXPECT_EQ(mixed[i].horizontal, mixedAgain[i].horizontal);
    horizontal += mixed[i].horizontal;
  }
  // Of 100 tiles, 21 to 79 have to turn about the horizontal line. The wide band accepts an uneven
  // draw but rejects an axis that hardly varies.
  EXPECT_GT(horizontal, 20);
  EXPECT_LT(horizontal, 80);
}

using GLPiecesTest = GLTransitionTest;

// The PSNR of the frame's columns x0 ... x1 of rows y0 ... y1 (all rows when none) against
// the picture's.
double RegionPsnr(const LImageBuffer& out, const LImageBuffer& picture, int x0, int x1, int y0 = 0, int y1 = -1) {
  std::string a, b;
  for (int y = y0; y < (y1 < 0 ? out.GetHeight() : y1); ++y) {
    // Pixels are taken as 4 bytes each, and only the wanted part of each row is copied, so the
    // rows' padding and the other columns do not enter the figure.
    a.append(reinterpret_cast<const char*>(out.GetPictureRow(y)) + 4 * x0, size_t(4 * (x1 - x0)));
    b.append(reinterpret_cast<const char*>(picture.GetPictureRow(y)) + 4 * x0, size_t(4 * (x1 - x0)));
  }
  return effecttest::Psnr(a, b, true);
}

TEST_F(GLPiecesTest, EveryTypeShowsClipAAtTheStartAndClipBAtTheEndAndAClampedProgress) {
  // Type 32 is Page Curl, 29 Shatter and 44 Tile Flip. Page Curl is not held to showing clip B at
  // progress 1; its last frame is only compared with the one for a progress beyond 1.
  struct Case {
    int type;
    const char* settings;
    bool endIsClipB;
  } cases[] = {
      {32, "", false},  {29, "", true},  {44, "5 5 0 1 1", true}, {44, "5 5 2 0 1", true},
      {44, "3 7 7 1 0", true}, {44, "100 100 0 1 1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " \"" + c.settings + "\"");
    LVideoTransition transition(c.type, c.settings);
    LImageBuffer out = Frame(), clamped = Frame();
    ASSERT_TRUE(transition.Process(out, from_, to_, 0));
    // A floor of 40 dB, about 2.55 levels RMS on 8-bit samples, leaves room for rounding in the
    // drawing. Frames from the same renderer are compared byte for byte instead.
    EXPECT_GE(Psnr(out, from_), 40);
    // Not a number fails every ordered comparison, so a clamp written only as "below 0" would let
    // it through; it has to draw the frame of progress 0.
    for (double below : {-3.0, std::nan("")}) {
      ASSERT_TRUE(transition.Process(clamped, from_, to_, below));
      EXPECT_EQ(effecttest::Bytes(clamped), effecttest::Bytes(out)) << below;
    }
    ASSERT_TRUE(transition.Process(out, from_, to_, 1));
    if (c.endIsClipB) {
      EXPECT_GE(Psnr(out, to_), 40);
    }
    ASSERT_TRUE(transition.Process(clamped, from_, to_, 7));
    EXPECT_EQ(effecttest::Bytes(clamped), effecttest::Bytes(out));
    ASSERT_TRUE(transition.Process(out, from_, to_, 0.5));
    EXPECT_LT(Psnr(out, from_), 30) << "the middle is neither picture";
    EXPECT_LT(Psnr(out, to_), 30);
    ASSERT_TRUE(transition.Process(clamped, from_, to_, 0.5));
    EXPECT_EQ(effecttest::Bytes(clamped), effecttest::Bytes(out)) << "the same frame twice";
  }
}

TEST_F(GLPiecesTest, TileFlipTurnsTheFirstColumnFirstAndAMissingClipBIsTransparent) {
  for (const char* settings : {"5 5 2 0 1", "5 5 2 0 0"}) {
    SCOPED_TRACE(settings);
    LVideoTransition transition(44, settings);
    LImageBuffer out = Frame();
    const int w = kWidth / 5;
    // Column 0 has turned by 0.12; column 1 starts at 0.16.
    ASSERT_TRUE(transition.Process(out, from_, to_, 0.12));
    EXPECT_GE(RegionPsnr(out, to_, 0, w), 40);
    EXPECT_GE(RegionPsnr(out, from_, w, kWidth), 40);
    // At 0.05 column 0 is halfway through its turn, so its strip must resemble neither clip, while
    // the other columns have not begun.
    ASSERT_TRUE(transition.Process(out, from_, to_, 0.05));
    EXPECT_LT(RegionPsnr(out, to_, 0, w), 30) << "column 0 is turning";
    EXPECT_LT(RegionPsnr(out, from_, 0, w), 30);
    // The strip starts two pixels past the border, which keeps the edge shared with the turning
    // column out of the figure.
    EXPECT_GE(RegionPsnr(out, from_, w + 2, kWidth), 40);
  }
  LVideoTransition flat(44, "5 5 2 0 0"), shatter(29, "");
  LImageBuffer out = Frame();
  // An empty buffer stands for a missing clip B. Process still succeeds, and since clip A has gone
  // by progress 1, nothing is left but transparent black.
  ASSERT_TRUE(flat.Process(out, from_, LImageBuffer(), 1));
  EXPECT_TRUE(AllTransparent(out));
  ASSERT_TRUE(shatter.Process(out, from_, LImageBuffer(), 1));
  EXPECT_TRUE(AllTransparent(out));
  LVideoTransition curl(32, "");
  // At progress 0 the flat page covers the whole frame, so the missing clip B must make no
  // difference.
  ASSERT_TRUE(curl.Process(out, from_, LImageBuffer(), 0));
  EXPECT_GE(Psnr(out, from_), 40);
}

// Halfway the page has rolled up towards the top left corner, uncovering clip B at the
// lower right and still covering the top left.
TEST_F(GLPiecesTest, PageCurlHalfwayHasUncoveredTheLowerRight) {
  LVideoTransition curl(32, "");
  LImageBuffer out = Frame();
  ASSERT_TRUE(curl.Process(out, from_, to_, 0.5));
  EXPECT_GE(RegionPsnr(out, to_, kWidth / 2, kWidth, kHeight / 2, kHeight), 40);
  // This asks only that clip B is still hidden in the corner, not that clip A shows there
  // unchanged, as the page may already be bent.
  EXPECT_LT(RegionPsnr(out, to_, 0, kWidth / 8, 0, kHeight / 8), 20);
}

TEST_F(GLPiecesTest, AHundredByAHundredTilesOnATinyFrameAreOnePixelEach) {
  const LImageBuffer smallFrom = Lavfi("testsrc2", 64, 36), smallTo = Lavfi("smptebars", 64, 36);
  // The counts are held to 64 and 36. Without that limit a tile would be 0.64 pixel wide and 0.36
  // high, and some would cover no pixel centre.
  LVideoTransition transition(44, "100 100 2 0 0");
  LImageBuffer out = Frame(64, 36);
  ASSERT_TRUE(transition.Process(out, smallFrom, smallTo, 0));
  EXPECT_GE(Psnr(out, smallFrom), 40);
  ASSERT_TRUE(transition.Process(out, smallFrom, smallTo, 1));
  EXPECT_GE(Psnr(out, smallTo), 40);
}

// Neither renderer touches the process-wide generator: a sequence started before they draw
// goes on as if they had not.
TEST_F(GLPiecesTest, TheProcessGeneratorsSequenceIsLeftAlone) {
  std::srand(4242);
  std::vector<int> expected;
  for (int i = 0; i < 8; ++i) expected.push_back(std::rand());
  std::srand(4242);
  std::vector<int> seen;
  // Four numbers are taken before the drawing and four after. A single stray rand() in between
  // would shift the second half by one, and an srand() would restart it.
  for (int i = 0; i < 4; ++i) seen.push_back(std::rand());
  {
    // The renderers are built inside the bracket as well, because Shatter fixes its particles at
    // construction and that must not draw on the process's generator either.
    LVideoTransition shatter(29, ""), tiles(44, "10 10 0 1 1"), curl(32, "");
    LImageBuffer out = Frame(320, 180);
    const LImageBuffer smallFrom = Lavfi("testsrc2", 320, 180), smallTo = Lavfi("smptebars", 320, 180);
    for (double p : {0.2, 0.6}) {
      ASSERT_TRUE(shatter.Process(out, smallFrom, smallTo, p));
      ASSERT_TRUE(tiles.Process(out, smallFrom, smallTo, p));
      ASSERT_TRUE(curl.Process(out, smallFrom, smallTo, p));
    }
  }
  for (int i = 0; i < 4; ++i) seen.push_back(std::rand());
  EXPECT_EQ(seen, expected);
}

TEST_F(GLPiecesTest, TwoShattersOnTwoThreadsDrawFiftyFramesEachAlikeThroughTheLock) {
  const LImageBuffer smallFrom = Lavfi("testsrc2", 320, 180), smallTo = Lavfi("smptebars", 320, 180);
  LImageBuffer expected = Frame(320, 180), tilesExpected = Frame(320, 180);
  LVideoTransition first(29, ""), tiles(44, "8 8 0 1 1");
  ASSERT_TRUE(first.Process(expected, smallFrom, smallTo, 0.3));
  ASSERT_TRUE(tiles.Process(tilesExpected, smallFrom, smallTo, 0.45));
  int wrong[2] = {0, 0};
  // Each thread has its own renderer and output and writes only its own counter; the shared
  // pictures and the expected frame are only read. Failures are counted here and asserted on the
  // main thread.
  const auto run = [&](int index) {
    LVideoTransition shatter(29, "");
    LImageBuffer out = Frame(320, 180);
    for (int i = 0; i < 50; ++i) {
      if (!shatter.Process(out, smallFrom, smallTo, 0.3) || effecttest::Bytes(out) != effecttest::Bytes(expected))
        ++wrong[index];
    }
  };
  std::thread one(run, 0), two(run, 1);
  // Both joins must come before the counters are read, or the reads would race with the threads.
  one.join();
  two.join();
  EXPECT_EQ(wrong[0], 0);
  EXPECT_EQ(wrong[1], 0);
  // After the other threads, the first renderers draw their frames again unchanged.
  LImageBuffer out = Frame(320, 180);
  ASSERT_TRUE(first.Process(out, smallFrom, smallTo, 0.3));
  EXPECT_EQ(effecttest::Bytes(out), effecttest::Bytes(expected));
  ASSERT_TRUE(tiles.Process(out, smallFrom, smallTo, 0.45));
  EXPECT_EQ(effecttest::Bytes(out), effecttest::Bytes(tilesExpected));
}

}  // namespace
