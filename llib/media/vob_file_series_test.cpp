/*
 * Checks the series from its names up to the files on disk. The name cases ask for a single part
 * name without writing; the others write into a temporary folder with a limit of 1000 bytes, so
 * that a few kilobytes already cross part borders.
 */
#include "llib/media/vob_file_series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/unix/file.h"
#include "testsupport/test_support.h"

namespace {

std::string Name(const char* mask, int titleSet, bool menu, int part) {
  LVOBFileSeries series("/tmp", mask, titleSet, menu);
  std::string name;
  return series.GetPartName(part, name) ? name : "(refused)";
}

TEST(VOBFileSeries, NamesItsPartsFromTheMask) {
  EXPECT_EQ(Name("VTS_%02d_%d.VOB", 1, false, 1), "VTS_01_1.VOB");
  EXPECT_EQ(Name("VTS_%02d_%d.VOB", 12, false, 2), "VTS_12_2.VOB");
  EXPECT_EQ(Name("VTS_%02d_0.VOB", 3, true, 1), "VTS_03_0.VOB");
  // A menu name ignores the part number, so part 2 is named like part 1.
  EXPECT_EQ(Name("VTS_%02d_0.VOB", 3, true, 2), "VTS_03_0.VOB");
  EXPECT_EQ(Name("title.vob", 1, false, 1), "title.vob");
  // "%%" becomes one percent sign and "%3u" pads 5 to three places.
  EXPECT_EQ(Name("100%%_%d_%3u", 4, false, 5), "100%_4_  5");
  // A stored mask may neither read what is not passed nor name a file elsewhere.
  for (const char* bad :
       {"VTS_%s.VOB", "%d_%d_%d", "%n", "VTS_%02d_%", "../VTS_%02d_%d.VOB", "a/b", "", "%123d"})
    EXPECT_EQ(Name(bad, 1, false, 1), "(refused)") << bad;
  // Menus pass the title-set number alone, so the second conversion finds no number left.
  EXPECT_EQ(Name("VTS_%02d_%d.VOB", 1, true, 1), "(refused)");
}

TEST(VOBFileSeries, SplitsAtTheFileSizeAndPutsThePartsInPlaceOnlyOnCommit) {
  qmtest::TempDir dir;
  std::string data = qmtest::RandomBytes(2500, 3);
  {
    LVOBFileSeries series(dir.path().c_str(), "VTS_%02d_%d.VOB", 1, false, 1000);
    ASSERT_TRUE(series.Write(reinterpret_cast<const uint8_t*>(data.data()), 700));
    // Starts at 700 in part 1: 300 bytes fill it, 1000 go to part 2 and 500 to part 3.
    ASSERT_TRUE(series.Write(reinterpret_cast<const uint8_t*>(data.data()) + 700, 1800));
    ASSERT_EQ(series.GetPaths().size(), 3u);
    EXPECT_FALSE(LFile::TestFileExists(dir.file("VTS_01_1.VOB").c_str()));
    int part;
    int64_t offset;
    // 2047 / 1000 is 2, counted from 1 that is part 3, with 47 bytes left over.
    series.Locate(2047, part, offset);
    EXPECT_EQ(part, 3);
    EXPECT_EQ(offset, 47);
    ASSERT_TRUE(series.Commit());
  }
  EXPECT_EQ(qmtest::ReadFile(dir.file("VTS_01_1.VOB")), data.substr(0, 1000));
  EXPECT_EQ(qmtest::ReadFile(dir.file("VTS_01_2.VOB")), data.substr(1000, 1000));
  EXPECT_EQ(qmtest::ReadFile(dir.file("VTS_01_3.VOB")), data.substr(2000));

  // Left without Commit, nothing changes.
  {
    LVOBFileSeries series(dir.path().c_str(), "VTS_%02d_%d.VOB", 1, false, 1000);
    ASSERT_TRUE(series.Write(reinterpret_cast<const uint8_t*>(data.data()), 10));
  }
  // The destructor abandoned the 10 bytes written above, so the part committed earlier still has
  // its content.
  EXPECT_EQ(qmtest::ReadFile(dir.file("VTS_01_1.VOB")), data.substr(0, 1000));
}

TEST(VOBFileSeries, APartWouldNeverReplaceAnEarlierOne) {
  qmtest::TempDir dir;
  std::string data(1500, 'x');
  for (bool menu : {false, true}) {
    LVOBFileSeries series(dir.path().c_str(), menu ? "VTS_%02d_0.VOB" : "title.vob", 1, menu, 1000);
    // 1500 bytes need a second part, which neither mask can name differently from the first, so
    // the write fails after 1000.
    EXPECT_FALSE(series.Write(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    EXPECT_TRUE(series.HasFailed());
    EXPECT_FALSE(series.Commit());
    int part;
    int64_t offset;
    series.Locate(1200, part, offset);
    EXPECT_EQ(part, 0);
  }
  EXPECT_FALSE(LFile::TestFileExists(dir.file("title.vob").c_str()));
}

}  // namespace
