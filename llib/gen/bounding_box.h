// LBoundingBox2T: a two-dimensional box as left, top, right, bottom (x1, y1,
// x2, y2); for integers the right and bottom edges are exclusive. Instances
// serve pixel rectangles (int) and drawing coordinates (float).
#pragma once

#include <algorithm>
#include <type_traits>

template <typename T>
struct LBoundingBox2T {
  T x1 = 0;
  T y1 = 0;
  T x2 = 0;
  T y2 = 0;

  LBoundingBox2T() = default;
  LBoundingBox2T(T left, T top, T right, T bottom) : x1(left), y1(top), x2(right), y2(bottom) {}

  T GetWidth() const { return Difference(x2, x1); }
  T GetHeight() const { return Difference(y2, y1); }

  // Width and height at least 0.
  bool IsValid() const { return x2 >= x1 && y2 >= y1; }
  // Width or height not above 0.
  bool IsEmpty() const { return !(x2 > x1) || !(y2 > y1); }

  // The common part of boxes that overlap or touch (a touching pair gives an
  // empty box); the all-zero box when they are apart.
  LBoundingBox2T GetIntersection(const LBoundingBox2T& other) const {
    if (x2 >= other.x1 && other.x2 >= x1 && y2 >= other.y1 && other.y2 >= y1) {
      return LBoundingBox2T(std::max(x1, other.x1), std::max(y1, other.y1), std::min(x2, other.x2),
                            std::min(y2, other.y2));
    }
    return LBoundingBox2T();
  }

  // The union; an invalid or empty box counts for nothing on either side.
  LBoundingBox2T& operator+=(const LBoundingBox2T& other) {
    if (!other.IsValid() || other.IsEmpty()) return *this;
    if (!IsValid() || IsEmpty()) {
      *this = other;
      return *this;
    }
    x1 = std::min(x1, other.x1);
    y1 = std::min(y1, other.y1);
    x2 = std::max(x2, other.x2);
    y2 = std::max(y2, other.y2);
    return *this;
  }

  bool operator==(const LBoundingBox2T&) const = default;

private:
  // Integers wrap instead of overflowing for boxes that span the whole range.
  static T Difference(T a, T b) {
    if constexpr (std::is_integral_v<T>) {
      return static_cast<T>(static_cast<std::make_unsigned_t<T>>(a) - static_cast<std::make_unsigned_t<T>>(b));
    } else {
      return a - b;
    }
  }
};

using LBoundingBox2i = LBoundingBox2T<int>;
using LBoundingBox2f = LBoundingBox2T<float>;
