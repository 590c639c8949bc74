// Flip, Blinds, Doors, Roll and Cube Spin drawn with OpenGL on the offscreen context: their
// ends reproduce both pictures, their middles as the geometry says (an edge-on card,
// strips at cos 45 degrees), their settings texts read as the renderers read them, kept
// textures across a size change, and two renderers on two threads through one lock.
#include "llib/effects/transition_gl_turn.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <thread>

#include "llib/effects/transition_gl_test_support.h"

namespace {

using namespace gltransitiontest;

// The tables pair a settings text with what the getters must report, with absent, out-of-range and
// unreadable fields among them.
TEST(GLTurnSettings, TextsReadAsTheRenderersReadThem) {
  struct BlindsCase {
    // The first number picks the direction, 0 for vertical strips and other numbers for horizontal
    // ones; the second is the strip count. The count is held between 1 and the frame's size across
    // the strips, so 4000000000 becomes 1280 or 720. A text that starts with no number gives both
    // defaults, which is why "x 3" has 5 strips and not 3.
    const char* text;
    bool vertical;
    uint32_t strips;  // at 1280 x 720
  } blinds[] = {
      {"", true, 5},        {"0", true, 5},          {"0 7", true, 7},        {"1 7", false, 7},
      {"2 7", false, 7},    {"-1 3", false, 3},      {"0 0", true, 1},        {"0 4000000000", true, 1280},
      {"1 4000000000", false, 720}, {"x 3", true, 5},
  };
  for (const BlindsCase& c : blinds) {
    LVideoTransitionBlinds renderer(c.text);
    EXPECT_EQ(renderer.IsVertical(), c.vertical) << c.text;
    EXPECT_EQ(renderer.GetStripCount(1280, 720), c.strips) << c.text;
  }
  // The three flags are read together or not at all: "1 1" lacks the third and leaves zoom off. A
  // flag is set by 1 alone, so "2 1 2" sets only zoom.
  struct DoorsCase {
    const char* text;
    bool side, zoom, closing;
  } doors[] = {
      {"", true, false, false},      {"1 1 0", true, true, false}, {"0 0 1", false, false, true},
      {"1 1", true, false, false},   {"2 1 2", false, true, false},
  };
  for (const DoorsCase& c : doors) {
    LVideoTransitionDoors renderer(c.text);
    EXPECT_EQ(renderer.IsSideDoors(), c.side) << c.text;
    EXPECT_EQ(renderer.IsZoom(), c.zoom) << c.text;
    EXPECT_EQ(renderer.IsClosing(), c.closing) << c.text;
  }
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns a pointer to storage that its next call may overwrite, so the name is copied
  // before the locale changes.
  const std::string savedLocale = saved ? saved : "C";
  // A locale whose decimal separator is a comma, where the machine has one.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // A distance of 20 is kept, while 25 and -1 become 0 and leave the later fields in force; "nan 2
  // 1" loses its direction as well. Directions 0 and 5 become 1, and a nonzero last number means
  // sine. Point and comma must both read as 2.5 whatever the locale.
  struct CubeCase {
    const char* text;
    float distance;
    int direction;
    bool sine;
  } cubes[] = {
      {"", 0, 1, true},          {"2.5 3 0", 2.5f, 3, false}, {"2,5 2 1", 2.5f, 2, true},
      {"25 4 1", 0, 4, true},    {"-1 2 1", 0, 2, true},      {"nan 2 1", 0, 1, true},
      {"5 5 1", 5, 1, true},     {"5 0 7", 5, 1, true},       {"5 2 -1", 5, 2, true},
      {"20 1", 20, 1, true},
  };
  for (const CubeCase& c : cubes) {
    LVideoTransitionCubeSpin renderer(c.text);
    EXPECT_FLOAT_EQ(renderer.GetDistance(), c.distance) << c.text;
    EXPECT_EQ(renderer.GetDirection(), c.direction) << c.text;
    EXPECT_EQ(renderer.IsSineCurve(), c.sine) << c.text;
  }
  // The checks above are EXPECTs, which let the test run on after a failure, so the old locale
  // comes back for the tests that follow.
  std::setlocale(LC_NUMERIC, savedLocale.c_str());

  // Closing doors run the opening backwards, from 1 down to 0. Progress below 0 and NaN count as
  // 0.
  LVideoTransitionDoors opening(""), closing("1 0 1");
  EXPECT_DOUBLE_EQ(opening.GetOpening(0), 0);
  EXPECT_DOUBLE_EQ(opening.GetOpening(1), 1) << "135 degrees";
  EXPECT_DOUBLE_EQ(closing.GetOpening(0), 1);
  EXPECT_DOUBLE_EQ(closing.GetOpening(1), 0);
  EXPECT_DOUBLE_EQ(opening.GetOpening(-2), 0);
  EXPECT_DOUBLE_EQ(opening.GetOpening(std::nan("")), 0);
}

using GLTurnTest = GLTransitionTest;

// Type 31 is Flip, 33 Roll, 40 Cube Spin, 42 Doors and 43 Blinds. The ends are held to 40 dB
// rather than to equal bytes, which leaves room for small rounding in the drawing.
TEST_F(GLTurnTest, EveryTypeShowsClipAAtTheStartAndClipBAtTheEnd) {
  struct Case {
    int type;
    const char* settings;
  } cases[] = {
      {31, ""}, {33, ""}, {40, "0 1 1"}, {40, "10 3 0"}, {40, "20 2 1"}, {40, "5 4 1"},
      {42, ""}, {42, "1 1 0"}, {42, "0 0 0"}, {43, "0 5"}, {43, "1 20"}, {43, "0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " \"" + c.settings + "\"");
    LVideoTransition transition(c.type, c.settings);
    LImageBuffer out = Frame();
    ASSERT_TRUE(transition.Process(out, from_, to_, 0));
    EXPECT_GE(Psnr(out, from_), 40);
    ASSERT_TRUE(transition.Process(out, from_, to_, 1));
    EXPECT_GE(Psnr(out, to_), 40);
    ASSERT_TRUE(transition.Process(out, from_, to_, 0.4));
    EXPECT_LT(Psnr(out, from_), 30) << "the middle is neither picture";
    EXPECT_LT(Psnr(out, to_), 30);
  }
}

TEST_F(GLTurnTest, FlipIsEdgeOnHalfwayAndBlindsStripsAreCos45WideAtAQuarter) {
  LVideoTransition flip(31, "");
  LImageBuffer out = Frame();
  ASSERT_TRUE(flip.Process(out, from_, to_, 0.5));
  // The widest span from first to last covered column over every seventh row; gaps inside a span
  // count as width.
  int widest = 0;
  for (int y = 0; y < kHeight; y += 7) {
    const std::vector<int> covered = CoveredColumns(out, y);
    if (!covered.empty()) widest = std::max(widest, covered.back() - covered.front() + 1);
  }
  EXPECT_LE(widest, 2) << "transparent black but for a column at most 2 pixels wide";

  const int n = 5;
  LVideoTransition blinds(43, "0 5");
  ASSERT_TRUE(blinds.Process(out, from_, to_, 0.25));
  const std::vector<int> covered = CoveredColumns(out, kHeight / 2);
  // A strip turned 45 degrees covers cos 45 of its slot. With a slot of 256 pixels that is 181, so
  // half is about 90.5 and the first strip, centred on 128, reaches from about 37.5 to 218.5.
  const double slot = double(kWidth) / n, half = slot * std::cos(M_PI / 4) / 2;
  for (int i = 0; i < n; ++i) {
    const double centre = slot * (i + 0.5);
    int count = 0;
    for (int x : covered) count += x >= centre - slot / 2 && x < centre + slot / 2;
    EXPECT_NEAR(count, 2 * half, 2) << "strip " << i;
    // binary_search needs the columns in ascending order. The centre must be covered and the
    // columns 2 pixels past each edge bare, which catches a strip of the right width in the wrong
    // place.
    EXPECT_TRUE(std::binary_search(covered.begin(), covered.end(), int(centre))) << "strip " << i << " centred";
    EXPECT_FALSE(std::binary_search(covered.begin(), covered.end(), int(centre - half - 2))) << "strip " << i;
    EXPECT_FALSE(std::binary_search(covered.begin(), covered.end(), int(centre + half + 2))) << "strip " << i;
  }
  LVideoTransition one(43, "0 0");
  ASSERT_TRUE(one.Process(out, from_, to_, 0.25));
  const std::vector<int> single = CoveredColumns(out, kHeight / 2);
  EXPECT_NEAR(double(single.size()), kWidth * std::cos(M_PI / 4), 3) << "a count of 0 draws one strip";
}

TEST_F(GLTurnTest, CubeSpinDirectionFiveSpinsAsOneAndRollTurnsAwayClockwise) {
  // Direction 5 reads as 1, so those two must match byte for byte. The third renderer, with
  // direction 2, shows that the direction changes the picture at all.
  LVideoTransition five(40, "3 5 1"), one(40, "3 1 1"), left(40, "3 2 1");
  LImageBuffer a = Frame(), b = Frame(), c = Frame();
  ASSERT_TRUE(five.Process(a, from_, to_, 0.3));
  ASSERT_TRUE(one.Process(b, from_, to_, 0.3));
  ASSERT_TRUE(left.Process(c, from_, to_, 0.3));
  EXPECT_EQ(effecttest::Bytes(a), effecttest::Bytes(b));
  EXPECT_NE(effecttest::Bytes(a), effecttest::Bytes(c));

  // Roll halfway: the from-picture has turned 45 degrees clockwise about the bottom right
  // corner, so the top left corner of the frame shows the to-picture.
  LVideoTransition roll(33, "");
  ASSERT_TRUE(roll.Process(a, from_, to_, 0.5));
  // Column 2 of row 2, at 4 bytes a pixel.
  const unsigned char* topLeft = a.GetPictureRow(2) + 8;
  const unsigned char* expected = to_.GetPictureRow(2) + 8;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(topLeft), 4), std::string(reinterpret_cast<const char*>(expected), 4));
}

TEST_F(GLTurnTest, KeptTexturesFollowASizeChangeAndAMissingPictureIsTransparent) {
  LImageBuffer smallFrom = Lavfi("testsrc2", 640, 360), smallTo = Lavfi("smptebars", 640, 360);
  for (int type : {31, 40}) {
    SCOPED_TRACE("type " + std::to_string(type));
    // One renderer draws large, small and large again, so textures of the size before must not
    // show in the next picture.
    LVideoTransition transition(type, "");
    LImageBuffer big = Frame(), small = Frame(640, 360);
    ASSERT_TRUE(transition.Process(big, from_, to_, 0));
    EXPECT_GE(Psnr(big, from_), 40);
    ASSERT_TRUE(transition.Process(small, smallFrom, smallTo, 1));
    EXPECT_GE(Psnr(small, smallTo), 40);
    ASSERT_TRUE(transition.Process(big, from_, to_, 1));
    EXPECT_GE(Psnr(big, to_), 40);
    ASSERT_TRUE(transition.Process(big, from_, LImageBuffer(), 1));
    // Behind the empty front face the cube's side (clip A) shows in the outer eighth.
    for (int x : CoveredColumns(big, kHeight / 2)) {
      // For Flip the whole row must be bare, so one covered column fails the test.
      ASSERT_EQ(type, 40) << "column " << x;
      ASSERT_TRUE(x < kWidth / 8 + 2 || x > kWidth - kWidth / 8 - 2) << "column " << x;
    }
  }
  LVideoTransition roll(33, "");
  LImageBuffer out = Frame();
  ASSERT_TRUE(roll.Process(out, from_, LImageBuffer(), 1));
  EXPECT_TRUE(AllTransparent(out));
}

TEST_F(GLTurnTest, TwoRenderersOnTwoThreadsDrawFiftyFramesEachThroughTheLock) {
  LImageBuffer expectedCube = Frame(320, 180), expectedFlip = Frame(320, 180);
  LImageBuffer smallFrom = Lavfi("testsrc2", 320, 180), smallTo = Lavfi("smptebars", 320, 180);
  {
    // The reference frames are drawn on this thread, and both renderers are gone before the two
    // threads start.
    LVideoTransition cube(40, "4 1 1"), flip(31, "");
    ASSERT_TRUE(cube.Process(expectedCube, smallFrom, smallTo, 0.3));
    ASSERT_TRUE(flip.Process(expectedFlip, smallFrom, smallTo, 0.3));
  }
  // Each thread counts in its own element and the counts are read after both joins, so they need
  // no lock.
  int wrong[2] = {0, 0};
  // The renderer is made, used and destroyed on the thread that runs this. The lambda holds
  // references to locals, so both threads must be joined before the test returns.
  const auto run = [&](int index, int type, const char* settings, const LImageBuffer* expected) {
    LVideoTransition transition(type, settings);
    LImageBuffer out = Frame(320, 180);
    for (int i = 0; i < 50; ++i) {
      if (!transition.Process(out, smallFrom, smallTo, 0.3) ||
          effecttest::Bytes(out) != effecttest::Bytes(*expected))
        ++wrong[index];
    }
  };
  std::thread first(run, 0, 40, "4 1 1", &expectedCube), second(run, 1, 31, "", &expectedFlip);
  first.join();
  second.join();
  EXPECT_EQ(wrong[0], 0);
  EXPECT_EQ(wrong[1], 0);
}

}  // namespace
