/*
 * Checks who deletes what by counting live objects: reference nodes leave their objects alone,
 * while pointer nodes take theirs along unless it was detached.
 */
#include "llib/gen/ref_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/gen/container_test_support.h"

using containertest::Counted;
using containertest::Fill;
using containertest::Item;

namespace {

class RefListTest : public containertest::LiveCountTest<Counted> {};

TEST_F(RefListTest, ClearingReferencesLeavesTheObjects) {
  LList<Item> owner;
  Fill(owner, {1, 2, 3});
  {
    LRefList<Item> odd, all;
    for (Item& item : owner) {
      all.AddBottom(&item);
      if (item.value % 2) odd.AddTop(&item);
    }
    std::vector<int> seen;
    for (const auto& ref : odd) seen.push_back(ref->value);
    // AddTop puts each odd item in front of the earlier one, hence 3 before 1.
    EXPECT_EQ(seen, (std::vector<int>{3, 1}));
    EXPECT_EQ(all.GetCount(), 3u);
    LListIterator<LListableRef<Item>> it(all);
    all.Delete(it);
    // Deleting through the iterator moves it on to the next node, so it can still be used.
    EXPECT_EQ(it->Get()->value, 2);
    odd.Clear();
  }
  EXPECT_EQ(Counted::live, liveBefore + 3);
  EXPECT_EQ(owner.GetCount(), 3u);
}

TEST_F(RefListTest, PointerNodesOwnTheirObject) {
  LList<LListablePtr<Counted>> list;
  list.AddBottom(new LListablePtr<Counted>(new Counted(1)));
  list.AddBottom(new LListablePtr<Counted>(new Counted(2)));
  // The emptied node stays in the list; Clear then deletes only the second object, and the test
  // must delete this one.
  Counted* kept = list.GetFirst()->Detach();
  list.Clear();
  EXPECT_EQ(Counted::live, liveBefore + 1);
  EXPECT_EQ(kept->value, 1);
  delete kept;
  EXPECT_EQ(Counted::live, liveBefore);
}

}  // namespace
