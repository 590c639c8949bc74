/*
 * Follows one holder through two lifetimes, counting constructions and destructions in static
 * members that outlive each instance.
 */
#include "llib/gen/singleton.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
  Counted() { ++made; }
  ~Counted() { ++gone; }
  int value = 0;
  static inline int made = 0;
  static inline int gone = 0;
};

TEST(Singleton, MadeOnFirstUseAndFreshAfterDestroy) {
  static QMSingleton<Counted> holder;
  EXPECT_FALSE(holder.IsCreated());
  EXPECT_EQ(Counted::made, 0);
  // This first access makes the instance; 5 is later lost with it, which shows that the second one
  // is new.
  holder->value = 5;
  EXPECT_EQ(holder->value, 5);
  EXPECT_EQ(Counted::made, 1);
  holder.Destroy();
  EXPECT_EQ(Counted::gone, 1);
  EXPECT_EQ(holder->value, 0) << "a fresh instance";
  EXPECT_EQ(Counted::made, 2);
  holder.Destroy();
  EXPECT_EQ(Counted::gone, 2);
}

}  // namespace
