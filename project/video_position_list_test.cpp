/*
 * Pins down when the list grows, and that sorting, removal and copying keep the right positions.
 */
#include "project/video_position_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Items(const LVideoPositionList& list) {
  std::vector<int> out;
  for (size_t i = 0; i < list.GetCount(); ++i) out.push_back(list[i]);
  return out;
}

TEST(VideoPositionList, GrowsBy33AndKeepsItsItems) {
  LVideoPositionList list(0);
  list.Add(5);
  EXPECT_EQ(list.GetCapacity(), 33u);
  // The first Add made 33 places and used one, so these 32 fill the list without growing it.
  for (int i = 0; i < 32; ++i) list.Add(i);
  EXPECT_EQ(list.GetCapacity(), 33u);
  // The 34th position finds the list full: 33 + 33 makes 66.
  list.Add(99);
  EXPECT_EQ(list.GetCapacity(), 66u);
  EXPECT_EQ(list.GetCount(), 34u);
  EXPECT_EQ(list[0], 5);
  EXPECT_EQ(list[33], 99);
}

TEST(VideoPositionList, SortedPositionsLoseTheirRepeats) {
  LVideoPositionList list(4);
  for (int p : {40, 0, 80, 40, 0, 40}) list.Add(p);
  // Removal compares neighbours only, so equal positions must be brought together first.
  list.SortAscending();
  EXPECT_EQ(Items(list), (std::vector<int>{0, 0, 40, 40, 40, 80}));
  list.RemoveDuplicates();
  EXPECT_EQ(Items(list), (std::vector<int>{0, 40, 80}));
  LVideoPositionList copy;
  copy = list;
  EXPECT_EQ(Items(copy), Items(list));
  // Three positions were left, so the copy has three places.
  EXPECT_EQ(copy.GetCapacity(), 3u);
  LVideoPositionList one(1);
  one.Add(7);
  one.RemoveDuplicates();
  EXPECT_EQ(Items(one), (std::vector<int>{7}));
}

}  // namespace
