#include "llib/gen/uri_encode_block.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "llib/gen/cpu_features.h"
#include "llib/gen/text_encoders.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QM_URI_VECTOR 1
#endif

namespace {

// What each byte becomes, laid out as it is stored: itself or its three-byte escape, then
// in the fourth byte how many of the three count.
struct UriEncodedBytes {
  unsigned char text[256][4] = {};
  constexpr UriEncodedBytes() {
    for (int c = 0; c < 256; ++c) {
      if (llib_text_encoders::kUriKept.kept[c]) {
        text[c][0] = static_cast<unsigned char>(c);
        text[c][3] = 1;
      } else {
        text[c][0] = '%';
        text[c][1] = static_cast<unsigned char>(llib_text_encoders::kUpperHex[c >> 4]);
        text[c][2] = static_cast<unsigned char>(llib_text_encoders::kUpperHex[c & 15]);
        text[c][3] = 3;
      }
    }
  }
};
constexpr UriEncodedBytes kUriEncoded;

// Four bytes written for every byte, one or three of them kept, from one table load: no
// branch for the processor to guess on text that mixes kept bytes and escapes.
size_t EncodeByTable(char* out, const unsigned char* in, size_t n) {
  char* o = out;
  for (size_t i = 0; i < n; ++i) {
    uint32_t entry;
    std::memcpy(&entry, kUriEncoded.text[in[i]], 4);
    std::memcpy(o, &entry, 4);
    o += std::endian::native == std::endian::little ? entry >> 24 : entry & 0xFF;
  }
  return size_t(o - out);
}

#ifdef QM_URI_VECTOR

#define QM_AVX2 __attribute__((target("avx2")))

// For four bytes, the shuffle from [the bytes, their high hex digits, their low hex
// digits, '%' x 4] to what they become, by which of them are escaped, and its length.
struct GroupShuffles {
  alignas(16) uint8_t control[16][16] = {};
  uint8_t length[16] = {};
  constexpr GroupShuffles() {
    for (int escaped = 0; escaped < 16; ++escaped) {
      int n = 0;
      for (int i = 0; i < 4; ++i) {
        if (escaped & (1 << i)) {
          control[escaped][n++] = 12;
          control[escaped][n++] = uint8_t(4 + i);
          control[escaped][n++] = uint8_t(8 + i);
        } else {
          control[escaped][n++] = uint8_t(i);
        }
      }
      length[escaped] = uint8_t(n);
      for (int k = n; k < 16; ++k) control[escaped][k] = 0x80;
    }
  }
};
constexpr GroupShuffles kGroups;

QM_AVX2 inline __m128i InRange(__m128i v, char low, char high) {
  const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(low));
  return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(char(high - low))), offset);
}

QM_AVX2 inline char* PutGroup(char* o, __m128i group, unsigned escaped) {
  const __m128i control =
      _mm_load_si128(reinterpret_cast<const __m128i*>(kGroups.control[escaped]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(group, control));
  return o + kGroups.length[escaped];
}

QM_AVX2 size_t EncodeBySixteen(char* out, const unsigned char* in, size_t n) {
  const __m128i hex =
      _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F');
  const __m128i percent = _mm_set1_epi8('%');
  const __m128i nibble = _mm_set1_epi8(0x0F);
  char* o = out;
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    // Letters (either case), digits and - _ . ! ~ stay.
    __m128i kept =
        _mm_or_si128(InRange(_mm_or_si128(b, _mm_set1_epi8(0x20)), 'a', 'z'), InRange(b, '0', '9'));
    for (char c : {'-', '_', '.', '!', '~'})
      kept = _mm_or_si128(kept, _mm_cmpeq_epi8(b, _mm_set1_epi8(c)));
    const unsigned escaped = ~unsigned(_mm_movemask_epi8(kept)) & 0xFFFF;
    if (escaped == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), b);
      o += 16;
      continue;
    }
    const __m128i high = _mm_shuffle_epi8(hex, _mm_and_si128(_mm_srli_epi16(b, 4), nibble));
    const __m128i low = _mm_shuffle_epi8(hex, _mm_and_si128(b, nibble));
    // Group k of four bytes: [bytes 4k..4k+3, their high digits, their low digits, '%'s].
    const __m128i bh0 = _mm_unpacklo_epi32(b, high), lp0 = _mm_unpacklo_epi32(low, percent);
    const __m128i bh1 = _mm_unpackhi_epi32(b, high), lp1 = _mm_unpackhi_epi32(low, percent);
    o = PutGroup(o, _mm_unpacklo_epi64(bh0, lp0), escaped & 15);
    o = PutGroup(o, _mm_unpackhi_epi64(bh0, lp0), (escaped >> 4) & 15);
    o = PutGroup(o, _mm_unpacklo_epi64(bh1, lp1), (escaped >> 8) & 15);
    o = PutGroup(o, _mm_unpackhi_epi64(bh1, lp1), escaped >> 12);
  }
  return size_t(o - out) + EncodeByTable(o, in + i, n - i);
}

#undef QM_AVX2

#endif  // QM_URI_VECTOR

}  // namespace

LURIEncodeBlockFunction LURIEncodeBlockFor(bool vector) {
  if (!vector) return EncodeByTable;
#ifdef QM_URI_VECTOR
  if (gbOptCPUSupportAVX2) return EncodeBySixteen;
#endif
  return nullptr;
}

size_t LURIEncodeBlock(char* out, const unsigned char* in, size_t n) {
  static const LURIEncodeBlockFunction best = [] {
    LURIEncodeBlockFunction vector = LURIEncodeBlockFor(true);
    return vector ? vector : LURIEncodeBlockFor(false);
  }();
  return best(out, in, n);
}
