// LAspectRatio: a display aspect ratio as two integers (16:9, 4:3); 0:0 means
// none was given. Two ratios are equal when they reduce to the same terms.
#pragma once

#include <cstdint>

#include "llib/gen/formatter.h"

struct LAspectRatio {
  int32_t num = 0;
  int32_t den = 0;

  constexpr LAspectRatio() = default;
  constexpr LAspectRatio(int32_t n, int32_t d) : num(n), den(d) {}

  // Euclid's algorithm; GCD(a, 0) = a.
  static constexpr uint32_t GCD(uint32_t a, uint32_t b) {
    while (b != 0) {
      uint32_t t = a % b;
      a = b;
      b = t;
    }
    return a;
  }

  constexpr void Simplify() {
    uint32_t g = GCD(uint32_t(num), uint32_t(den));
    if (g != 0) {
      num = int32_t(uint32_t(num) / g);
      den = int32_t(uint32_t(den) / g);
    }
  }

  constexpr bool operator==(const LAspectRatio& other) const {
    LAspectRatio a = *this, b = other;
    a.Simplify();
    b.Simplify();
    return a.num == b.num && a.den == b.den;
  }

  // "num:den" when both terms are non-zero, else the empty text.
  void GetName(char (&text)[260]) const {
    if (num != 0 && den != 0)
      tplsnprintf(text, sizeof text, "%i:%i", num, den);
    else
      text[0] = 0;
  }
};
