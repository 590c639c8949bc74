// Points of two coordinates: LPointTemplate (LPoint for whole pixels), and
// LPointListableTemplate, a point that an owning list can hold.
#pragma once

#include "llib/gen/owning_list.h"

template <typename T>
struct LPointTemplate {
  T x = 0;
  T y = 0;

  LPointTemplate() = default;
  LPointTemplate(T px, T py) : x(px), y(py) {}
  bool operator==(const LPointTemplate&) const = default;
};

using LPoint = LPointTemplate<int>;

template <typename T>
class LPointListableTemplate : public LListable, public LPointTemplate<T> {
public:
  LPointListableTemplate() = default;
  LPointListableTemplate(T px, T py) : LPointTemplate<T>(px, py) {}
};
