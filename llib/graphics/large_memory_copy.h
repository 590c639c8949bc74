// Copies of whole frames: large blocks go through 128-byte SSE2 blocks with
// stores that bypass the cache, so that copying a frame does not evict the
// working set; everything else is an ordinary memory copy.
#pragma once

#include <cstddef>

// Below this a block fits the cache with room to spare, and bypassing the cache only
// sends to memory what the next reader would have found there: a 1080p I420 frame
// copies in about two thirds of the time the ordinary way.
constexpr unsigned long kLOptLargeMemCpyBypassBytes = 4ul << 20;

void* LOptLargeMemCpy(void* destination, const void* source, unsigned long n);
// n / 128 whole blocks between 16-byte aligned addresses; n is at least 128.
void LOptLargeMemCpySSE2(void* destination, const void* source, unsigned long n);
