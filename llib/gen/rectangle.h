// LRectangle: the integer rectangle of the window layer, painting and image
// code: left, top, right, bottom in pixels, right and bottom exclusive, so the
// width is right - left. A plain value, copied freely. LRectangleF: the same
// edges as doubles, for shapes placed over a preview at fractional positions.
#pragma once

#include <algorithm>
#include <cstdint>

struct LRectangle {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr LRectangle() = default;
  constexpr LRectangle(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

  constexpr int32_t GetWidth() const { return right - left; }
  constexpr int32_t GetHeight() const { return bottom - top; }

  // Overlap with a non-empty area; touching edges do not intersect.
  constexpr bool Intersect(const LRectangle& other) const {
    return std::max(left, other.left) < std::min(right, other.right) &&
           std::max(top, other.top) < std::min(bottom, other.bottom);
  }

  // Moved (and shrunk only where it is larger) so that it lies inside bounds.
  constexpr LRectangle ForceInside(const LRectangle& bounds) const {
    int32_t w = std::min(GetWidth(), bounds.GetWidth());
    int32_t h = std::min(GetHeight(), bounds.GetHeight());
    int32_t l = left;
    if (l < bounds.left)
      l = bounds.left;
    else if (right > bounds.right)
      l = bounds.right - w;
    int32_t t = top;
    if (t < bounds.top)
      t = bounds.top;
    else if (bottom > bounds.bottom)
      t = bounds.bottom - h;
    return LRectangle(l, t, l + w, t + h);
  }

  constexpr bool operator==(const LRectangle&) const = default;
};

struct LRectangleF {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  constexpr LRectangleF() = default;
  constexpr LRectangleF(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}

  // Both x divided by dx, both y by dy.
  constexpr LRectangleF Divide(double dx, double dy) const {
    return LRectangleF(left / dx, top / dy, right / dx, bottom / dy);
  }
  // (1 - t) x this + t x other, edge by edge.
  constexpr LRectangleF Interpolate(const LRectangleF& other, double t) const {
    return LRectangleF((1 - t) * left + t * other.left, (1 - t) * top + t * other.top,
                       (1 - t) * right + t * other.right, (1 - t) * bottom + t * other.bottom);
  }
  constexpr bool operator==(const LRectangleF&) const = default;
};
