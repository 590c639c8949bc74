// LRandFast: Marsaglia's xorshift generator with four 32-bit words: cheap enough for a
// value per pixel. A default-made one takes its seeds from std::random_device, not from
// the standard library's process-wide generator, which other threads reseed.
#pragma once

#include <cstdint>
#include <random>

class LRandFast {
public:
  LRandFast() {
    std::random_device device;
    x_ = device();
    y_ = device();
    z_ = device();
    w_ = device();
    // An all-zero state would stay zero.
    if ((x_ | y_ | z_ | w_) == 0) w_ = 88675123u;
  }
  LRandFast(uint32_t x, uint32_t y, uint32_t z, uint32_t w) : x_(x), y_(y), z_(z), w_(w) {}

  uint32_t Next() {
    const uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
  }

private:
  uint32_t x_, y_, z_, w_;
};
