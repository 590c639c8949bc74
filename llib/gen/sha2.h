// LSHA2: the SHA-2 digest family of FIPS 180-2 as one template over the word
// type, digest size, block size and the twelve rotation and shift counts;
// LSha256 is its one instance, the project file's checksum among its users.
// Digests come out as lower-case hexadecimal text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace llib_sha2 {

template <typename Word, unsigned DigestBits>
struct Constants;

template <>
struct Constants<uint32_t, 256> {
  static constexpr int kRounds = 64;
  static constexpr uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  static const uint32_t kRound[64];
};

// SHA-256 blocks on the processor's SHA instructions; false (nothing done) on a
// processor without them.
bool Sha256BlocksAccelerated(uint32_t state[8], const unsigned char* data, size_t blocks);

template <typename Word>
inline Word RotateRight(Word x, int n) {
  return (x >> n) | (x << (8 * sizeof(Word) - n));
}

template <typename Word>
inline Word LoadBE(const unsigned char* p) {
  Word v = 0;
  for (size_t i = 0; i < sizeof(Word); ++i) v = (v << 8) | p[i];
  return v;
}

}  // namespace llib_sha2

template <typename Word, unsigned DigestBits, unsigned BlockBytes,
          int S0a, int S0b, int S0c, int S1a, int S1b, int S1c,
          int s0a, int s0b, int s0c, int s1a, int s1b, int s1c>
class LSHA2 {
  static_assert(DigestBits == 8 * 8 * sizeof(Word), "eight state words make the digest");
  static_assert(BlockBytes == 16 * sizeof(Word), "a block is sixteen words");

public:
  using Constants = llib_sha2::Constants<Word, DigestBits>;
  using WordType = Word;
  static constexpr size_t kDigestBytes = DigestBits / 8;

  LSHA2() { Reset(); }

  void Reset() {
    std::memcpy(state_, Constants::kInitial, sizeof(state_));
    length_ = 0;
    fill_ = 0;
    computed_ = false;
    corrupted_ = false;
  }

  // False once the digest was taken, or when the message outgrew the length counter.
  bool Update(const void* data, size_t length);
  // The eight state words (native order) into destination; false when size is too small
  // or the state is corrupted. Pads on the first call only.
  bool GetDigest(void* destination, size_t size);

  // Each word as "%08x", most significant digit first; then a terminator.
  static void ConvertToHexDigest(char* output, const Word* words, size_t byteCount);

  // The rounds in plain code, which every processor runs.
  static void PortableBlocks(Word state[8], const unsigned char* data, size_t blocks);

private:
  void Blocks(const unsigned char* data, size_t blocks);

  Word state_[8];
  uint64_t length_;  // bytes
  unsigned char block_[BlockBytes];
  size_t fill_;
  bool computed_;
  bool corrupted_;
};

using LSha256 = LSHA2<uint32_t, 256, 64, 2, 13, 22, 6, 11, 25, 7, 18, 3, 17, 19, 10>;

// The SHA-256 of the text's bytes (terminator not included) as 64 hex digits and a
// terminator (65 bytes).
void LSHA256CreateDigest(const char* text, char* output);

// The same for any block of bytes, through the caller's hash object (which is reset first).
template <typename Hash>
void LSHACreateDigest(Hash& hash, const void* data, size_t length, char* output) {
  hash.Reset();
  hash.Update(data, length);
  typename Hash::WordType words[Hash::kDigestBytes / sizeof(typename Hash::WordType)];
  hash.GetDigest(words, sizeof(words));
  Hash::ConvertToHexDigest(output, words, sizeof(words));
}

template <typename Word, unsigned DigestBits, unsigned BlockBytes, int S0a, int S0b, int S0c, int S1a,
          int S1b, int S1c, int s0a, int s0b, int s0c, int s1a, int s1b, int s1c>
bool LSHA2<Word, DigestBits, BlockBytes, S0a, S0b, S0c, S1a, S1b, S1c, s0a, s0b, s0c, s1a, s1b, s1c>::Update(
    const void* data, size_t length) {
  if (computed_ || corrupted_) return false;
  if (length == 0) return true;
  // The padding stores the length in bits in 64 bits.
  constexpr uint64_t kMaxBytes = (uint64_t(1) << 61) - 1;
  if (length > kMaxBytes - length_) {
    corrupted_ = true;
    return false;
  }
  length_ += length;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  if (fill_) {
    size_t take = BlockBytes - fill_;
    if (length < take) {
      std::memcpy(block_ + fill_, p, length);
      fill_ += length;
      return true;
    }
    std::memcpy(block_ + fill_, p, take);
    Blocks(block_, 1);
    p += take;
    length -= take;
    fill_ = 0;
  }
  if (length >= BlockBytes) {
    size_t blocks = length / BlockBytes;
    Blocks(p, blocks);
    p += blocks * BlockBytes;
    length -= blocks * BlockBytes;
  }
  if (length) std::memcpy(block_, p, length);
  fill_ = length;
  return true;
}

template <typename Word, unsigned DigestBits, unsigned BlockBytes, int S0a, int S0b, int S0c, int S1a,
          int S1b, int S1c, int s0a, int s0b, int s0c, int s1a, int s1b, int s1c>
bool LSHA2<Word, DigestBits, BlockBytes, S0a, S0b, S0c, S1a, S1b, S1c, s0a, s0b, s0c, s1a, s1b, s1c>::GetDigest(
    void* destination, size_t size) {
  if (size < kDigestBytes || corrupted_) return false;
  if (!computed_) {
    uint64_t bits = length_ * 8;
    block_[fill_++] = 0x80;
    if (fill_ > BlockBytes - 8) {
      std::memset(block_ + fill_, 0, BlockBytes - fill_);
      Blocks(block_, 1);
      fill_ = 0;
    }
    std::memset(block_ + fill_, 0, BlockBytes - 8 - fill_);
    for (int i = 0; i < 8; ++i) block_[BlockBytes - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    Blocks(block_, 1);
    fill_ = 0;
    computed_ = true;
  }
  std::memcpy(destination, state_, kDigestBytes);
  return true;
}

template <typename Word, unsigned DigestBits, unsigned BlockBytes, int S0a, int S0b, int S0c, int S1a,
          int S1b, int S1c, int s0a, int s0b, int s0c, int s1a, int s1b, int s1c>
void LSHA2<Word, DigestBits, BlockBytes, S0a, S0b, S0c, S1a, S1b, S1c, s0a, s0b, s0c, s1a, s1b, s1c>::
    ConvertToHexDigest(char* output, const Word* words, size_t byteCount) {
  static constexpr char kHex[] = "0123456789abcdef";
  size_t n = byteCount / sizeof(Word);
  for (size_t i = 0; i < n; ++i) {
    for (size_t d = 0; d < 2 * sizeof(Word); ++d) {
      *output++ = kHex[(words[i] >> (4 * (2 * sizeof(Word) - 1 - d))) & 15];
    }
  }
  *output = 0;
}

template <typename Word, unsigned DigestBits, unsigned BlockBytes, int S0a, int S0b, int S0c, int S1a,
          int S1b, int S1c, int s0a, int s0b, int s0c, int s1a, int s1b, int s1c>
void LSHA2<Word, DigestBits, BlockBytes, S0a, S0b, S0c, S1a, S1b, S1c, s0a, s0b, s0c, s1a, s1b, s1c>::Blocks(
    const unsigned char* data, size_t blocks) {
  if constexpr (std::is_same_v<LSHA2, LSha256>) {
    if (llib_sha2::Sha256BlocksAccelerated(state_, data, blocks)) return;
  }
  PortableBlocks(state_, data, blocks);
}

template <typename Word, unsigned DigestBits, unsigned BlockBytes, int S0a, int S0b, int S0c, int S1a,
          int S1b, int S1c, int s0a, int s0b, int s0c, int s1a, int s1b, int s1c>
void LSHA2<Word, DigestBits, BlockBytes, S0a, S0b, S0c, S1a, S1b, S1c, s0a, s0b, s0c, s1a, s1b, s1c>::
    PortableBlocks(Word state[8], const unsigned char* data, size_t blocks) {
  using llib_sha2::RotateRight;
  constexpr int kRounds = Constants::kRounds;
  for (; blocks; --blocks, data += BlockBytes) {
    Word w[kRounds];
    for (int i = 0; i < 16; ++i) w[i] = llib_sha2::LoadBE<Word>(data + i * sizeof(Word));
    for (int i = 16; i < kRounds; ++i) {
      Word x = w[i - 15], y = w[i - 2];
      Word sigma0 = RotateRight(x, s0a) ^ RotateRight(x, s0b) ^ (x >> s0c);
      Word sigma1 = RotateRight(y, s1a) ^ RotateRight(y, s1b) ^ (y >> s1c);
      w[i] = w[i - 16] + sigma0 + w[i - 7] + sigma1;
    }
    Word a = state[0], b = state[1], c = state[2], d = state[3];
    Word e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < kRounds; ++i) {
      Word sum1 = RotateRight(e, S1a) ^ RotateRight(e, S1b) ^ RotateRight(e, S1c);
      Word choose = (e & f) ^ (~e & g);
      Word t1 = h + sum1 + choose + Constants::kRound[i] + w[i];
      Word sum0 = RotateRight(a, S0a) ^ RotateRight(a, S0b) ^ RotateRight(a, S0c);
      Word majority = (a & b) ^ (a & c) ^ (b & c);
      Word t2 = sum0 + majority;
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}
