#include "llib/gen/owning_ptr.h"

#include <gtest/gtest.h>

#include <utility>

#include "llib/gen/container_test_support.h"

using containertest::Counted;

namespace {

class OwningPtrTest : public containertest::LiveCountTest<Counted> {};

TEST_F(OwningPtrTest, EmptyPointersDeleteNothing) {
  { LPtr<Counted> empty; }
  LPtr<Counted> p;
  p.reset();
  p.Assign(nullptr);
  p = nullptr;
  EXPECT_FALSE(p);
  EXPECT_EQ(p.Detach(), nullptr);
}

TEST_F(OwningPtrTest, EveryWayOfLettingGoDeletesOnce) {
  {
    LPtr<Counted> p(new Counted(1));
    EXPECT_EQ(Counted::live, liveBefore + 1);
  }
  EXPECT_EQ(Counted::live, liveBefore);

  LPtr<Counted> p(new Counted(1));
  p.Assign(new Counted(2));
  EXPECT_EQ(p->value, 2);
  EXPECT_EQ(Counted::live, liveBefore + 1);
  p.reset(new Counted(3));
  EXPECT_EQ((*p).value, 3);
  (p = new Counted(4)) = new Counted(5);
  EXPECT_EQ(p.Get()->value, 5);
  EXPECT_EQ(Counted::live, liveBefore + 1);
  p.Assign(nullptr);
  EXPECT_EQ(p.Get(), nullptr);
  EXPECT_EQ(Counted::live, liveBefore);
}

TEST_F(OwningPtrTest, DetachAndMoveHandOwnershipOn) {
  LPtr<Counted> p(new Counted(1));
  Counted* raw = p.Detach();
  EXPECT_FALSE(p);
  EXPECT_EQ(Counted::live, liveBefore + 1);
  delete raw;

  LPtr<Counted> a(new Counted(2));
  LPtr<Counted> b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(b->value, 2);
  LPtr<Counted> c(new Counted(3));
  c = std::move(b);
  EXPECT_EQ(c->value, 2);
  EXPECT_EQ(Counted::live, liveBefore + 1);
}

TEST_F(OwningPtrTest, ReassigningTheOwnedObjectKeepsIt) {
  LPtr<Counted> p(new Counted(1));
  p.Assign(p.Get());
  p = p.Get();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->value, 1);
}

}  // namespace
