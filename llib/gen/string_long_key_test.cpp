/*
 * Checks the text key in two ways: through an ordered map, where keys are added, walked, looked up
 * and detached, and directly, where a key must outlive changes to its source.
 */
#include "llib/gen/string_long_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gen/rb_tree.h"

namespace {

TEST(StringLongKeyTest, OrdersByteWiseAndFindsPlainTexts) {
  LRBTree<LStringLongKey, LStringLongTemplate<char>> fields;
  // "a" comes twice, and the walk below must show both: an equal key is kept, not merged.
  for (const char* name : {"width", "Height", "a", "", "\xc3\xa9t\xc3\xa9", "b", "a"})
    fields.Add(name, new LStringLongTemplate<char>(name));
  std::vector<std::string> order;
  for (const auto& node : fields) order.emplace_back(node.key.GetString());
  // Byte order: "" first, upper case before lower case, UTF-8 after ASCII.
  EXPECT_EQ(order, (std::vector<std::string>{"", "Height", "a", "a", "b", "width", "\xc3\xa9t\xc3\xa9"}));

  EXPECT_STREQ(fields.Find("width")->GetString(), "width");
  EXPECT_EQ(fields.Find("Width"), nullptr);
  char buffer[260] = "b";
  EXPECT_NE(fields.Find(buffer), nullptr);
  EXPECT_NE(fields.Find(LStringLongTemplate<char>("Height")), nullptr);
  EXPECT_NE(fields.Find(LStringLongKey("")), nullptr);

  // A key without text sorts and finds as "".
  LStringLongKey noText{LStringLongTemplate<char>()};
  EXPECT_EQ(noText.CompareOrdered(""), 0);
  EXPECT_LT(noText.CompareOrdered("a"), 0);
  // Detach hands the value back, so the test frees it.
  LStringLongTemplate<char>* removed = fields.Detach(noText);
  ASSERT_NE(removed, nullptr);
  EXPECT_STREQ(removed->GetString(), "");
  delete removed;
}

TEST(StringLongKeyTest, KeyOwnsItsCopy) {
  char text[] = "clip";
  LStringLongKey key(text);
  text[0] = 'X';
  EXPECT_STREQ(key.GetString(), "clip");
  LStringLongKey copy(key);
  // Different addresses show that a copied key has a buffer of its own; equality then rests on the
  // four bytes and the length.
  EXPECT_NE(copy.GetString(), key.GetString());
  EXPECT_EQ(copy.CompareOrdered(key), 0);
}

}  // namespace
