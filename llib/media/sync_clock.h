// LSyncClockBase: the time line that the capture sources of one recording share,
// so that every device stamps its frames on it. It reads 0 at its start, which
// whoever starts a capture sets to the current tick count just before.
#pragma once

#include <cstdint>

class LSyncClockBase {
public:
  LSyncClockBase();
  virtual ~LSyncClockBase() = default;
  LSyncClockBase(const LSyncClockBase&) = default;
  LSyncClockBase& operator=(const LSyncClockBase&) = default;

  // Milliseconds since the start; a wrap of the 32-bit tick count in between does
  // not disturb it.
  virtual int GetTime() const;

  void Restart();

  uint32_t start;
};
