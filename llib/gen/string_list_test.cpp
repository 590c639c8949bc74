/*
 * Tests the list's growth, its cut of plain texts and its null end. Item pointers are kept across
 * growth, since only the table of pointers moves and the texts stay where they are.
 */
#include "llib/gen/string_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(StringList, StartsWithRoomFor255AndANullEnd) {
  LStringListTemplate<char> list;
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetCapacity(), 255u);
  EXPECT_EQ(list.GetTable()[0], nullptr);
}

TEST(StringList, GrowsEightfoldKeepingItemsAndTheNullEnd) {
  LStringListTemplate<char> list;
  std::vector<char*> items;
  for (int i = 0; i < 255; ++i) items.push_back(list.Add(std::to_string(i).c_str()));
  EXPECT_EQ(list.GetCapacity(), 255u);
  // The table is full at 255, so this item makes it grow to 2048 slots.
  items.push_back(list.Add("the 256th"));
  EXPECT_EQ(list.GetCapacity(), 2047u);
  ASSERT_EQ(list.GetCount(), 256u);
  for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(list[i], items[i]);
  EXPECT_STREQ(list[17], "17");
  EXPECT_EQ(list.GetTable()[256], nullptr);
  EXPECT_EQ(list[256], nullptr);

  while (list.GetCount() < 2048) list.Add("x");
  // The next growth came with 2047 items held: 8 x 2048 = 16384 slots, one of them for the null.
  EXPECT_EQ(list.GetCapacity(), 16383u);
  EXPECT_EQ(list[0], items[0]);
}

TEST(StringList, PlainTextsAreCutLongStringsAreNot) {
  std::string text(300, 'a');
  // With a cut at 259 bytes, index 258 is the last one kept and 259 the first one dropped.
  text[258] = 'L';
  text[259] = 'X';
  LStringListTemplate<char> list;
  EXPECT_EQ(std::strlen(list.Add(text.c_str())), 259u);
  EXPECT_EQ(list[0][258], 'L');
  EXPECT_STREQ(list.Add(LStringLongTemplate<char>(text.c_str())), text.c_str());
  EXPECT_STREQ(list.Add(LStringLongTemplate<char>()), "");
  EXPECT_STREQ(list.Add(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(list.GetCount(), 4u);
}

TEST(StringList, AddBySizeGivesAnEmptyWritableItem) {
  LStringListTemplate<char> list;
  char* item = list.Add(size_t(64));
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item, "");
  std::strcpy(item, "filled by the caller");
  EXPECT_STREQ(list[0], "filled by the caller");
  // The cast picks the size overload; a bare 0 could equally be a null text pointer, and the call
  // would be ambiguous.
  EXPECT_STREQ(list.Add(size_t(0)), "");
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.GetTable()[2], nullptr);
}

TEST(StringList, ClearFreesItemsAndKeepsCapacity) {
  LStringListTemplate<char> list;
  for (int i = 0; i < 300; ++i) list.Add("item");
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
  // 300 items had pushed the capacity past 255, and Clear does not give it back.
  EXPECT_EQ(list.GetCapacity(), 2047u);
  EXPECT_EQ(list.GetTable()[0], nullptr);
  list.Add("again");
  EXPECT_STREQ(list[0], "again");
}

}  // namespace
