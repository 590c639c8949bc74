/*
 * Chooses between an ordinary copy and a streaming one by size and relative alignment. A streamed
 * copy whose address or length does not fit is split into a head, whole 128-byte blocks and a
 * tail, with only the blocks streamed.
 */
#include "llib/graphics/large_memory_copy.h"

#include <cstdint>
#include <cstring>

#include <emmintrin.h>

// SSE2 is part of x86-64 itself, so no processor query is needed.

void LOptLargeMemCpySSE2(void* destination, const void* source, unsigned long n) {
  auto* d = static_cast<__m128i*>(destination);
  auto* s = static_cast<const __m128i*>(source);
  unsigned long blocks = n / 128;
  for (unsigned long i = 0; i < blocks; ++i, d += 8, s += 8) {
    // The four 64-byte lines fetched here cover the next two 128-byte blocks, so every second
    // round is enough.
    if (i % 2 == 0) {
      const char* p = reinterpret_cast<const char*>(s);
      _mm_prefetch(p + 128, _MM_HINT_NTA);
      _mm_prefetch(p + 192, _MM_HINT_NTA);
      _mm_prefetch(p + 256, _MM_HINT_NTA);
      _mm_prefetch(p + 320, _MM_HINT_NTA);
    }
    __m128i r0 = _mm_load_si128(s + 0), r1 = _mm_load_si128(s + 1);
    __m128i r2 = _mm_load_si128(s + 2), r3 = _mm_load_si128(s + 3);
    __m128i r4 = _mm_load_si128(s + 4), r5 = _mm_load_si128(s + 5);
    __m128i r6 = _mm_load_si128(s + 6), r7 = _mm_load_si128(s + 7);
    _mm_stream_si128(d + 0, r0);
    _mm_stream_si128(d + 1, r1);
    _mm_stream_si128(d + 2, r2);
    _mm_stream_si128(d + 3, r3);
    _mm_stream_si128(d + 4, r4);
    _mm_stream_si128(d + 5, r5);
    _mm_stream_si128(d + 6, r6);
    _mm_stream_si128(d + 7, r7);
  }
  // Later ordinary stores and other threads must see the streamed bytes.
  _mm_sfence();
}

void* LOptLargeMemCpy(void* destination, const void* source, unsigned long n) {
  uintptr_t d = reinterpret_cast<uintptr_t>(destination);
  uintptr_t s = reinterpret_cast<uintptr_t>(source);
  // Skipping a head can align both addresses only when they are equally far from a 16-byte
  // boundary.
  if (n < kLOptLargeMemCpyBypassBytes || d % 16 != s % 16)
    return std::memcpy(destination, source, n);
  if (s % 16 == 0 && n % 128 == 0) {
    LOptLargeMemCpySSE2(destination, source, n);
    return destination;
  }
  // A source at 4 mod 16 has a head of 12; an aligned one gets 16, which keeps it aligned.
  unsigned long head = 16 - s % 16;
  std::memcpy(destination, source, head);
  unsigned long blocks = (n - head) / 128 * 128;
  LOptLargeMemCpySSE2(static_cast<char*>(destination) + head, static_cast<const char*>(source) + head, blocks);
  std::memcpy(static_cast<char*>(destination) + head + blocks, static_cast<const char*>(source) + head + blocks,
              n - head - blocks);
  return destination;
}
