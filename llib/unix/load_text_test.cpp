/*
 * Writes small files into a temporary folder and loads them back, raw or decoded by their
 * byte-order mark. Things that are no regular file, or that a writer holds, must make the load
 * fail without hanging.
 */
#include "llib/unix/load_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "llib/unix/open_file.h"
#include "testsupport/test_support.h"

namespace {

TEST(LoadText, ReadsTheWholeFileOrSaysItCouldNotOpenIt) {
  qmtest::TempDir dir;
  std::string path = dir.file("list.txt");
  ASSERT_TRUE(qmtest::WriteFile(path, "line one\r\nline two\n"));
  // Starts with content, so the load is seen to replace it, not to append.
  LStringLongTemplate<char> text("old");
  EXPECT_TRUE(LLoadText(path.c_str(), text));
  EXPECT_STREQ(text.GetString(), "line one\r\nline two\n");
  // 8 + 2 + 8 + 1: the carriage return is kept, and both line ends count.
  EXPECT_EQ(text.GetLength(), 19u);
  ASSERT_TRUE(qmtest::WriteFile(path, ""));
  EXPECT_TRUE(LLoadText(path.c_str(), text));
  EXPECT_STREQ(text.GetString(), "");
  EXPECT_FALSE(LLoadText(dir.file("missing").c_str(), text));
}

TEST(LoadText, APipeOrAFolderCannotBeOpenedAndNothingWaitsForThem) {
  qmtest::TempDir dir;
  const std::string fifo = dir.file("pipe.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string empty = dir.file("empty.txt");
  ASSERT_TRUE(qmtest::WriteFile(empty, ""));
  const struct {
    std::string path;
    bool opens;
  } cases[] = {{fifo, false}, {dir.path(), false}, {"/dev/null", false}, {empty, true}};
  for (const auto& c : cases) {
    for (bool decoding : {false, true}) {
      LStringLongTemplate<char> text("old");
      // Starts true, so a false can only come from the load itself.
      bool loaded = true;
      EXPECT_TRUE(qmtest::ReturnsWithoutAWriter(fifo, [&] {
        loaded =
            decoding ? LLoadTextAutoChar(c.path.c_str(), text) : LLoadText(c.path.c_str(), text);
      })) << c.path;
      EXPECT_EQ(loaded, c.opens) << c.path;
      if (c.opens) EXPECT_STREQ(text.GetString(), "") << c.path;
    }
  }
}

TEST(LoadText, AFileHeldByAWriterCannotBeLoaded) {
  qmtest::TempDir dir;
  std::string path = dir.file("busy.txt");
  // Stays open during the load, which therefore waits out its time and gives up.
  LWriteFile writer(path.c_str());
  ASSERT_TRUE(writer.IsOpen());
  LStringLongTemplate<char> text;
  EXPECT_FALSE(LLoadText(path.c_str(), text));
}

// Fixtures made by iconv, as another program would write them.
std::string Iconv(const std::string& text, const char* encoding) {
  // For UTF-16LE and UTF-16BE iconv writes no byte-order mark, so the cases put one in front
  // themselves.
  auto r = qmtest::RunTool({"iconv", "-f", "UTF-8", "-t", encoding}, text);
  return r.exitCode == 0 ? r.out : "";
}

TEST(LoadText, DecodesByTheByteOrderMark) {
  qmtest::TempDir dir;
  std::string path = dir.file("subtitles.srt");
  // Its characters take one to four bytes in UTF-8, and the last symbol of the first line needs a
  // surrogate pair in UTF-16.
  const std::string text = "Grüße, 世界 🎬\r\nzwei";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-16LE", std::string("\xff\xfe") + Iconv(text, "UTF-16LE")},
      {"UTF-16BE", std::string("\xfe\xff") + Iconv(text, "UTF-16BE")},
      {"UTF-8 mark", "\xef\xbb\xbf" + text},
      {"no mark", text},
  };
  for (const auto& c : cases) {
    // Catches a failed iconv: the text has 26 bytes, so a case must have more than 13, and a mark
    // alone has 2.
    ASSERT_GT(c.bytes.size(), text.size() / 2) << c.what;
    ASSERT_TRUE(qmtest::WriteFile(path, c.bytes));
    LStringLongTemplate<char> loaded;
    EXPECT_TRUE(LLoadTextAutoChar(path.c_str(), loaded)) << c.what;
    EXPECT_EQ(std::string(loaded.GetString()), text) << c.what;
  }
  // The length is given because the bytes contain zeros; without it the string would end after the
  // h, at 3 bytes.
  ASSERT_TRUE(qmtest::WriteFile(path, std::string("\xff\xfeh\0i\0", 6)));
  LStringLongTemplate<char> loaded;
  EXPECT_TRUE(LLoadTextAutoChar(path.c_str(), loaded));
  EXPECT_STREQ(loaded.GetString(), "hi");
  // A file of nothing but the mark is a valid, empty text.
  ASSERT_TRUE(qmtest::WriteFile(path, "\xef\xbb\xbf"));
  EXPECT_TRUE(LLoadTextAutoChar(path.c_str(), loaded));
  EXPECT_STREQ(loaded.GetString(), "");
  EXPECT_FALSE(LLoadTextAutoChar(dir.file("missing").c_str(), loaded));
}

}  // namespace
