/*
 * Runs a table of sizes through the whole-pixel fit, then checks the unrounded fit on one thin
 * shape and one empty box.
 */
#include "llib/graphics/inscribe_rect.h"

#include <gtest/gtest.h>

namespace {

TEST(InscribeRect, LargestFitOfTheSameAspect) {
  struct Case {
    int w, h, bw, bh, ow, oh;
  } cases[] = {{1920, 1080, 640, 480, 640, 360},
               {1080, 1920, 640, 480, 270, 480},
               {1, 1000, 100, 100, 1, 100},
               {1000, 1, 100, 100, 100, 1},
               {0, 10, 10, 10, 0, 0},
               {10, 10, 0, 5, 0, 0},
               {4, 3, 4, 3, 4, 3}};
  for (const Case& c : cases) {
    // Starting at -1 shows that the zero cases write both outputs.
    int ow = -1, oh = -1;
    LInscribeRect(c.w, c.h, c.bw, c.bh, ow, oh);
    EXPECT_EQ(ow, c.ow) << c.w << "x" << c.h << " in " << c.bw << "x" << c.bh;
    EXPECT_EQ(oh, c.oh) << c.w << "x" << c.h << " in " << c.bw << "x" << c.bh;
  }
  double ow, oh;
  // The table raises this same width to 1; unrounded it stays 0.1.
  LInscribeRectF(1, 1000, 100, 100, ow, oh);
  EXPECT_DOUBLE_EQ(ow, 0.1);
  EXPECT_DOUBLE_EQ(oh, 100);
  LInscribeRectF(1920, 1080, 0, 480, ow, oh);
  EXPECT_EQ(ow, 0);
  EXPECT_EQ(oh, 0);
}

}  // namespace
