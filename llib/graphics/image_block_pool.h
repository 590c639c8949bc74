// LImageBlockPool: the large blocks that picture stores let go of, kept for the next
// store of the same size, so that a stream of pictures (an export, playback) reuses the
// pages it has instead of asking the system for fresh ones, zeroed and faulted in one by
// one, for every frame. Blocks below kLImageBlockPoolSmallest go straight to the heap.
// The pool keeps at most kLImageBlockPoolKeptBytes, and a block that no store has taken
// for kLImageBlockPoolIdleSeconds goes back to the system on the pool's next call, so
// that it holds little once the stream stops. A block is kept only after its owner has
// given it back: one block is never handed to two owners. Thread-safe.
#pragma once

#include <cstddef>

constexpr size_t kLImageBlockPoolSmallest = 1u << 20;
constexpr size_t kLImageBlockPoolKeptBytes = size_t(128) << 20;
constexpr double kLImageBlockPoolIdleSeconds = 3.0;

namespace LImageBlockPool {

// A block of at least that many bytes; null when memory is short.
unsigned char* Take(size_t bytes);
// Back from an owner that took it with the same byte count; null is ignored.
void Give(unsigned char* block, size_t bytes);
// What the pool holds now, in bytes.
size_t KeptBytes();
// Every kept block back to the system.
void Release();

}  // namespace LImageBlockPool
