#include "llib/gen/csv_iterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Items(const char* text) {
  std::vector<std::string> items;
  for (LCommaSeparatedListIteratorTemplate<char> it(text); it.IsValid(); it.Next()) items.push_back(it.GetString());
  return items;
}

TEST(CsvIterator, ItemsQuotesAndBlanks) {
  using V = std::vector<std::string>;
  // A quoted item with a comma and doubled quotes; text after its closing
  // quote is dropped; the empty text after the last comma is no item.
  EXPECT_EQ(Items("\"a,\"\"b\"\"\" , c ,"), (V{"a,\"b\"", "c"}));
  EXPECT_EQ(Items("  one, two ,three\t"), (V{"one", "two", "three"}));
  EXPECT_EQ(Items("a,,b"), (V{"a", "", "b"}));
  EXPECT_EQ(Items("\"x\"junk,y"), (V{"x", "y"}));
  EXPECT_EQ(Items("\"unterminated, still"), (V{"unterminated, still"}));
  EXPECT_EQ(Items("\"\""), (V{""}));
  EXPECT_EQ(Items(""), V{});
  EXPECT_EQ(Items(" \r\n"), V{});
  EXPECT_EQ(Items(nullptr), V{});
}

TEST(CsvIterator, EndEmptiesTheItem) {
  LStringLongTemplate<char> line("1,2");
  LCommaSeparatedListIteratorTemplate<char> it(line);
  EXPECT_STREQ(it.GetString(), "1");
  it.Next();
  EXPECT_STREQ(it.GetString(), "2");
  EXPECT_FALSE(it.IsEnd());
  it.Next();
  EXPECT_TRUE(it.IsEnd());
  EXPECT_STREQ(it.GetString(), "");
  it.Next();
  EXPECT_TRUE(it.IsEnd());
}

}  // namespace
