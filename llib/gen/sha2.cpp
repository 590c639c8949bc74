/*
 * Hashes whole 64-byte SHA-256 blocks with the x86 SHA instructions when the processor has them,
 * and makes digests of C strings. Sha256BlocksAccelerated asks the processor once, then either
 * updates the state or returns false with the state untouched, so its caller can tell that the
 * blocks are still to be hashed. On other processors it is a stub that returns false.
 */
#include "llib/gen/sha2.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace llib_sha2 {

// ShaNiBlocks loads these four at a time, group g from entry 4 * g, so their order matters.
const uint32_t Constants<uint32_t, 256>::kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

#if defined(__x86_64__) || defined(__i386__)

namespace {

bool HaveShaExtensions() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  const bool sha = b & (1u << 29);
  // All three are needed: the block code uses SSSE3 byte shuffles and SSE4.1 blends beside the SHA
  // instructions.
  return ssse3 && sse41 && sha;
}

// The state is held as ABEF and CDGH, the order the round instructions take.
__attribute__((target("sha,sse4.1,ssse3"))) void ShaNiBlocks(uint32_t state[8], const unsigned char* data,
                                                              size_t blocks) {
  // Reverses the bytes within each 32-bit word, since SHA-256 reads its message big-endian and x86
  // loads little-endian.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  const uint32_t* k = Constants<uint32_t, 256>::kRound;

  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
  __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

  for (; blocks; --blocks, data += 64) {
    // The state from before the block is added back after its 64 rounds.
    const __m128i abefSaved = abef, cdghSaved = cdgh;
    __m128i w[4];
#pragma GCC unroll 16
    // Each pass does four rounds. w is a ring of the last sixteen schedule words, four to a
    // vector, so group g sits at g & 3.
    for (int g = 0; g < 16; ++g) {
      if (g < 4) {
        w[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), byteSwap);
      }
      __m128i message = _mm_add_epi32(w[g & 3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + 4 * g)));
      // Two rounds use the low two words of message. The result takes over the ABEF role and the
      // old abef that of CDGH; the second call swaps them back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      if (g >= 3 && g <= 14) {
        // Finishes the words for group g + 1, so it stops at g = 14, which makes group 15. It
        // needs w[(g - 1) & 3] unaltered, so the msg1 step on that vector must come later in the
        // pass.
        __m128i next = _mm_add_epi32(w[(g + 1) & 3], _mm_alignr_epi8(w[g & 3], w[(g - 1) & 3], 4));
        w[(g + 1) & 3] = _mm_sha256msg2_epu32(next, w[g & 3]);
      }
      message = _mm_shuffle_epi32(message, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
      if (g >= 1 && g <= 12) w[(g - 1) & 3] = _mm_sha256msg1_epu32(w[(g - 1) & 3], w[g & 3]);
    }
    abef = _mm_add_epi32(abef, abefSaved);
    cdgh = _mm_add_epi32(cdgh, cdghSaved);
  }

  // Undoes the reordering done before the loop, so state again holds a to h in order.
  __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

}  // namespace

bool Sha256BlocksAccelerated(uint32_t state[8], const unsigned char* data, size_t blocks) {
  // The static is set on the first call, so later calls skip the processor query.
  static const bool available = HaveShaExtensions();
  if (!available) return false;
  ShaNiBlocks(state, data, blocks);
  return true;
}

#else

bool Sha256BlocksAccelerated(uint32_t*, const unsigned char*, size_t) { return false; }

#endif

}  // namespace llib_sha2

// Null gives the digest of the empty text; otherwise the text ends at its first zero byte.
void LSHA256CreateDigest(const char* text, char* output) {
  LSha256 hash;
  LSHACreateDigest(hash, text ? text : "", text ? std::strlen(text) : 0, output);
}
