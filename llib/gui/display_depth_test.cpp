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
