// LBlowFish: the Blowfish block cipher in electronic-codebook mode, used for
// the passwords of the settings store. Each 8-byte block is two 32-bit halves
// read and written little-endian, the layout every stored password has.
#pragma once

#include <cstddef>
#include <cstdint>

class LBlowFish {
public:
  // The published initial tables, keyed with nothing yet.
  LBlowFish();

  // The standard key schedule over the key's bytes up to its terminator; only
  // the first 72 bytes count. An empty or null key leaves the state as it was.
  void SetKey(const char* key);

  // In place, ceil(length / 8) blocks: a length that is no multiple of 8 is
  // processed up to the next one, so the caller pads the buffer.
  void Encode(void* buffer, size_t length) const;
  void Decode(void* buffer, size_t length) const;

  // One block on its two halves, as the published algorithm states it.
  void EncryptBlock(uint32_t& left, uint32_t& right) const;
  void DecryptBlock(uint32_t& left, uint32_t& right) const;

private:
  uint32_t Round(uint32_t x) const {
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
  }

  uint32_t p_[18];
  uint32_t s_[4][256];
};
