#include "llib/graphics/bgra_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Bytes where 0 and 255, the values at the ends of every formula, come often.
std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t n) {
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) {
    const unsigned r = random();
    b = r % 8 == 0 ? 0 : r % 8 == 1 ? 255 : uint8_t(r >> 8);
  }
  return bytes;
}

constexpr size_t kLengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 63, 65, 257};

class BgraRows : public testing::TestWithParam<int> {
protected:
  void SetUp() override {
    fast_ = LBgraRowKernelsFor(GetParam());
    if (!fast_) GTEST_SKIP() << "this processor has no AVX2";
  }
  const LBgraRowKernels& fast() const { return *fast_; }
  const LBgraRowKernels& scalar() const { return *LBgraRowKernelsFor(kLBgraRowsScalar); }

  std::mt19937 random_{2024};

private:
  const LBgraRowKernels* fast_ = nullptr;
};

// Rows at every byte offset, so that no vector load may assume alignment, and bytes
// around the row that must stay untouched.
TEST_P(BgraRows, BlendGivesTheScalarBytes) {
  for (size_t n : kLengths) {
    for (size_t offset = 0; offset < 4; ++offset) {
      std::vector<uint8_t> source = RandomBytes(random_, 4 * n + 8);
      std::vector<uint8_t> a = RandomBytes(random_, 4 * n + 8), b = a;
      fast().blend(a.data() + offset, source.data() + 3 - offset, n);
      scalar().blend(b.data() + offset, source.data() + 3 - offset, n);
      ASSERT_EQ(a, b) << n << " pixels at offset " << offset;
    }
  }
}

// Masks whole runs of 0 and 255 and mixed bytes, both ways of taking the alpha through
// them; the source stays as it was. The reference's own rule checked on a few pixels.
TEST_P(BgraRows, MaskedBlendGivesTheScalarBytes) {
  for (size_t n : kLengths) {
    for (const bool scaled : {false, true}) {
      std::vector<uint8_t> source = RandomBytes(random_, 4 * n + 8), mask = RandomBytes(random_, n + 8);
      for (size_t i = 0; i < n; ++i)
        if (i / 8 % 3 == 0) mask[i] = 0;
        else if (i / 8 % 3 == 1) mask[i] = 255;
      const std::vector<uint8_t> kept = source;
      std::vector<uint8_t> a = RandomBytes(random_, 4 * n + 8), b = a;
      fast().blendMasked(a.data() + 1, source.data() + 2, mask.data() + 3, n, scaled);
      scalar().blendMasked(b.data() + 1, source.data() + 2, mask.data() + 3, n, scaled);
      ASSERT_EQ(a, b) << n << " pixels" << (scaled ? " scaled" : "");
      ASSERT_EQ(source, kept);
    }
  }
  const uint8_t source[8] = {200, 100, 50, 200, 10, 20, 30, 255}, mask[2] = {128, 0};
  for (const bool scaled : {false, true}) {
    uint8_t d[8] = {0, 255, 90, 40, 1, 2, 3, 4};
    fast().blendMasked(d, source, mask, 2, scaled);
    // Alpha 200 through 128: int(128 / 255 x 200) = 100; masked out, the pixel stays.
    const int a = scaled ? 100 : 200;
    EXPECT_EQ(d[0], 200 * a / 255);
    EXPECT_EQ(d[1], (255 * (255 - a) + 100 * a) / 255);
    EXPECT_EQ(d[3], std::min(255, 40 + a));
    EXPECT_EQ(std::vector<uint8_t>(d + 4, d + 8), (std::vector<uint8_t>{1, 2, 3, 4}));
  }
}

TEST_P(BgraRows, MixRowsGivesTheScalarBytes) {
  for (size_t n : kLengths) {
    for (int weight : {0, 1, 127, 128, 254, 255, int(random_() % 256)}) {
      std::vector<uint8_t> x = RandomBytes(random_, n + 3), y = RandomBytes(random_, n + 3);
      std::vector<uint8_t> a(n + 3, 0xEE), b(n + 3, 0xEE);
      fast().mixRows(a.data() + 1, x.data() + 2, y.data(), weight, n);
      scalar().mixRows(b.data() + 1, x.data() + 2, y.data(), weight, n);
      ASSERT_EQ(a, b) << n << " bytes, weight " << weight;
      // In place, as the reducing scaler mixes into one of its two rows.
      std::vector<uint8_t> c = y, d = y;
      fast().mixRows(c.data(), x.data(), c.data(), weight, n);
      scalar().mixRows(d.data(), x.data(), d.data(), weight, n);
      ASSERT_EQ(c, d) << n << " bytes in place, weight " << weight;
    }
  }
}

// Taps anywhere in the source, and runs two pixels apart with one weight, which the
// vector loops take another way.
TEST_P(BgraRows, ScaleRowsGiveTheScalarBytes) {
  constexpr int kSourcePixels = 600;
  auto pixels = [&] {
    std::vector<uint8_t> bytes = RandomBytes(random_, 4 * kSourcePixels);
    std::vector<uint32_t> row(kSourcePixels);
    std::memcpy(row.data(), bytes.data(), bytes.size());
    return row;
  };
  for (bool halving : {false, true}) {
    for (size_t n : kLengths) {
      const std::vector<uint32_t> first = pixels(), second = pixels();
      std::vector<int32_t> index(n);
      std::vector<uint16_t> weight(n);
      const uint16_t runWeight = uint16_t(random_() % 257);
      for (size_t x = 0; x < n; ++x) {
        const unsigned r = random_() % 6;
        // A run is broken now and then, as at the ends of a row.
        const bool inRun = halving && r != 0;
        index[x] = inRun ? int32_t(2 * x + 1) : int32_t(random_() % (kSourcePixels - 1));
        weight[x] = inRun ? runWeight : uint16_t(r == 0 ? 0 : r == 1 ? 256 : random_() % 257);
      }
      const int rowWeight = int(random_() % 256);
      std::vector<uint32_t> a(n + 2, 0xEEEEEEEE), b = a;
      fast().scaleRow(a.data() + 1, first.data(), index.data(), weight.data(), n);
      scalar().scaleRow(b.data() + 1, first.data(), index.data(), weight.data(), n);
      ASSERT_EQ(a, b) << n << " pixels";
      fast().scaleMixRows(a.data() + 1, first.data(), second.data(), rowWeight, index.data(),
                          weight.data(), n);
      scalar().scaleMixRows(b.data() + 1, first.data(), second.data(), rowWeight, index.data(),
                            weight.data(), n);
      ASSERT_EQ(a, b) << n << " pixels of two rows, weight " << rowWeight;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, BgraRows, testing::Values(kLBgraRowsSSE2, kLBgraRowsAVX2),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == kLBgraRowsSSE2 ? "SSE2" : "AVX2";
                         });

}  // namespace
