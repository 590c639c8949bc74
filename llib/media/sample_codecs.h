// The stored sample types of sound files and their conversions to and from
// engine samples (32-bit integers holding 20-bit values, full scale 2^19, so a
// 16-bit sample is shifted left by 4). Each type is read and written byte by
// byte whatever the host's byte order. Input conversions never clip; output
// conversions saturate at what the stored type holds.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "llib/media/g711.h"

namespace lsample {

inline int ClampInt(int64_t v, int64_t low, int64_t high) { return static_cast<int>(v < low ? low : v > high ? high : v); }

// Float to int truncating toward zero; beyond the int range it saturates and
// a value that is no number reads as 0.
template <class F>
inline int TruncateSaturated(F v) {
  if (!(v > F(-2147483648.0))) return v != v ? 0 : INT32_MIN;
  if (!(v < F(2147483648.0))) return INT32_MAX;
  return static_cast<int>(v);
}

inline uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
inline float Float(uint32_t u) { return std::bit_cast<float>(u); }

// N bytes, least significant first (LE) or last (BE). Written as one expression of
// fixed shifts so that the compiler merges them into single loads and stores.
template <size_t... I>
inline uint32_t LoadLE(const uint8_t* b, std::index_sequence<I...>) {
  return ((uint32_t(b[I]) << (8 * I)) | ...);
}
template <size_t... I>
inline uint32_t LoadBE(const uint8_t* b, std::index_sequence<I...>) {
  return ((uint32_t(b[I]) << (8 * (sizeof...(I) - 1 - I))) | ...);
}
template <size_t... I>
inline void StoreLE(uint8_t* b, uint32_t v, std::index_sequence<I...>) {
  ((b[I] = uint8_t(v >> (8 * I))), ...);
}
template <size_t... I>
inline void StoreBE(uint8_t* b, uint32_t v, std::index_sequence<I...>) {
  ((b[I] = uint8_t(v >> (8 * (sizeof...(I) - 1 - I)))), ...);
}
template <size_t N>
inline uint32_t LoadLE(const uint8_t* b) { return LoadLE(b, std::make_index_sequence<N>()); }
template <size_t N>
inline uint32_t LoadBE(const uint8_t* b) { return LoadBE(b, std::make_index_sequence<N>()); }
template <size_t N>
inline void StoreLE(uint8_t* b, uint32_t v) { StoreLE(b, v, std::make_index_sequence<N>()); }
template <size_t N>
inline void StoreBE(uint8_t* b, uint32_t v) { StoreBE(b, v, std::make_index_sequence<N>()); }

// The conversions shared by both byte orders of a width.
inline int From16(uint32_t v) { return int(int16_t(uint16_t(v))) * 16; }
inline uint32_t To16(int x) { return uint16_t(ClampInt((int64_t(x) + 8) >> 4, -32768, 32767)); }
// The three bytes fill the top of a 32-bit word that is shifted down arithmetically.
inline int From24(uint32_t v) { return int32_t(v << 8) >> 12; }
inline uint32_t To24(int x) { return uint32_t(ClampInt(x, -524288, 524287)) * 16u; }
inline int From32(uint32_t v) { return static_cast<int>((int64_t(int32_t(v)) + 2048) >> 12); }

}  // namespace lsample

// Unsigned 8-bit, 128 is silence.
struct LSFU8 {
  uint8_t b;
  int Get() const { return (int(b) - 128) * 4096; }
  void Set(int x) { b = static_cast<uint8_t>(lsample::ClampInt((int64_t(x) + 2048) >> 12, -128, 127) + 128); }
};

// Signed 8-bit; read only.
struct LSFS8 {
  int8_t b;
  int Get() const { return int(b) * 4096; }
};

// Signed 16-bit little-endian.
struct LSF16 {
  uint8_t b[2];
  int Get() const { return lsample::From16(lsample::LoadLE<2>(b)); }
  void Set(int x) { lsample::StoreLE<2>(b, lsample::To16(x)); }
};

// Signed 16-bit big-endian.
struct LSFBE16 {
  uint8_t b[2];
  int Get() const { return lsample::From16(lsample::LoadBE<2>(b)); }
  void Set(int x) { lsample::StoreBE<2>(b, lsample::To16(x)); }
};

// Signed 24-bit little-endian in 3 bytes.
struct LSFLE24 {
  uint8_t b[3];
  int Get() const { return lsample::From24(lsample::LoadLE<3>(b)); }
  void Set(int x) { lsample::StoreLE<3>(b, lsample::To24(x)); }
};

// Signed 24-bit big-endian in 3 bytes.
struct LSFBE24 {
  uint8_t b[3];
  int Get() const { return lsample::From24(lsample::LoadBE<3>(b)); }
  void Set(int x) { lsample::StoreBE<3>(b, lsample::To24(x)); }
};

// Signed 32-bit little-endian.
struct LSF32 {
  uint8_t b[4];
  int Get() const { return lsample::From32(lsample::LoadLE<4>(b)); }
  void Set(int x) { lsample::StoreLE<4>(b, uint32_t(lsample::ClampInt(x, -524288, 524287)) * 4096u); }
};

// Signed 32-bit big-endian; read only.
struct LSFBE32 {
  uint8_t b[4];
  int Get() const { return lsample::From32(lsample::LoadBE<4>(b)); }
};

// IEEE single little-endian; 1.0 is 2^19.
struct LSFF32 {
  uint8_t b[4];
  int Get() const { return lsample::TruncateSaturated(lsample::Float(lsample::LoadLE<4>(b)) * 524288.0f); }
  void Set(int x) { lsample::StoreLE<4>(b, lsample::Bits(float(x) * 1.9073486328125e-6f)); }
};

// IEEE single big-endian; read only, 1.0 is 524272 as the original scaled it.
struct LSFFRE32 {
  uint8_t b[4];
  int Get() const { return lsample::TruncateSaturated(lsample::Float(lsample::LoadBE<4>(b)) * 524272.0f); }
};

// IEEE double little-endian; read only, 1.0 is 524272.
struct LSFF64 {
  uint8_t b[8];
  int Get() const {
    uint64_t bits = uint64_t(lsample::LoadLE<4>(b + 4)) << 32 | lsample::LoadLE<4>(b);
    return lsample::TruncateSaturated(std::bit_cast<double>(bits) * 524272.0);
  }
};

static_assert(sizeof(LSFU8) == 1 && sizeof(LSF16) == 2 && sizeof(LSFLE24) == 3 && sizeof(LSF32) == 4 &&
              sizeof(LSFF64) == 8 && sizeof(LSFALAW) == 1 && sizeof(LSFULAW) == 1,
              "stored samples lie back to back");

// count stored samples (frames times channels) into engine samples.
template <class T>
void ConvertSamplesIn(int* destination, const T* source, int count) {
  for (int i = 0; i < count; ++i) destination[i] = source[i].Get();
}

// count engine samples into stored samples.
template <class T>
void ConvertSamplesOut(T* destination, const int* source, int count) {
  for (int i = 0; i < count; ++i) destination[i].Set(source[i]);
}

// Zeroes frames times channels samples; nothing when that is below 1.
inline void ClearAudioBuffer(int* buffer, int frames, unsigned char channels) {
  int64_t count = int64_t(frames) * channels;
  if (count > 0) std::memset(buffer, 0, size_t(count) * sizeof(int));
}

// Zeroes count samples; nothing when count is below 1.
inline void ClearAudioBuffer(int* buffer, int count) {
  if (count > 0) std::memset(buffer, 0, size_t(count) * sizeof(int));
}
