/*
 * Computes MD5 digests of messages that may arrive in pieces. Update counts the bits, keeps an
 * incomplete block in buffer_ and hands full 64-byte blocks to Transform, which mixes them into
 * state_. FinalBytes sends the padding and the length through that same Update, reads the digest
 * out of state_ and resets, so one object can take message after message. The fill level of
 * buffer_ is not stored but worked out from bits_, so the two must change together.
 */
#include "llib/gen/md5.h"

#include <cstring>

namespace {

constexpr char kHex[] = "0123456789abcdef";

// n must lie between 1 and 31, as a shift by 32 is undefined for a 32-bit value; the steps in
// Transform use 4 to 23.
inline uint32_t Rotate(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Goes through memcpy because Transform may be reading the caller's own memory, which can have any
// alignment.
inline uint32_t LoadLE(const unsigned char* b) {
  uint32_t v;
  std::memcpy(&v, b, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  v = __builtin_bswap32(v);
#endif
  return v;
}

}  // namespace

LMD5::LMD5() { Reset(); }

void LMD5::Reset() {
  bits_[0] = bits_[1] = 0;
  state_[0] = 0x67452301;
  state_[1] = 0xEFCDAB89;
  state_[2] = 0x98BADCFE;
  state_[3] = 0x10325476;
}

void LMD5::Update(const void* data, size_t length) {
  // Leaves before data is looked at, so a null pointer with length 0 is accepted.
  if (length == 0) return;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  // Bytes waiting in buffer_, read before the count moves on: after 70 bytes bits_[0] is 560, 560
  // >> 3 is 70, and 70 & 63 gives 6.
  size_t used = (bits_[0] >> 3) & 63;
  // Added in 64 bits so that a carry out of the low word reaches the high one.
  uint64_t bits = (uint64_t(bits_[1]) << 32 | bits_[0]) + (uint64_t(length) << 3);
  bits_[0] = static_cast<uint32_t>(bits);
  bits_[1] = static_cast<uint32_t>(bits >> 32);
  if (used) {
    size_t take = 64 - used;
    if (length < take) {
      std::memcpy(buffer_ + used, p, length);
      return;
    }
    std::memcpy(buffer_ + used, p, take);
    Transform(buffer_);
    p += take;
    length -= take;
  }
  // Full blocks are hashed where they lie, without a copy. At this point buffer_ holds nothing
  // pending, so the rest goes to its start.
  for (; length >= 64; p += 64, length -= 64) Transform(p);
  if (length) std::memcpy(buffer_, p, length);
}

void LMD5::FinalBytes(unsigned char* digest) {
  unsigned char length[8];
  // The length is saved before padding, since the Update calls below count their own bytes into
  // bits_ as well.
  for (int i = 0; i < 4; ++i) {
    length[i] = static_cast<unsigned char>(bits_[0] >> (8 * i));
    length[4 + i] = static_cast<unsigned char>(bits_[1] >> (8 * i));
  }
  static const unsigned char kPadding[64] = {0x80};
  size_t used = (bits_[0] >> 3) & 63;
  // Pads to 56 bytes modulo 64, leaving 8 for the length. With 55 bytes used this adds 1 byte,
  // with 56 used it adds 64, all of kPadding; it is never 0, so the 0x80 byte always goes in.
  Update(kPadding, used < 56 ? 56 - used : 120 - used);
  Update(length, 8);
  // Each state word goes out low byte first: 0x67452301 would give 01 23 45 67.
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(state_[i / 4] >> (8 * (i % 4)));
  Reset();
}

void LMD5::Final(char* output) {
  unsigned char digest[16];
  FinalBytes(digest);
  for (int i = 0; i < 16; ++i) {
    output[2 * i] = kHex[digest[i] >> 4];
    output[2 * i + 1] = kHex[digest[i] & 15];
  }
  output[32] = 0;
}

void LMD5::GetMD5(const void* data, size_t length, char* output) {
  LMD5 md5;
  md5.Update(data, length);
  md5.Final(output);
}

// Expands to two statements, so it cannot be the body of an if or a loop without braces. Only the
// first variable changes; callers rotate the four names from step to step instead of moving
// values.
#define MD5_STEP(f, a, b, c, d, x, k, s) \
  a += f(b, c, d) + (x) + (k);           \
  a = Rotate(a, s) + b

// Takes the bits of y where x is 1 and those of z where x is 0; MD5_G does the same with z
// choosing between x and y.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

void LMD5::Transform(const unsigned char* block) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLE(block + 4 * i);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];

  MD5_STEP(MD5_F, a, b, c, d, x[0], 0xd76aa478, 7);
  MD5_STEP(MD5_F, d, a, b, c, x[1], 0xe8c7b756, 12);
  MD5_STEP(MD5_F, c, d, a, b, x[2], 0x242070db, 17);
  MD5_STEP(MD5_F, b, c, d, a, x[3], 0xc1bdceee, 22);
  MD5_STEP(MD5_F, a, b, c, d, x[4], 0xf57c0faf, 7);
  MD5_STEP(MD5_F, d, a, b, c, x[5], 0x4787c62a, 12);
  MD5_STEP(MD5_F, c, d, a, b, x[6], 0xa8304613, 17);
  MD5_STEP(MD5_F, b, c, d, a, x[7], 0xfd469501, 22);
  MD5_STEP(MD5_F, a, b, c, d, x[8], 0x698098d8, 7);
  MD5_STEP(MD5_F, d, a, b, c, x[9], 0x8b44f7af, 12);
  MD5_STEP(MD5_F, c, d, a, b, x[10], 0xffff5bb1, 17);
  MD5_STEP(MD5_F, b, c, d, a, x[11], 0x895cd7be, 22);
  MD5_STEP(MD5_F, a, b, c, d, x[12], 0x6b901122, 7);
  MD5_STEP(MD5_F, d, a, b, c, x[13], 0xfd987193, 12);
  MD5_STEP(MD5_F, c, d, a, b, x[14], 0xa679438e, 17);
  MD5_STEP(MD5_F, b, c, d, a, x[15], 0x49b40821, 22);

  // The word index moves on by 5 modulo 16 in this round (1, 6, 11, 0), by 3 in the next (5, 8,
  // 11, 14) and by 7 in the last (0, 7, 14, 5), so each round uses every word once.
  MD5_STEP(MD5_G, a, b, c, d, x[1], 0xf61e2562, 5);
  MD5_STEP(MD5_G, d, a, b, c, x[6], 0xc040b340, 9);
  MD5_STEP(MD5_G, c, d, a, b, x[11], 0x265e5a51, 14);
  MD5_STEP(MD5_G, b, c, d, a, x[0], 0xe9b6c7aa, 20);
  MD5_STEP(MD5_G, a, b, c, d, x[5], 0xd62f105d, 5);
  MD5_STEP(MD5_G, d, a, b, c, x[10], 0x02441453, 9);
  MD5_STEP(MD5_G, c, d, a, b, x[15], 0xd8a1e681, 14);
  MD5_STEP(MD5_G, b, c, d, a, x[4], 0xe7d3fbc8, 20);
  MD5_STEP(MD5_G, a, b, c, d, x[9], 0x21e1cde6, 5);
  MD5_STEP(MD5_G, d, a, b, c, x[14], 0xc33707d6, 9);
  MD5_STEP(MD5_G, c, d, a, b, x[3], 0xf4d50d87, 14);
  MD5_STEP(MD5_G, b, c, d, a, x[8], 0x455a14ed, 20);
  MD5_STEP(MD5_G, a, b, c, d, x[13], 0xa9e3e905, 5);
  MD5_STEP(MD5_G, d, a, b, c, x[2], 0xfcefa3f8, 9);
  MD5_STEP(MD5_G, c, d, a, b, x[7], 0x676f02d9, 14);
  MD5_STEP(MD5_G, b, c, d, a, x[12], 0x8d2a4c8a, 20);

  MD5_STEP(MD5_H, a, b, c, d, x[5], 0xfffa3942, 4);
  MD5_STEP(MD5_H, d, a, b, c, x[8], 0x8771f681, 11);
  MD5_STEP(MD5_H, c, d, a, b, x[11], 0x6d9d6122, 16);
  MD5_STEP(MD5_H, b, c, d, a, x[14], 0xfde5380c, 23);
  MD5_STEP(MD5_H, a, b, c, d, x[1], 0xa4beea44, 4);
  MD5_STEP(MD5_H, d, a, b, c, x[4], 0x4bdecfa9, 11);
  MD5_STEP(MD5_H, c, d, a, b, x[7], 0xf6bb4b60, 16);
  MD5_STEP(MD5_H, b, c, d, a, x[10], 0xbebfbc70, 23);
  MD5_STEP(MD5_H, a, b, c, d, x[13], 0x289b7ec6, 4);
  MD5_STEP(MD5_H, d, a, b, c, x[0], 0xeaa127fa, 11);
  MD5_STEP(MD5_H, c, d, a, b, x[3], 0xd4ef3085, 16);
  MD5_STEP(MD5_H, b, c, d, a, x[6], 0x04881d05, 23);
  MD5_STEP(MD5_H, a, b, c, d, x[9], 0xd9d4d039, 4);
  MD5_STEP(MD5_H, d, a, b, c, x[12], 0xe6db99e5, 11);
  MD5_STEP(MD5_H, c, d, a, b, x[15], 0x1fa27cf8, 16);
  MD5_STEP(MD5_H, b, c, d, a, x[2], 0xc4ac5665, 23);

  MD5_STEP(MD5_I, a, b, c, d, x[0], 0xf4292244, 6);
  MD5_STEP(MD5_I, d, a, b, c, x[7], 0x432aff97, 10);
  MD5_STEP(MD5_I, c, d, a, b, x[14], 0xab9423a7, 15);
  MD5_STEP(MD5_I, b, c, d, a, x[5], 0xfc93a039, 21);
  MD5_STEP(MD5_I, a, b, c, d, x[12], 0x655b59c3, 6);
  MD5_STEP(MD5_I, d, a, b, c, x[3], 0x8f0ccc92, 10);
  MD5_STEP(MD5_I, c, d, a, b, x[10], 0xffeff47d, 15);
  MD5_STEP(MD5_I, b, c, d, a, x[1], 0x85845dd1, 21);
  MD5_STEP(MD5_I, a, b, c, d, x[8], 0x6fa87e4f, 6);
  MD5_STEP(MD5_I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
  MD5_STEP(MD5_I, c, d, a, b, x[6], 0xa3014314, 15);
  MD5_STEP(MD5_I, b, c, d, a, x[13], 0x4e0811a1, 21);
  MD5_STEP(MD5_I, a, b, c, d, x[4], 0xf7537e82, 6);
  MD5_STEP(MD5_I, d, a, b, c, x[11], 0xbd3af235, 10);
  MD5_STEP(MD5_I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
  MD5_STEP(MD5_I, b, c, d, a, x[9], 0xeb86d391, 21);

  // Added to the former state rather than stored over it, which chains each block to those before
  // it; the sums wrap at 32 bits.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}
