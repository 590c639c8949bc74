#include "llib/gen/rand_fast.h"

#include <gtest/gtest.h>

TEST(RandFast, FollowsTheXorshiftRecurrence) {
  // Marsaglia's published seeds and the first outputs of xor128.
  LRandFast r(123456789u, 362436069u, 521288629u, 88675123u);
  EXPECT_EQ(r.Next(), 3701687786u);
  EXPECT_EQ(r.Next(), 458299110u);
  EXPECT_EQ(r.Next(), 2500872618u);
}

TEST(RandFast, DefaultSeedsIgnoreTheProcessWideGenerator) {
  // Reseeding rand alike before each must not make two generators alike.
  srand(7);
  LRandFast a;
  srand(7);
  LRandFast b;
  bool differ = false;
  for (int i = 0; i < 4; ++i) differ |= a.Next() != b.Next();
  EXPECT_TRUE(differ);
}
