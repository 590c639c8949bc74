/*
 * Checks the order in which handles are kept, the look-up, and the removal of duplicates over a
 * table of lists before and after.
 */
#include "project/handle_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HandleList, AddsAtTheHeadWithoutDuplicateTestAndNeverFindsZero) {
  QMHandleList list;
  list.AddHandle(5);
  list.AddHandle(9);
  list.AddHandle(5);
  list.AddHandle(0);
  std::vector<uint32_t> order;
  for (const QMHandle& node : list) order.push_back(node.handle);
  EXPECT_EQ(order, (std::vector<uint32_t>{0, 5, 9, 5}));
  EXPECT_TRUE(list.DoesExist(9));
  // A 0 node is in the list, yet the look-up refuses 0 before it searches.
  EXPECT_FALSE(list.DoesExist(0));
  EXPECT_FALSE(list.DoesExist(4));
  list.Clear();
  EXPECT_FALSE(list.DoesExist(5));
}

TEST(HandleList, RemovingDuplicatesKeepsTheFirstOfEachInOrder) {
  struct Case {
    std::vector<uint32_t> before, after;
  };
  for (const Case& c : {Case{{5, 7, 5, 9, 7}, {5, 7, 9}}, Case{{}, {}}, Case{{3, 3, 3}, {3}},
                        Case{{0, 4, 0}, {0, 4}}, Case{{1, 2, 3}, {1, 2, 3}}}) {
    QMHandleList list;
    // Each handle goes to the head, so adding them backwards gives the list the order of c.before.
    for (auto it = c.before.rbegin(); it != c.before.rend(); ++it) list.AddHandle(*it);
    list.RemoveDuplicateHandles();
    std::vector<uint32_t> order;
    for (const QMHandle& node : list) order.push_back(node.handle);
    // Zero counts like any other value here: 0, 4, 0 becomes 0, 4.
    EXPECT_EQ(order, c.after);
  }
}

}  // namespace
