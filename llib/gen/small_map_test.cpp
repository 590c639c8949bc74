/*
 * Exercises LMap through its public calls: the order of keys, replacement in place, conversion of
 * probes and ownership of values. Ownership is judged by comparing Counted::live with the count
 * the fixture holds in liveBefore. The list tests also compare item addresses, which tells a
 * transfer from a copy.
 */
#include "llib/gen/small_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "llib/gen/container_test_support.h"

using containertest::Counted;
using containertest::Fill;
using containertest::Item;
using containertest::Values;

namespace {

class SmallMapTest : public containertest::LiveCountTest<Counted> {};

// Keys in iteration order, so newest first.
template <class K, class V>
std::vector<K> Keys(const LMap<K, V>& map) {
  std::vector<K> out;
  for (const auto& node : map) out.push_back(node.key);
  return out;
}

TEST_F(SmallMapTest, SetGetDeleteTable) {
  LMap<unsigned int, int> map;
  int fallback = -1;
  // Addresses are compared because GetValue returns a reference: an equal value alone would not
  // show that the caller's own object came back.
  EXPECT_EQ(&map.GetValue(1u, fallback), &fallback) << "the default itself when absent";
  const LMap<unsigned int, int>& view = map;
  EXPECT_EQ(&view.GetValue(1u, fallback), &fallback);

  map.SetValue(1u, 10);
  map.SetValue(2u, 20);
  map.SetValue(3u, 30);
  EXPECT_EQ(Keys(map), (std::vector<unsigned>{3, 2, 1})) << "new keys at the top";
  map.SetValue(2u, 22);
  EXPECT_EQ(Keys(map), (std::vector<unsigned>{3, 2, 1})) << "an existing key keeps its place";
  EXPECT_EQ(map.GetValue(2u, fallback), 22);
  EXPECT_EQ(map.GetCount(), 3u);

  map.GetValue(3u, fallback) = 33;
  // The literal -1 cannot bind to a non-const reference, but here the map is const anyway, so the
  // const overload serves.
  EXPECT_EQ(view.GetValue(3u, -1), 33) << "the stored value can be changed in place";

  // Deleting an absent key does nothing.
  map.Delete(9u);
  EXPECT_EQ(map.GetCount(), 3u);
  map.Delete(2u);
  EXPECT_FALSE(map.DoesExist(2u));
  EXPECT_EQ(Keys(map), (std::vector<unsigned>{3, 1}));
  map.Delete(3u);
  map.Delete(1u);
  EXPECT_TRUE(map.IsEmpty());
}

TEST_F(SmallMapTest, ProbesOfOtherTypesAreConvertedToTheKeyType) {
  LMap<int, bool> byInt;
  byInt.SetValue(-2, true);
  int16_t small = -2;
  EXPECT_TRUE(byInt.DoesExist(small));
  EXPECT_TRUE(byInt.GetValue(small, false));

  LMap<unsigned int, unsigned long> byUnsigned;
  byUnsigned.SetValue(0xFFFFFFFFu, 1ul);
  EXPECT_TRUE(byUnsigned.DoesExist(-1)) << "-1 converted to unsigned";

  LMap<double, bool> byDouble;
  byDouble.SetValue(0.5, true);
  EXPECT_TRUE(byDouble.DoesExist(0.5));
  EXPECT_FALSE(byDouble.DoesExist(0.5000001));
  // No search finds a NaN, so SetValue adds a node each time it is given one, and the key cannot
  // be deleted singly; Clear still removes it.
  byDouble.SetValue(std::nan(""), true);
  EXPECT_FALSE(byDouble.DoesExist(std::nan(""))) << "a NaN key never matches";
}

TEST_F(SmallMapTest, PointerValuesAreNotOwnedObjectValuesAre) {
  Counted kept(1);
  {
    LMap<int, Counted*> pointers;
    pointers.SetValue(1, &kept);
    // Clear deletes the nodes with the pointers in them, not what the pointers refer to.
    pointers.Clear();
    LMap<Counted*, int> backwards;
    backwards.SetValue(&kept, 5);
    EXPECT_EQ(backwards.GetValue(&kept, 0), 5);
  }
  EXPECT_EQ(Counted::live, liveBefore + 1);
  {
    LMap<int, Counted> objects;
    objects.SetValue(1, Counted(4));
    objects.SetValue(2, Counted(5));
    objects.Delete(1);
    // The two are kept and the object under key 2; the temporaries died with their statements.
    EXPECT_EQ(Counted::live, liveBefore + 2);
  }
  EXPECT_EQ(Counted::live, liveBefore + 1);
}

TEST_F(SmallMapTest, ListValuesAreMovedNotCopied) {
  {
    LMap<unsigned int, LMapListValue<Item>> map;
    LList<Item> list;
    Fill(list, {1, 2});
    const Item* first = list.GetFirst();
    // The list is passed as an lvalue, yet the node's LMapListValue takes its items over.
    map.SetValue(7u, list);
    EXPECT_TRUE(list.IsEmpty()) << "the caller's list ends empty";
    LMapListValue<Item> none;
    EXPECT_EQ(map.GetValue(7u, none).GetFirst(), first) << "the same items, not copies";

    Fill(list, {3});
    // Key 7 exists, so this goes through the assignment operator: items 1 and 2 are deleted and
    // item 3 moves in, leaving one live item.
    map.SetValue(7u, list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(Values(map.GetValue(7u, none)), (std::vector<int>{3}));
    EXPECT_EQ(Counted::live, liveBefore + 1) << "the replaced list's items are deleted";
  }
  EXPECT_EQ(Counted::live, liveBefore);
}

}  // namespace
