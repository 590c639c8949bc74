/*
 * Checks the stored sample types against exact bytes in both directions. In and Out carry one
 * value through ConvertSamplesIn and ConvertSamplesOut, so the expected bytes stand in file order
 * whatever the host's own order is. Engine samples have full scale 2^19 = 524288, from which most
 * of the limits below follow. Later tests cover saturation, round trips, whole buffers and the two
 * G.711 codings.
 */
#include "llib/media/sample_codecs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The bytes are copied into the stored type as they would lie in a file. 12345 is a start value
// that shows up in the result if the conversion writes nothing.
template <class T>
int In(std::vector<uint8_t> bytes) {
  T stored;
  EXPECT_EQ(bytes.size(), sizeof(T));
  std::memcpy(&stored, bytes.data(), sizeof(T));
  int out = 12345;
  ConvertSamplesIn(&out, &stored, 1);
  return out;
}

// The reverse of In: one engine sample converted, then handed back as the bytes that would go to a
// file.
template <class T>
std::vector<uint8_t> Out(int x) {
  T stored;
  ConvertSamplesOut(&stored, &x, 1);
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &stored, sizeof(T));
  return bytes;
}

// Taken apart with shifts, least significant byte first, so the host's byte order does not matter;
// swapping the outer and the inner pair gives big-endian.
std::vector<uint8_t> FloatBytes(float f, bool bigEndian) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  std::vector<uint8_t> b = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  if (bigEndian) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
  return b;
}

std::vector<uint8_t> DoubleBytes(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  std::vector<uint8_t> b(8);
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(u >> (8 * i));
  return b;
}

TEST(SampleCodecs, InputConversions) {
  EXPECT_EQ(In<LSFU8>({0x80}), 0);
  // (0 - 128) * 4096 = -524288, while 0xFF gives 127 * 4096 = 520192: the top code stays one step
  // short of full scale.
  EXPECT_EQ(In<LSFU8>({0x00}), -524288);
  EXPECT_EQ(In<LSFU8>({0xFF}), 520192);
  EXPECT_EQ(In<LSFS8>({0x80}), -524288);
  EXPECT_EQ(In<LSFS8>({0x7F}), 520192);
  EXPECT_EQ(In<LSF16>({0xFF, 0x7F}), 524272);
  EXPECT_EQ(In<LSF16>({0x00, 0x80}), -524288);
  EXPECT_EQ(In<LSF16>({0xFF, 0xFF}), -16);
  EXPECT_EQ(In<LSFBE16>({0x7F, 0xFF}), 524272);
  EXPECT_EQ(In<LSFBE16>({0x12, 0x34}), 0x1234 * 16);
  EXPECT_EQ(In<LSFLE24>({0x00, 0x00, 0x80}), -524288);
  // The shift rounds down, not toward zero: 0xFFFFFF becomes -256 in the 32-bit word, and -256 >>
  // 12 is -1.
  EXPECT_EQ(In<LSFLE24>({0xFF, 0xFF, 0xFF}), -1);
  EXPECT_EQ(In<LSFLE24>({0xF0, 0xFF, 0x7F}), 524287);
  EXPECT_EQ(In<LSFLE24>({0x10, 0x00, 0x00}), 1);
  EXPECT_EQ(In<LSFBE24>({0x80, 0x00, 0x00}), -524288);
  EXPECT_EQ(In<LSFBE24>({0x00, 0x00, 0x10}), 1);
  EXPECT_EQ(In<LSF32>({0x00, 0xF0, 0xFF, 0x7F}), 524287);
  // The largest code rounds up to one above the 20-bit range: (2147483647 + 2048) >> 12 = 524288.
  // The sum needs 64 bits.
  EXPECT_EQ(In<LSF32>({0xFF, 0xFF, 0xFF, 0x7F}), 524288);
  EXPECT_EQ(In<LSF32>({0x00, 0x00, 0x00, 0x80}), -524288);
  EXPECT_EQ(In<LSF32>({0x00, 0x08, 0x00, 0x00}), 1);  // 2048 rounds up
  // 2047 + 2048 = 4095, which the shift by 12 takes to 0.
  EXPECT_EQ(In<LSF32>({0xFF, 0x07, 0x00, 0x00}), 0);
  EXPECT_EQ(In<LSFBE32>({0x7F, 0xFF, 0xFF, 0xFF}), 524288);
  EXPECT_EQ(In<LSFF32>(FloatBytes(1.0f, false)), 524288);
  EXPECT_EQ(In<LSFF32>(FloatBytes(-0.5f, false)), -262144);
  EXPECT_EQ(In<LSFF32>(FloatBytes(2.0f, false)), 1048576);  // never clipped
  EXPECT_EQ(In<LSFF32>(FloatBytes(-1e-7f, false)), 0);      // truncated toward zero
  // This type and the double scale by 524272 = 32767 * 16 where LSFF32 above scales by 524288, so
  // 1.0 reads differently.
  EXPECT_EQ(In<LSFFRE32>(FloatBytes(1.0f, true)), 524272);
  EXPECT_EQ(In<LSFF64>(DoubleBytes(1.0)), 524272);
  EXPECT_EQ(In<LSFF64>(DoubleBytes(-0.25)), -131068);
}

// Casting a float outside the int range is undefined in C++, so the limits and the NaN must be
// caught before the cast.
TEST(SampleCodecs, FloatsBeyondTheIntegerRangeSaturate) {
  float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(In<LSFF32>(FloatBytes(1e30f, false)), INT32_MAX);
  EXPECT_EQ(In<LSFF32>(FloatBytes(-inf, false)), INT32_MIN);
  EXPECT_EQ(In<LSFF32>(FloatBytes(std::numeric_limits<float>::quiet_NaN(), false)), 0);
  EXPECT_EQ(In<LSFFRE32>(FloatBytes(inf, true)), INT32_MAX);
  EXPECT_EQ(In<LSFF64>(DoubleBytes(-1e300)), INT32_MIN);
  EXPECT_EQ(In<LSFF64>(DoubleBytes(std::numeric_limits<double>::quiet_NaN())), 0);
}

TEST(SampleCodecs, OutputConversions) {
  using B = std::vector<uint8_t>;
  EXPECT_EQ(Out<LSFU8>(0), B({0x80}));
  EXPECT_EQ(Out<LSFU8>(-524288), B({0x00}));
  // The highest value that reaches 0xFF without the clamp: (522239 + 2048) >> 12 = 127, and 127 +
  // 128 = 255.
  EXPECT_EQ(Out<LSFU8>(522239), B({0xFF}));
  EXPECT_EQ(Out<LSFU8>(2047), B({0x80}));
  EXPECT_EQ(Out<LSFU8>(2048), B({0x81}));
  EXPECT_EQ(Out<LSF16>(524272), B({0xFF, 0x7F}));
  EXPECT_EQ(Out<LSF16>(-524288), B({0x00, 0x80}));
  // Half a step of 16 decides: (7 + 8) >> 4 = 0, (8 + 8) >> 4 = 1, and (-9 + 8) >> 4 = -1.
  EXPECT_EQ(Out<LSF16>(7), B({0x00, 0x00}));
  EXPECT_EQ(Out<LSF16>(8), B({0x01, 0x00}));
  EXPECT_EQ(Out<LSF16>(-9), B({0xFF, 0xFF}));
  EXPECT_EQ(Out<LSFBE16>(0x1234 * 16), B({0x12, 0x34}));
  EXPECT_EQ(Out<LSFLE24>(1), B({0x10, 0x00, 0x00}));
  EXPECT_EQ(Out<LSFLE24>(-524288), B({0x00, 0x00, 0x80}));
  EXPECT_EQ(Out<LSFBE24>(524287), B({0x7F, 0xFF, 0xF0}));
  EXPECT_EQ(Out<LSF32>(1), B({0x00, 0x10, 0x00, 0x00}));
  EXPECT_EQ(Out<LSF32>(-524288), B({0x00, 0x00, 0x00, 0x80}));
  EXPECT_EQ(Out<LSFF32>(524288), FloatBytes(1.0f, false));
  EXPECT_EQ(Out<LSFF32>(-262144), FloatBytes(-0.5f, false));
  // Floats are not clamped on output: 3000000 is stored as about 5.72, far above full scale.
  EXPECT_EQ(Out<LSFF32>(3000000), FloatBytes(3000000 * 1.9073486328125e-6f, false));
}

// Past what the stored type holds the value saturates instead of wrapping round to
// the other sign, which would be a loud click in a written file.
TEST(SampleCodecs, OutputSaturatesBeyondTheStoredRange) {
  using B = std::vector<uint8_t>;
  // 524288 is the first value past the top. INT32_MAX shows that the rounding constant is added in
  // 64 bits, as the sum would overflow an int.
  for (int x : {524288, 0x200000, INT32_MAX}) {
    EXPECT_EQ(Out<LSFU8>(x), B({0xFF})) << x;
    EXPECT_EQ(Out<LSF16>(x), B({0xFF, 0x7F})) << x;
    EXPECT_EQ(Out<LSFBE16>(x), B({0x7F, 0xFF})) << x;
    // The clamped 524287 times 16 is 0x7FFFF0; the low four bits stay zero because an engine
    // sample has only 20.
    EXPECT_EQ(Out<LSFLE24>(x), B({0xF0, 0xFF, 0x7F})) << x;
    EXPECT_EQ(Out<LSFBE24>(x), B({0x7F, 0xFF, 0xF0})) << x;
    EXPECT_EQ(Out<LSF32>(x), B({0x00, 0xF0, 0xFF, 0x7F})) << x;
  }
  for (int x : {-524289, -0x200000, INT32_MIN}) {
    EXPECT_EQ(Out<LSFU8>(x), B({0x00})) << x;
    EXPECT_EQ(Out<LSF16>(x), B({0x00, 0x80})) << x;
    EXPECT_EQ(Out<LSFLE24>(x), B({0x00, 0x00, 0x80})) << x;
    EXPECT_EQ(Out<LSF32>(x), B({0x00, 0x00, 0x00, 0x80})) << x;
  }
  // The last values that still round inside the range.
  EXPECT_EQ(Out<LSF16>(524279), B({0xFF, 0x7F}));
  // (522240 + 2048) >> 12 = 128, which the clamp brings back to 127, so the byte is still 0xFF.
  EXPECT_EQ(Out<LSFU8>(522240), B({0xFF}));
}

// Every stored value of the integer types reads back to itself.
TEST(SampleCodecs, IntegerTypesRoundTrip) {
  // Reading multiplies by 16 and writing computes (16v + 8) >> 4, which is v again, so the
  // rounding never moves a stored value.
  for (int v = -32768; v <= 32767; ++v) {
    LSF16 s{{uint8_t(v), uint8_t(v >> 8)}}, back;
    int x;
    ConvertSamplesIn(&x, &s, 1);
    ConvertSamplesOut(&back, &x, 1);
    ASSERT_EQ(std::memcmp(&s, &back, 2), 0) << v;
  }
  for (int v = 0; v < 256; ++v) {
    LSFU8 s{uint8_t(v)}, back;
    int x;
    ConvertSamplesIn(&x, &s, 1);
    ConvertSamplesOut(&back, &x, 1);
    ASSERT_EQ(back.b, s.b);
  }
  // 24-bit keeps the 20 bits an engine sample has.
  for (int x = -524288; x < 524288; x += 37) {
    // The step of 37 is odd, so the low bits run through all their patterns without trying every
    // one of the 2^20 values.
    LSFBE24 s;
    int back;
    ConvertSamplesOut(&s, &x, 1);
    ConvertSamplesIn(&back, &s, 1);
    ASSERT_EQ(back, x);
  }
}

// Buffers of every length up to a few blocks of eight, so that any unrolled
// remainder path is covered.
TEST(SampleCodecs, BuffersConvertWhole) {
  for (int n = 0; n <= 19; ++n) {
    // The extra element at the end of out keeps its 99 unless a conversion writes past count.
    std::vector<int> in(n), out(n + 1, 99);
    // Gives values from -500000 to 499000 in a scattered order, all inside the 20-bit range, so
    // the clamp leaves them alone and they must come back exactly.
    for (int i = 0; i < n; ++i) in[i] = (i * 7919 % 1000 - 500) * 1000;
    std::vector<LSFLE24> stored(n);
    ConvertSamplesOut(stored.data(), in.data(), n);
    ConvertSamplesIn(out.data(), stored.data(), n);
    for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], in[i]) << n << " " << i;
    EXPECT_EQ(out[n], 99);
  }
}

TEST(SampleCodecs, G711EdgeCodes) {
  // A-law has no code for zero: the two smallest are 128 and -128, so 0 is written as 0xD5 and
  // would read back as 128.
  EXPECT_EQ(In<LSFALAW>({0xD5}), 128);
  EXPECT_EQ(In<LSFALAW>({0x55}), -128);
  EXPECT_EQ(In<LSFALAW>({0xAA}), 516096);
  EXPECT_EQ(In<LSFALAW>({0x2A}), -516096);
  EXPECT_EQ(Out<LSFALAW>(0), std::vector<uint8_t>({0xD5}));
  EXPECT_EQ(In<LSFULAW>({0xFF}), 0);
  EXPECT_EQ(In<LSFULAW>({0x7F}), 0);
  EXPECT_EQ(In<LSFULAW>({0x80}), 513984);
  EXPECT_EQ(In<LSFULAW>({0x00}), -513984);
  EXPECT_EQ(Out<LSFULAW>(0), std::vector<uint8_t>({0xFF}));
  // Loud input must end at the top code of its own sign; the negative values below mirror this.
  for (int x : {10000000, 524288, INT32_MAX}) {
    EXPECT_EQ(Out<LSFALAW>(x), std::vector<uint8_t>({0xAA})) << x;
    EXPECT_EQ(Out<LSFULAW>(x), std::vector<uint8_t>({0x80})) << x;
  }
  for (int x : {-10000000, -524288, INT32_MIN}) {
    EXPECT_EQ(Out<LSFALAW>(x), std::vector<uint8_t>({0x2A})) << x;
    EXPECT_EQ(Out<LSFULAW>(x), std::vector<uint8_t>({0x00})) << x;
  }
  // Every code decodes to a value that encodes back to it (mu-law's two zeros
  // both mean 0, which encodes as 0xFF).
  for (int code = 0; code < 256; ++code) {
    // Decoded values must lie where the encoder picks the same code again, so that decoding and
    // re-encoding a file leaves its bytes unchanged, apart from mu-law's 0x7F.
    EXPECT_EQ(Out<LSFALAW>(In<LSFALAW>({uint8_t(code)}))[0], code);
    int expected = code == 0x7F ? 0xFF : code;
    EXPECT_EQ(Out<LSFULAW>(In<LSFULAW>({uint8_t(code)}))[0], expected);
  }
}

}  // namespace
