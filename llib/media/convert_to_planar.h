// The de-interleaving of stereo sound for encoders that take planar input (one block
// of left samples, then one of right samples).
#pragma once

#include <cstddef>

// samples holds sampleCount interleaved 32-bit samples (left, right, left, ...); the
// first byteCount bytes of it are copied to scratch, which must hold them. Afterwards
// the first half holds the left channel and the second half the right. An odd count
// drops the last sample. True.
bool LConvertToPlanar(void* samples, void* scratch, size_t byteCount, size_t sampleCount);
