#include "project/clip_shared_string.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kShort = "beach.mp4";
const std::string kLong = "/media/holiday/a path longer than any name kept in the clip.mp4";

template <class Text>
class ClipSharedString : public testing::Test {};
using Kinds = testing::Types<QMClipSharedString, QMClipNameString>;
TYPED_TEST_SUITE(ClipSharedString, Kinds);

// A copy keeps its text whichever side is set afterwards, short texts and long ones.
TYPED_TEST(ClipSharedString, CopiesStayApartWhicheverSideIsSet) {
  for (const std::string& first : {kShort, kLong}) {
    for (const std::string& second : {kShort + "2", kLong + "2"}) {
      TypeParam original(first.c_str());
      TypeParam copy = original;
      original.Set(second.c_str());
      EXPECT_EQ(copy.GetString(), first);
      copy.Set("dunes.mp4");
      EXPECT_EQ(original.GetString(), second);
      TypeParam again = copy;
      again = original;
      EXPECT_EQ(again.GetString(), second);
      EXPECT_STREQ(copy.GetString(), "dunes.mp4");
    }
  }
}

// Its own text set again, whole or from within, across the length kept in the clip.
TYPED_TEST(ClipSharedString, NoTextReadsAsEmptyAndItsOwnTextMayBeSetAgain) {
  for (const char* text : {static_cast<const char*>(nullptr), ""}) {
    TypeParam none(text);
    EXPECT_STREQ(none.GetString(), "");
  }
  for (const std::string& text : {kShort, kLong}) {
    for (size_t from : {size_t(0), size_t(2), text.size() / 2, text.size() - 3}) {
      TypeParam name(text.c_str());
      name.Set(name.GetString());
      EXPECT_EQ(name.GetString(), text);
      name.Set(name.GetString() + from);
      EXPECT_EQ(name.GetString(), text.substr(from));
      name.Set(nullptr);
      EXPECT_STREQ(name.GetString(), "");
    }
  }
}

TEST(ClipSharedStringCopies, ShareOneLongText) {
  QMClipSharedString path(kLong.c_str());
  QMClipSharedString copy = path;
  EXPECT_EQ(copy.GetString(), path.GetString()) << "shared, not copied";
}

// Copies on other threads read and drop their text while the first is set again and
// copied: the count is shared, the texts are not written.
TYPED_TEST(ClipSharedString, CopiesOnOtherThreadsKeepTheirText) {
  const std::string start = kLong + " 0";
  TypeParam live(start.c_str());
  std::vector<std::thread> readers;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    TypeParam mine = live;
    readers.emplace_back([mine, &wrong, &start, t] {
      for (int i = 0; i < 2000; ++i) {
        TypeParam copy = mine;
        wrong[size_t(t)] += copy.GetString() != start;
      }
    });
  }
  for (int i = 1; i < 2000; ++i) {
    TypeParam previous = live;
    live.Set(((i % 2 ? "take " : kLong) + std::to_string(i)).c_str());
  }
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
  EXPECT_STREQ(live.GetString(), "take 1999");
}

}  // namespace
