// The library's own min and max of two values. On a tie they answer the
// second argument, which matters for values that compare equal but differ
// (a level of -0.0 dB against 0.0 dB, a time object with other fields).
#pragma once

template <class T>
constexpr T max(T a, T b) {
  return a > b ? a : b;
}

template <class T>
constexpr T min(T a, T b) {
  return a < b ? a : b;
}
