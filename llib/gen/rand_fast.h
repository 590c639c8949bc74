// LRandFast: Marsaglia's xorshift generator with four 32-bit words: cheap enough for a
// value per pixel, seeded from rand so that the program's one seeding governs it too.
#pragma once

#include <cstdint>
#include <cstdlib>

class LRandFast {
public:
  LRandFast() : x_(uint32_t(rand())), y_(uint32_t(rand())), z_(uint32_t(rand())), w_(uint32_t(rand())) {}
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
