/*
 * Builds small GIFs from byte strings and compares the count with the number of images put in, for
 * whole files, files cut at several places and data that is no GIF. Each helper returns one block,
 * so a case is a concatenation in file order. The last test does the same with files written by
 * ImageMagick.
 */
#include "llib/graphics/gif_image_count.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

// A GIF89a of 1 x 1 pixels with a two-colour global table, built block by block.
std::string Header() { return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + std::string(6, '\0'); }
// The explicit lengths matter: without them the string would end at its first zero byte.
std::string ControlExtension() { return std::string("\x21\xF9\x04\x01\x0A\x00\x00\x00", 8); }
// Ten bytes of descriptor whose last byte 0 means no local table, one byte ahead of the data, a
// sub-block of length 2, and the empty block: 10 + 1 + 3 + 1 = 15.
std::string Image() { return std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15); }
const std::string kTrailer = ";";

// The sub-block case cuts the image at 13 bytes, which keeps the length byte 2 but only one of the
// two bytes it announces.
TEST(GifImageCount, CountsImagesByWalkingTheBlocks) {
  qmtest::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    int images;
  } cases[] = {
      {"still", Header() + Image() + kTrailer, 1},
      // A transparent still carries a control extension too.
      {"transparent", Header() + ControlExtension() + Image() + kTrailer, 1},
      {"animated, a comment first", Header() + std::string("\x21\xFE\x01x\x00", 5) + ControlExtension() + Image() + ControlExtension() +
                      Image() + ControlExtension() + Image() + kTrailer,
       3},
      {"no trailer", Header() + Image() + Image(), -1},
      {"cut in a sub-block", Header() + Image().substr(0, 13), -1},
      {"sub-block longer than the file", Header() + std::string("\x21\xFE\xFF", 3) + "abc", -1},
      {"colour table past the end", std::string("GIF89a\x01\x00\x01\x00\x87\x00\x00", 13), -1},
      {"not a gif", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(20, '\0'), -1},
      {"unknown block", Header() + "!" + std::string("\x01\x00", 2) + "\x55" + kTrailer, -1},
      {"empty", "", -1},
  };
  for (const Case& c : cases) {
    std::string path = dir.file(std::string(c.name) + ".gif");
    ASSERT_TRUE(qmtest::WriteFile(path, c.bytes));
    EXPECT_EQ(LCountGifImages(path.c_str()), c.images) << c.name;
  }
  EXPECT_EQ(LCountGifImages(dir.file("missing.gif").c_str()), -1);
}

TEST(GifImageCount, StopsAtTheLimitSoADamagedTailStillCounts) {
  qmtest::TempDir dir;
  std::string path = dir.file("cut.gif");
  // The third image ends inside its descriptor. With limit 2 the walk returns before reaching it;
  // without a limit it meets the short read.
  ASSERT_TRUE(qmtest::WriteFile(path, Header() + Image() + Image() + Image().substr(0, 5)));
  EXPECT_EQ(LCountGifImages(path.c_str(), 2), 2);
  EXPECT_EQ(LCountGifImages(path.c_str()), -1);
}

TEST(GifImageCount, GifsMadeByImageMagick) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  qmtest::TempDir dir;
  std::string animated = dir.file("three.gif");
  ASSERT_EQ(qmtest::RunTool({"convert", "-delay", "10", "-size", "17x9", "xc:red", "xc:green", "xc:blue", animated})
                .exitCode,
            0);
  std::string clear = dir.file("clear.gif");
  ASSERT_EQ(qmtest::RunTool({"convert", "-size", "17x9", "xc:none", clear}).exitCode, 0);
  EXPECT_EQ(LCountGifImages(animated.c_str()), 3);
  EXPECT_EQ(LCountGifImages(clear.c_str()), 1);
}

}  // namespace
