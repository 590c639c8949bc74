// How much memory the system can still hand out without swapping ("MemAvailable" of
// /proc/meminfo): caches of open decoders shrink by it, where the data-size limit tells
// nothing on 64-bit Linux.
#pragma once

#include <cstdint>

// Bytes; all ones when the figure cannot be read.
uint64_t LMemoryGetAvailableSize();
// The figure out of a /proc/meminfo text; all ones when it has none.
uint64_t LMemoryParseAvailableSize(const char* meminfo);
