// The library's millisecond tick count: wall-clock time in milliseconds,
// wrapped to 32 bits (so a clock set back moves it back too).
#pragma once

#include <cstdint>

// seconds * 1000 + microseconds / 1000.
uint32_t LGetTickCountMS();
// The same with the microseconds taken to the nearest millisecond.
uint32_t LGetTickCountMSAccurate();
