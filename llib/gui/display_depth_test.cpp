/*
 * Checks the screen depth, and the mapping between encodings and depths, on the offscreen display
 * and on fixed texts.
 */
#include "llib/gui/display_depth.h"

#include <gtest/gtest.h>

#include "platform/ui/test_gui_application.h"

namespace {

TEST(DisplayDepth, TheMainDisplaysBitsPerPixel) {
  platform::ui::test::EnsureGuiApplication();
  // The tests' offscreen display is 32 bits deep, as the desktops the program runs on are.
  EXPECT_EQ(LMacGetCurrentColorDepth(), 32);
}

}  // namespace

namespace {

TEST(DisplayDepth, BitsPerPixelOfAModeByItsPixelEncoding) {
  struct Case {
    const char* encoding;
    int bits;
  };
  // The whole text has to match: the 24 colour letters without their eight leading dashes give 0,
  // while lower case makes no difference.
  const Case cases[] = {
      {"--------RRRRRRRRGGGGGGGGBBBBBBBB", 32},
      {"--------rrrrrrrrggggggggbbbbbbbb", 32},
      {"-RRRRRGGGGGBBBBB", 16},
      {"pppppppp", 8},
      {"RRRRRRRRGGGGGGGGBBBBBBBB", 0},
      {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LMacGetDisplayBitsPerPixelForMode({c.encoding}), c.bits) << c.encoding;
}

TEST(DisplayDepth, TheMainDisplaysModeGivesItsDepth) {
  platform::ui::test::EnsureGuiApplication();
  // A round trip: depth 32 gives the encoding text, which gives 32 again.
  EXPECT_EQ(LMacGetDisplayBitsPerPixelForMode(LGetCurrentDisplayMode()), 32);
}

}  // namespace
