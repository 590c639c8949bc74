/*
 * Exercises shared ownership through a count kept inside the object, checking two numbers as
 * pointers are copied, moved and dropped: the object's own count, and the tally of live objects
 * kept by its constructors and destructor. The fixture compares that tally again after each test,
 * so a leak fails even a test that never reads it.
 */
#include "llib/gen/counted_ptr.h"

#include <gtest/gtest.h>

#include <utility>

#include "llib/gen/container_test_support.h"

namespace {

struct Shared : LCountable {
  static inline int live = 0;
  Shared() { ++live; }
  // Has to count up as well: the destructor counts down for copies too, so the tally would
  // otherwise end too low.
  Shared(const Shared& other) : LCountable(other) { ++live; }
  virtual ~Shared() { --live; }
};
struct Derived : Shared {};

class CountedPtrTest : public containertest::LiveCountTest<Shared> {};

TEST_F(CountedPtrTest, LastReferenceDeletes) {
  LCountedPtr<Shared> a(new Shared);
  EXPECT_EQ(a->GetRefCount(), 1);
  LCountedPtr<Shared> b(a);
  EXPECT_EQ(a->GetRefCount(), 2);
  EXPECT_EQ(a.Get(), b.Get());
  a.reset();
  EXPECT_FALSE(a);
  EXPECT_EQ(b->GetRefCount(), 1);
  EXPECT_EQ(Shared::live, liveBefore + 1);
  b.reset();
  EXPECT_EQ(Shared::live, liveBefore);
  b.reset();  // twice: nothing deleted twice
  a.reset();
}

TEST_F(CountedPtrTest, EmptyPointers) {
  LCountedPtr<Shared> empty;
  LCountedPtr<Shared> copy(empty);
  EXPECT_FALSE(copy);
  empty.reset();
  LCountedPtr<Shared> none(nullptr);
  EXPECT_FALSE(none);
}

TEST_F(CountedPtrTest, AssignmentMovesAndConversions) {
  LCountedPtr<Shared> a(new Shared);
  LCountedPtr<Shared> b(new Shared);
  EXPECT_EQ(Shared::live, liveBefore + 2);
  b = a;
  EXPECT_EQ(Shared::live, liveBefore + 1) << "b's old object had no other holder";
  EXPECT_EQ(a->GetRefCount(), 2);
  b = b;
  EXPECT_EQ(a->GetRefCount(), 2);
  LCountedPtr<Shared> c(std::move(b));
  EXPECT_FALSE(b);
  EXPECT_EQ(a->GetRefCount(), 2);
  // Both hold the same object at count 2; the move empties a, and c's former reference is dropped,
  // leaving 1.
  c = std::move(a);
  EXPECT_EQ(c->GetRefCount(), 1);

  // The last holder may be the one assigned from through itself.
  LCountedPtr<Shared> only(new Shared);
  LCountedPtr<Shared>& alias = only;
  only = alias;
  EXPECT_EQ(only->GetRefCount(), 1);

  LCountedPtr<Derived> derived(new Derived);
  LCountedPtr<Shared> base(derived);
  EXPECT_EQ(base->GetRefCount(), 2);
  derived.reset();
  EXPECT_EQ(base->GetRefCount(), 1);
}

TEST_F(CountedPtrTest, CopiedObjectStartsUnheld) {
  LCountedPtr<Shared> a(new Shared);
  // On the stack, so no LCountedPtr may take it: the last one would delete it.
  Shared copy(*a);
  EXPECT_EQ(copy.GetRefCount(), 0);
  // Wrapping an object that is already held adds a reference.
  LCountedPtr<Shared> again(a.Get());
  EXPECT_EQ(a->GetRefCount(), 2);
}

}  // namespace
