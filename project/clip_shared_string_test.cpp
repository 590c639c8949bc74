#include "project/clip_shared_string.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// A copy shares the text until either side is set; setting one never reaches the other.
TEST(ClipSharedString, CopiesStayApartWhicheverSideIsSet) {
  QMClipSharedString original("beach.mp4");
  QMClipSharedString copy = original;
  EXPECT_EQ(copy.GetString(), original.GetString()) << "shared, not copied";
  original.Set("harbour.mp4");
  EXPECT_STREQ(copy.GetString(), "beach.mp4");
  copy.Set("dunes.mp4");
  EXPECT_STREQ(original.GetString(), "harbour.mp4");
  QMClipSharedString again = copy;
  again = original;
  EXPECT_STREQ(again.GetString(), "harbour.mp4");
  EXPECT_STREQ(copy.GetString(), "dunes.mp4");
}

TEST(ClipSharedString, NoTextReadsAsEmptyAndItsOwnTextMayBeSetAgain) {
  for (const char* text : {static_cast<const char*>(nullptr), ""}) {
    QMClipSharedString none(text);
    EXPECT_STREQ(none.GetString(), "");
  }
  QMClipSharedString name("a name long enough to live on the heap of any string");
  const std::string before = name.GetString();
  name.Set(name.GetString());
  EXPECT_EQ(name.GetString(), before);
  name.Set(name.GetString() + 2);
  EXPECT_EQ(name.GetString(), before.substr(2));
  name.Set(nullptr);
  EXPECT_STREQ(name.GetString(), "");
}

// Copies on other threads read and drop their text while the first is set again and
// copied: the count is shared, the texts are not written.
TEST(ClipSharedString, CopiesOnOtherThreadsKeepTheirText) {
  QMClipSharedString live("take 0");
  std::vector<std::thread> readers;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    QMClipSharedString mine = live;
    readers.emplace_back([mine, &wrong, t] {
      for (int i = 0; i < 2000; ++i) {
        QMClipSharedString copy = mine;
        wrong[size_t(t)] += std::string(copy.GetString()) != "take 0";
      }
    });
  }
  for (int i = 1; i < 2000; ++i) {
    QMClipSharedString previous = live;
    live.Set(("take " + std::to_string(i)).c_str());
  }
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
  EXPECT_STREQ(live.GetString(), "take 1999");
}

}  // namespace
