#include "llib/gen/aspect_ratio.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AspectRatio, ComparedAfterReduction) {
  EXPECT_TRUE(LAspectRatio(16, 9) == LAspectRatio(32, 18));
  EXPECT_TRUE(LAspectRatio(0, 5) == LAspectRatio(0, 7));
  EXPECT_FALSE(LAspectRatio(4, 3) == LAspectRatio(16, 9));
  EXPECT_TRUE(LAspectRatio() == LAspectRatio(0, 0));
  EXPECT_EQ(LAspectRatio::GCD(12, 0), 12u);
  LAspectRatio r(1920, 1080);
  r.Simplify();
  EXPECT_EQ(r.num, 16);
  EXPECT_EQ(r.den, 9);
  char name[260];
  LAspectRatio(16, 9).GetName(name);
  EXPECT_EQ(std::string(name), "16:9");
  LAspectRatio(0, 5).GetName(name);
  EXPECT_EQ(std::string(name), "");
}

}  // namespace
