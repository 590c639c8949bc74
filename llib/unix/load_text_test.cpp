#include "llib/unix/load_text.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/unix/open_file.h"
#include "testsupport/test_support.h"

namespace {

TEST(LoadText, ReadsTheWholeFileOrSaysItCouldNotOpenIt) {
  qmtest::TempDir dir;
  std::string path = dir.file("list.txt");
  ASSERT_TRUE(qmtest::WriteFile(path, "line one\r\nline two\n"));
  LStringLongTemplate<char> text("old");
  EXPECT_TRUE(LLoadText(path.c_str(), text));
  EXPECT_STREQ(text.GetString(), "line one\r\nline two\n");
  EXPECT_EQ(text.GetLength(), 19u);
  ASSERT_TRUE(qmtest::WriteFile(path, ""));
  EXPECT_TRUE(LLoadText(path.c_str(), text));
  EXPECT_STREQ(text.GetString(), "");
  EXPECT_FALSE(LLoadText(dir.file("missing").c_str(), text));
}

TEST(LoadText, AFileHeldByAWriterCannotBeLoaded) {
  qmtest::TempDir dir;
  std::string path = dir.file("busy.txt");
  LWriteFile writer(path.c_str());
  ASSERT_TRUE(writer.IsOpen());
  LStringLongTemplate<char> text;
  EXPECT_FALSE(LLoadText(path.c_str(), text));
}

}  // namespace
