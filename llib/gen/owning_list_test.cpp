#include "llib/gen/owning_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "llib/gen/container_test_support.h"

using containertest::Counted;
using containertest::Fill;
using containertest::Ids;
using containertest::Item;
using containertest::Values;

namespace {

class OwningListTest : public containertest::LiveCountTest<Counted> {};

LListIterator<Item> At(LList<Item>& list, int index) {
  LListIterator<Item> it(list);
  for (int i = 0; i < index; ++i) it.Next();
  return it;
}

TEST_F(OwningListTest, ClearAndDestructionDeleteEveryItem) {
  LList<Item> empty;
  empty.Clear();
  EXPECT_TRUE(empty.IsEmpty());
  {
    LList<Item> list;
    Fill(list, {1, 2, 3});
    EXPECT_EQ(Counted::live, liveBefore + 3);
    list.Clear();
    EXPECT_EQ(Counted::live, liveBefore);
    EXPECT_EQ(list.GetFirst(), nullptr);
    Fill(list, {4, 5});
  }
  EXPECT_EQ(Counted::live, liveBefore);
}

// An item's destructor must never find itself still linked in the list.
struct Watcher : LListable {
  static inline LList<Watcher>* list = nullptr;
  static inline int seenSelf = 0;
  ~Watcher() {
    for (const Watcher& w : *list) seenSelf += (&w == this);
  }
};

TEST_F(OwningListTest, ClearUnlinksBeforeDeleting) {
  LList<Watcher> list;
  Watcher::list = &list;
  for (int i = 0; i < 4; ++i) list.AddBottom(new Watcher);
  list.Clear();
  EXPECT_EQ(Watcher::seenSelf, 0);
}

struct InsertCase {
  const char* name;
  std::vector<int> start;
  char op;    // 'T' AddTop, 'B' AddBottom, 'A' AddAfter, 'b' AddBefore
  int at;     // iterator index; -1 past the end, -2 on an item of another list
  std::vector<int> expected;
};

TEST_F(OwningListTest, InsertionTable) {
  const InsertCase cases[] = {
      {"top of empty", {}, 'T', 0, {9}},
      {"top", {1, 2}, 'T', 0, {9, 1, 2}},
      {"bottom of empty", {}, 'B', 0, {9}},
      {"bottom", {1, 2}, 'B', 0, {1, 2, 9}},
      {"after first", {1, 2, 3}, 'A', 0, {1, 9, 2, 3}},
      {"after last", {1, 2, 3}, 'A', 2, {1, 2, 3, 9}},
      {"after past the end goes first", {1, 2, 3}, 'A', -1, {9, 1, 2, 3}},
      {"after on empty", {}, 'A', -1, {9}},
      {"before first", {1, 2, 3}, 'b', 0, {9, 1, 2, 3}},
      {"before middle", {1, 2, 3}, 'b', 1, {1, 9, 2, 3}},
      {"before last", {1, 2, 3}, 'b', 2, {1, 2, 9, 3}},
      {"before past the end goes first, not last", {1, 2, 3}, 'b', -1, {9, 1, 2, 3}},
      {"before an item of another list goes last", {1, 2, 3}, 'b', -2, {1, 2, 3, 9}},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    LList<Item> list, other;
    Fill(list, c.start);
    Fill(other, {7, 8});
    LListIterator<Item> it = c.at == -2 ? At(other, 1) : c.at == -1 ? LListIterator<Item>() : At(list, c.at);
    Item* before = it.Get();
    Item* item = new Item(9);
    switch (c.op) {
      case 'T': list.AddTop(item); break;
      case 'B': list.AddBottom(item); break;
      case 'A': list.AddAfter(item, it); break;
      case 'b': list.AddBefore(item, it); break;
    }
    EXPECT_EQ(Values(list), c.expected);
    EXPECT_EQ(it.Get(), before) << "the iterator must not move";
    EXPECT_EQ(Values(other), (std::vector<int>{7, 8}));
    EXPECT_EQ(list.GetCount(), c.expected.size());
  }
}

TEST_F(OwningListTest, AddOrderedIsStableAscending) {
  LList<Item> list;
  list.AddOrdered(new Item(5));
  EXPECT_EQ(Values(list), (std::vector<int>{5}));
  for (int v : {3, 5, 8, 1, 5, 3, 9, 0}) list.AddOrdered(new Item(v));
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 3, 3, 5, 5, 5, 8, 9}));
  // The three 5s in the order they were added.
  std::vector<int> ids = Ids(list);
  EXPECT_LT(ids[4], ids[5]);
  EXPECT_LT(ids[5], ids[6]);
  EXPECT_LT(ids[2], ids[3]);
}

TEST_F(OwningListTest, DetachHandsTheItemBack) {
  LList<Item> list, other;
  Fill(list, {1, 2, 3});
  Fill(other, {7});

  LListIterator<Item> end;
  EXPECT_EQ(list.Detach(end), nullptr);

  // Middle item: the iterator moves on first; the item keeps its own link.
  LListIterator<Item> it = At(list, 1);
  Item* three = At(list, 2).Get();
  Item* two = list.Detach(it);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->value, 2);
  EXPECT_EQ(two->next, three);
  EXPECT_EQ(it.Get(), three);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(Counted::live, liveBefore + 4) << "detach must not delete";
  delete two;

  // First item.
  it = At(list, 0);
  Item* one = list.Detach(it);
  EXPECT_EQ(one->value, 1);
  EXPECT_EQ(Values(list), (std::vector<int>{3}));
  delete one;

  // An item of another list: null, and the iterator still moved on.
  LListIterator<Item> foreign(other);
  EXPECT_EQ(list.Detach(foreign), nullptr);
  EXPECT_FALSE(foreign.IsValid());
  EXPECT_EQ(Values(other), (std::vector<int>{7}));
}

TEST_F(OwningListTest, DeleteLeavesIteratorOnSuccessor) {
  LList<Item> list;
  Fill(list, {1, 2, 3});
  LListIterator<Item> it = At(list, 1);
  list.Delete(it);
  EXPECT_EQ(it->value, 3);
  list.Delete(it);
  EXPECT_FALSE(it.IsValid());
  EXPECT_EQ(Values(list), (std::vector<int>{1}));
  list.Delete(it);  // past the end: nothing
  EXPECT_EQ(Values(list), (std::vector<int>{1}));

  // Deleting every item while walking.
  Fill(list, {2, 3, 4});
  for (LListIterator<Item> walk(list); walk.IsValid();) {
    if (walk->value % 2 == 0) {
      list.Delete(walk);
    } else {
      walk.Next();
    }
  }
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
}

TEST_F(OwningListTest, AssignMovesTheChain) {
  LList<Item> list, other;
  Fill(list, {1, 2});
  Fill(other, {7, 8, 9});
  list.Assign(other);
  EXPECT_EQ(Values(list), (std::vector<int>{7, 8, 9}));
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_EQ(Counted::live, liveBefore + 3) << "the former items are deleted";
  list.Assign(list);
  EXPECT_EQ(Values(list), (std::vector<int>{7, 8, 9}));

  LList<Item> moved(std::move(list));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(Values(moved), (std::vector<int>{7, 8, 9}));
}

TEST_F(OwningListTest, SortByOperatorLess) {
  LList<Item> list;
  EXPECT_FALSE(list.Sort());
  Fill(list, {4});
  EXPECT_FALSE(list.Sort());
  EXPECT_EQ(Values(list), (std::vector<int>{4}));
  list.Clear();
  Fill(list, {1, 2});
  EXPECT_TRUE(list.Sort()) << "true for two or more items, sorted or not";
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));

  std::mt19937 random(7);
  for (int n : {3, 17, 1000}) {
    list.Clear();
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(static_cast<int>(random() % 50));
    Fill(list, values);
    EXPECT_TRUE(list.Sort());
    std::sort(values.begin(), values.end());
    EXPECT_EQ(Values(list), values);
    EXPECT_EQ(list.GetCount(), static_cast<size_t>(n));
  }
}

TEST_F(OwningListTest, SortWithLessKeepsEqualItemsInOrder) {
  auto less = [](const Item& a, const Item& b) { return a.value < b.value; };
  LList<Item> list;
  EXPECT_FALSE(list.Sort(less));
  Fill(list, {1, 2, 2, 5});
  EXPECT_FALSE(list.Sort(less)) << "already in order";
  list.Clear();
  Fill(list, {2, 1});
  EXPECT_TRUE(list.Sort(less));
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));

  std::mt19937 random(11);
  list.Clear();
  std::vector<std::pair<int, int>> expected;
  for (int i = 0; i < 300; ++i) {
    Item* item = new Item(static_cast<int>(random() % 10));
    expected.emplace_back(item->value, item->id);
    list.AddBottom(item);
  }
  EXPECT_TRUE(list.Sort(less));
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<int, int>> got;
  for (const Item& item : list) got.emplace_back(item.value, item.id);
  EXPECT_EQ(got, expected);
}

TEST_F(OwningListTest, CachedListAppendsInOrderAndCounts) {
  LListCached<Item> cached;
  EXPECT_EQ(cached.GetCount(), 0u);
  EXPECT_EQ(cached.GetLast(), nullptr);
  Item* first = new Item(0);
  cached.AddBottom(first);
  EXPECT_EQ(cached.GetCount(), 1u);
  EXPECT_EQ(cached.GetLast(), first);
  EXPECT_EQ(cached.GetFirst(), first);
  for (int i = 1; i < 100; ++i) cached.AddBottom(new Item(i));
  EXPECT_EQ(cached.GetCount(), 100u);
  EXPECT_EQ(cached.GetLast()->value, 99);
  std::vector<int> expected;
  for (int i = 0; i < 100; ++i) expected.push_back(i);
  EXPECT_EQ(Values(cached.GetList()), expected);

  // Cleared as a whole, it starts again from nothing.
  cached.Clear();
  EXPECT_EQ(cached.GetCount(), 0u);
  EXPECT_EQ(cached.GetLast(), nullptr);
  cached.AddBottom(new Item(5));
  cached.AddBottom(new Item(6));
  EXPECT_EQ(Values(cached.GetList()), (std::vector<int>{5, 6}));
}

TEST_F(OwningListTest, CopyAndAppendCopyMakeNewItems) {
  LList<Item> source, destination;
  Fill(source, {1, 2, 3});
  Fill(destination, {8, 9});

  LListAppendCopy(destination, source);
  EXPECT_EQ(Values(destination), (std::vector<int>{8, 9, 1, 2, 3}));
  LListCopy(destination, source);
  EXPECT_EQ(Values(destination), (std::vector<int>{1, 2, 3}));
  EXPECT_NE(destination.GetFirst(), source.GetFirst());
  std::vector<int> a = Ids(destination), b = Ids(source);
  for (int id : a) EXPECT_EQ(std::count(b.begin(), b.end(), id), 0) << "copies, not the same items";
  EXPECT_EQ(Counted::live, liveBefore + 6);

  LList<Item> empty;
  LListCopy(destination, empty);
  EXPECT_TRUE(destination.IsEmpty());
  EXPECT_EQ(Counted::live, liveBefore + 3);

  // A list appended to itself doubles instead of growing forever.
  LListAppendCopy(source, source);
  EXPECT_EQ(Values(source), (std::vector<int>{1, 2, 3, 1, 2, 3}));
  LListCopy(source, source);
  EXPECT_EQ(source.GetCount(), 6u);
}

// Random edits of every kind, each followed by an append: the list must know its last
// item whatever came before, and keep the order a plain array model keeps.
TEST_F(OwningListTest, AddBottomAppendsAtTheEndAfterEveryKindOfEdit) {
  std::mt19937 random(9);
  LList<Item> list;
  std::vector<int> model;
  int next = 0;
  for (int step = 0; step < 3000; ++step) {
    const int kind = int(random() % 9);
    const int at = model.empty() ? 0 : int(random() % model.size());
    switch (kind) {
      case 0:
        list.AddTop(new Item(next));
        model.insert(model.begin(), next++);
        break;
      case 1: {
        LListIterator<Item> it = At(list, at);
        list.AddAfter(new Item(next), it);
        model.insert(model.empty() ? model.begin() : model.begin() + at + 1, next++);
        break;
      }
      case 2: {
        LListIterator<Item> it = At(list, at);
        list.AddBefore(new Item(next), it);
        model.insert(model.begin() + at, next++);
        break;
      }
      case 3: {
        if (model.empty()) break;
        // The last item most of the time, where the list must step its end back.
        const int index = random() % 2 ? int(model.size()) - 1 : at;
        LListIterator<Item> it = At(list, index);
        list.Delete(it);
        model.erase(model.begin() + index);
        break;
      }
      case 4: {
        list.Sort();
        std::sort(model.begin(), model.end());
        break;
      }
      case 5: {
        LList<Item> other;
        other.Assign(list);
        list.Assign(other);
        break;
      }
      case 6: {
        if (random() % 8 == 0 && model.size() < 200) {
          LListAppendCopy(list, list);
          model.insert(model.end(), model.begin(), model.end());
        }
        break;
      }
      case 7: {
        if (random() % 16 == 0) {
          list.Clear();
          model.clear();
        }
        break;
      }
      case 8:
        // Larger than every item, so it goes last, where the list's end must follow.
        list.AddOrdered(new Item(next));
        model.push_back(next++);
        break;
    }
    list.AddBottom(new Item(next));
    model.push_back(next++);
    ASSERT_EQ(Values(list), model) << "after an edit of kind " << kind;
  }
}

TEST_F(OwningListTest, ConstIterationAndAlgorithms) {
  LList<Item> list;
  Fill(list, {3, 1, 2});
  const LList<Item>& view = list;
  int sum = 0;
  for (LListConstIterator<Item> it(view); it.IsValid(); it.Next()) sum += it->value;
  EXPECT_EQ(sum, 6);
  auto found = std::find_if(view.begin(), view.end(), [](const Item& i) { return i.value == 1; });
  ASSERT_NE(found, view.end());
  EXPECT_EQ(found->value, 1);
}

}  // namespace
