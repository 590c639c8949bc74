// The six packed RGB pixel types as typed pixels: each is exactly the bytes
// of one pixel, so a row is an array of them. Set converts one pixel from
// another type by the library's rules (truncating narrowing, bit-replicating
// widening); the 16-bit words are read and written byte-wise, so rows of any
// stride are safe.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "llib/graphics/pixel_format.h"

namespace pixel_detail {
constexpr uint8_t Widen5(unsigned v) { return uint8_t(v << 3 | v >> 2); }
constexpr uint8_t Widen6(unsigned v) { return uint8_t(v << 2 | v >> 4); }

struct Word16 {
  uint8_t bytes[2] = {0, 0};
  uint16_t GetWord() const {
    uint16_t w;
    std::memcpy(&w, bytes, 2);
    return w;
  }
  void SetWord(uint16_t w) { std::memcpy(bytes, &w, 2); }
};
}  // namespace pixel_detail

namespace pixel_detail {
struct LayoutBGRA {
  uint8_t b = 0, g = 0, r = 0, a = 255;
};
struct LayoutRGBA {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};
struct LayoutBGR {
  uint8_t b = 0, g = 0, r = 0;
};

// The 8-bit pixels: channels copied by name, alpha 255 where there is none.
template <class Layout, int32_t kPf>
struct BytePixel : Layout {
  static constexpr int32_t kPixelFormat = kPf;
  static constexpr bool kHasAlpha = requires(Layout l) { l.a; };

  uint8_t R8() const { return this->r; }
  uint8_t G8() const { return this->g; }
  uint8_t B8() const { return this->b; }
  uint8_t A8() const {
    if constexpr (kHasAlpha) return this->a;
    return 255;
  }
  template <class S>
  void Set(const S& s) {
    this->b = s.B8();
    this->g = s.G8();
    this->r = s.R8();
    if constexpr (kHasAlpha) this->a = s.A8();
  }
};

// The 5-5-5 words: red bits 10-14, green 5-9, blue 0-4.
struct Word555 : Word16 {
  uint8_t R8() const { return Widen5((GetWord() >> 10) & 31); }
  uint8_t G8() const { return Widen5((GetWord() >> 5) & 31); }
  uint8_t B8() const { return Widen5(GetWord() & 31); }
};
}  // namespace pixel_detail

struct LPFB8G8R8A8 : pixel_detail::BytePixel<pixel_detail::LayoutBGRA, LPF_B8G8R8A8> {
  void SetBGR(uint8_t blue, uint8_t green, uint8_t red) {
    b = blue;
    g = green;
    r = red;
    a = 255;
  }
};

struct LPFR8G8B8A8 : pixel_detail::BytePixel<pixel_detail::LayoutRGBA, LPF_R8G8B8A8> {};

struct LPFB8G8R8 : pixel_detail::BytePixel<pixel_detail::LayoutBGR, LPF_B8G8R8> {};

struct LPFB5G6R5 : pixel_detail::Word16 {
  static constexpr int32_t kPixelFormat = LPF_B5G6R5;

  uint8_t R8() const { return pixel_detail::Widen5(GetWord() >> 11); }
  uint8_t G8() const { return pixel_detail::Widen6((GetWord() >> 5) & 63); }
  uint8_t B8() const { return pixel_detail::Widen5(GetWord() & 31); }
  uint8_t A8() const { return 255; }
  // From the 5-5-5 types this keeps red and blue and widens green as g << 1 | g >> 4.
  template <class S>
  void Set(const S& s) {
    SetWord(uint16_t((s.R8() >> 3) << 11 | (s.G8() >> 2) << 5 | s.B8() >> 3));
  }
};

struct LPFB5G5R5X1;

struct LPFB5G5R5A1 : pixel_detail::Word555 {
  static constexpr int32_t kPixelFormat = LPF_B5G5R5A1;

  uint8_t A8() const { return (GetWord() & 0x8000) ? 255 : 0; }
  template <class S>
  void Set(const S& s) {
    if constexpr (std::is_same_v<S, LPFB5G5R5X1>) {
      std::memcpy(bytes, s.bytes, 2);  // bit 15 too, so a clear bit reads transparent
    } else {
      SetWord(uint16_t((s.R8() >> 3) << 10 | (s.G8() >> 3) << 5 | s.B8() >> 3 | (s.A8() >> 7) << 15));
    }
  }
};

struct LPFB5G5R5X1 : pixel_detail::Word555 {
  static constexpr int32_t kPixelFormat = LPF_B5G5R5X1;

  uint8_t A8() const { return 255; }
  // Bit 15 carries no colour and keeps what the destination had, except from
  // B5G5R5A1, whose word is copied whole.
  template <class S>
  void Set(const S& s) {
    if constexpr (std::is_same_v<S, LPFB5G5R5A1>) {
      std::memcpy(bytes, s.bytes, 2);
    } else {
      SetWord(uint16_t((GetWord() & 0x8000) | (s.R8() >> 3) << 10 | (s.G8() >> 3) << 5 | s.B8() >> 3));
    }
  }
};

static_assert(sizeof(LPFB8G8R8A8) == 4 && sizeof(LPFR8G8B8A8) == 4 && sizeof(LPFB8G8R8) == 3);
static_assert(sizeof(LPFB5G6R5) == 2 && sizeof(LPFB5G5R5A1) == 2 && sizeof(LPFB5G5R5X1) == 2);
static_assert(alignof(LPFB5G6R5) == 1 && alignof(LPFB8G8R8A8) == 1);
