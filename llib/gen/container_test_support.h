// Test objects that count how many of them are alive, so container tests can
// prove that nothing leaks and that a detached object is handed back whole.
// A second delete of the same object is caught by the sanitizer build.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "llib/gen/owning_list.h"

namespace containertest {

// An object with a value and an identity; copies get a fresh identity.
struct Counted {
  explicit Counted(int v = 0) : value(v), id(nextId++) { ++live; }
  Counted(const Counted& other) : value(other.value), id(nextId++) { ++live; }
  Counted& operator=(const Counted& other) {
    value = other.value;
    return *this;
  }
  virtual ~Counted() { --live; }

  bool operator<(const Counted& other) const { return value < other.value; }

  int value;
  int id;

  static inline int live = 0;
  static inline int nextId = 0;
};

// A list item of the same kind; the virtual destructor puts the vtable
// before the link, as in the system's polymorphic items.
struct Item : Counted, LListable {
  explicit Item(int v = 0) : Counted(v) {}
};

// Checks that a test ends with as many live objects as it began with.
template <class Counter>
class LiveCountTest : public ::testing::Test {
protected:
  void SetUp() override { liveBefore = Counter::live; }
  void TearDown() override { EXPECT_EQ(Counter::live, liveBefore) << "objects leaked or deleted twice"; }
  int liveBefore = 0;
};

inline std::vector<int> Values(const LList<Item>& list) {
  std::vector<int> out;
  for (const Item& item : list) out.push_back(item.value);
  return out;
}

inline std::vector<int> Ids(const LList<Item>& list) {
  std::vector<int> out;
  for (const Item& item : list) out.push_back(item.id);
  return out;
}

inline void Fill(LList<Item>& list, const std::vector<int>& values) {
  for (int v : values) list.AddBottom(new Item(v));
}

}  // namespace containertest
