#include "llib/gen/arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "llib/gen/container_test_support.h"
#include "llib/gen/min_max.h"

using containertest::Counted;

namespace {

class ArraysTest : public containertest::LiveCountTest<Counted> {};

// An element whose non-throwing array allocation can be made to fail, so
// the "memory is short" paths run without starving the process.
struct Refusable {
  static inline bool refuse = false;
  static void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return refuse ? nullptr : ::operator new[](size, std::nothrow);
  }
  static void* operator new[](size_t size) { return ::operator new[](size); }
  static void operator delete[](void* p) noexcept { ::operator delete[](p); }
  int value = 7;
};

struct RefuseScope {
  RefuseScope() { Refusable::refuse = true; }
  ~RefuseScope() { Refusable::refuse = false; }
};

std::vector<int> Values(const LVector<Counted>& v) {
  std::vector<int> out;
  for (const Counted& c : v) out.push_back(c.value);
  return out;
}

TEST_F(ArraysTest, VectorResizeTable) {
  struct Case {
    const char* name;
    size_t to;
    bool copy;
    std::vector<int> expected;  // -1: a fresh, default-constructed element
  };
  const Case cases[] = {
      {"same size keeps storage", 3, true, {1, 2, 3}},
      {"smaller keeps the first", 2, true, {1, 2}},
      {"larger keeps all, defaults the rest", 5, true, {1, 2, 3, 0, 0}},
      {"to zero frees", 0, true, {}},
      {"no-copy, same size keeps content", 3, false, {1, 2, 3}},
      {"no-copy, other size drops content", 4, false, {0, 0, 0, 0}},
      {"no-copy to zero frees", 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LVector<Counted> v;
    v.SetSize(3);
    for (int i = 0; i < 3; ++i) v[i].value = i + 1;
    const Counted* before = v.GetData();
    if (c.copy) {
      v.SetSize(c.to);
    } else {
      v.SetSizeNoCopy(c.to);
    }
    EXPECT_EQ(v.GetSize(), c.to);
    EXPECT_EQ(Values(v), c.expected);
    EXPECT_EQ(Counted::live, liveBefore + static_cast<int>(c.to));
    if (c.to == 0) {
      EXPECT_EQ(v.GetData(), nullptr);
    }
    if (c.to == 3) {
      EXPECT_EQ(v.GetData(), before);
    }
  }
}

TEST_F(ArraysTest, LargeOperationsReportShortMemory) {
  LVector<Refusable> v;
  v.SetSizeLarge(4);
  ASSERT_NE(v.GetData(), nullptr);
  v[0].value = 42;
  v.SetSizeLarge(6);
  EXPECT_EQ(v[0].value, 42) << "kept across a successful resize";
  {
    RefuseScope refuse;
    v.SetSizeLarge(8);
  }
  EXPECT_EQ(v.GetSize(), 0u);
  EXPECT_EQ(v.GetData(), nullptr);
  v.SetSizeLargeNoCopy(3);
  EXPECT_EQ(v.GetSize(), 3u);
  {
    RefuseScope refuse;
    v.SetSizeLargeNoCopy(2);
  }
  EXPECT_EQ(v.GetSize(), 0u);
  EXPECT_EQ(v.GetData(), nullptr);

  LSizedArray<Refusable> sized(4, 2);
  {
    RefuseScope refuse;
    sized.SetArrayCapacityLarge(10);
  }
  EXPECT_EQ(sized.GetData(), nullptr);
  EXPECT_EQ(sized.GetSize(), 2u) << "the count is the owner's, left as it was";
  EXPECT_EQ(sized.GetCapacity(), 0u);

  LArray<Refusable> array(3);
  {
    RefuseScope refuse;
    array.SetArrayCapacityLarge(5);
  }
  EXPECT_EQ(array.GetData(), nullptr);
  array.SetArrayCapacityLarge(5);
  EXPECT_NE(array.GetData(), nullptr);
  Refusable* fresh = LMemoryLargeArrayNew<Refusable>(2);
  EXPECT_EQ(fresh[1].value, 7) << "elements are constructed";
  delete[] fresh;
}

TEST_F(ArraysTest, SizedArrayCountIsTheOwners) {
  LSizedArray<int> a(10, 4);
  EXPECT_EQ(a.GetSize(), 4u);
  a.SetArrayCapacity(20);
  EXPECT_EQ(a.GetSize(), 4u) << "new buffer, old count";
  EXPECT_EQ(a.GetCapacity(), 20u);
  const int source[] = {9, 8, 7};
  LArrayCopy(a, source, 3);
  EXPECT_EQ(a.GetSize(), 3u) << "copying sets the count, even to fewer than before";
  EXPECT_EQ(a[2], 7);
  a.reset();
  EXPECT_EQ(a.GetSize(), 0u);
  EXPECT_EQ(a.GetData(), nullptr);
  a.reset();

  LSizedArray<int> b(5);
  b.SetSize(2);
  b[0] = 1;
  b[1] = 2;
  a.SetArrayCapacity(2);
  LArrayCopy(a, LSizedArrayRef<const int>(b.GetData(), b.GetSize()));
  EXPECT_EQ(a.GetSize(), 2u);
  EXPECT_EQ(a[1], 2);
}

TEST_F(ArraysTest, ArrayAssignAndReset) {
  LArray<Counted> a(3), b(2);
  EXPECT_EQ(Counted::live, liveBefore + 5);
  Counted* held = b.GetData();
  a.Assign(b);
  EXPECT_EQ(a.GetData(), held);
  EXPECT_EQ(b.GetData(), nullptr);
  EXPECT_EQ(Counted::live, liveBefore + 2) << "a's old elements freed";
  b.reset();  // without storage: harmless
  a.SetArraySize(4);
  EXPECT_EQ(Counted::live, liveBefore + 4);
  a.reset();
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_EQ(Counted::live, liveBefore);
}

TEST_F(ArraysTest, CopiesOfPlainAndClassElements) {
  LVector<uint16_t> words;
  const uint16_t source[] = {1, 2, 3, 4};
  LArrayCopy(words, source, 4);
  EXPECT_EQ(words.GetSize(), 4u);
  EXPECT_EQ(std::vector<uint16_t>(words.begin(), words.end()), (std::vector<uint16_t>{1, 2, 3, 4}));
  LVector<uint16_t> again;
  LArrayCopy(again, LSizedArrayRef<const uint16_t>(words));
  EXPECT_EQ(again[3], 4);

  LVectorRef<std::string> texts(2);
  texts[0] = "a";
  texts[1] = "b";
  LArray<std::string> out(2);
  LArrayCopy(out, LArrayRef<const std::string>(texts.GetData()), 2);
  EXPECT_EQ(out[1], "b");

  // No elements to copy from or to is fine, null pointers included.
  LVector<int> none;
  LArrayCopy(none, LArrayRef<const int>(nullptr), 0);
  EXPECT_EQ(none.GetData(), nullptr);
}

TEST_F(ArraysTest, ComparisonFunctions) {
  struct Case {
    int a, b, ascending, listPtr;
  };
  const Case cases[] = {{1, 2, -1, -1}, {2, 1, 1, 1}, {3, 3, 0, -1}, {-5, 5, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(LArrayAscendingCompare(&c.a, &c.b), c.ascending) << c.a << " vs " << c.b;
    Counted x(c.a), y(c.b);
    Counted* px = &x;
    Counted* py = &y;
    EXPECT_EQ(LListArrayComparePtr<Counted>(&px, &py), c.listPtr) << c.a << " vs " << c.b;
  }
}

TEST_F(ArraysTest, SortAscendingAndWithComparisons) {
  std::mt19937 random(3);
  std::vector<unsigned> values(5000);
  for (unsigned& v : values) v = random() % 100;
  LArray<unsigned> array(values.size());
  std::copy(values.begin(), values.end(), array.GetData());
  LArraySort<unsigned>(array, values.size());
  std::sort(values.begin(), values.end());
  EXPECT_TRUE(std::equal(values.begin(), values.end(), array.GetData()));

  // Descending by a comparison of our own; only the first n are touched.
  int some[] = {5, 1, 4, 2, 3, 0};
  LArraySort(LArrayRef<int>(some), 5, [](const int* a, const int* b) { return *b - *a; });
  EXPECT_EQ(std::vector<int>(some, some + 6), (std::vector<int>{5, 4, 3, 2, 1, 0}));

  // A comparison that never answers 0, over many equal items, stays inside
  // the array (a quick sort's unguarded scans would not).
  std::vector<Counted> items(3000);
  std::vector<Counted*> pointers;
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].value = static_cast<int>(i % 3);
    pointers.push_back(&items[i]);
  }
  LArraySort<Counted*>(LArrayRef<Counted*>(pointers.data()), pointers.size(), LListArrayComparePtr<Counted>);
  EXPECT_TRUE(std::is_sorted(pointers.begin(), pointers.end(),
                             [](Counted* a, Counted* b) { return a->value < b->value; }));
}

TEST_F(ArraysTest, MinAndMaxAnswerTheSecondOnATie) {
  struct Tagged {
    int v;
    char tag;
    bool operator<(const Tagged& o) const { return v < o.v; }
    bool operator>(const Tagged& o) const { return v > o.v; }
  };
  EXPECT_EQ(max(Tagged{1, 'a'}, Tagged{1, 'b'}).tag, 'b');
  EXPECT_EQ(min(Tagged{1, 'a'}, Tagged{1, 'b'}).tag, 'b');
  EXPECT_EQ(max(Tagged{2, 'a'}, Tagged{1, 'b'}).tag, 'a');
  EXPECT_EQ(min(Tagged{2, 'a'}, Tagged{1, 'b'}).tag, 'b');
  EXPECT_EQ(max<int64_t>(-3, 7), 7);
  EXPECT_TRUE(std::signbit(max(0.0f, -0.0f)));
}

}  // namespace
