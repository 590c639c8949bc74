#include "engine/alpha_blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Single precision in the order the stored pictures were made with, so that the
// rounding (128 over 255 gives 254) stays the same.
struct AlphaTable {
  unsigned char entries[256 * 256];
  AlphaTable() {
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) {
        const float over = std::max(0.0f, (float(b) / 255.0f) * (float(a) / -255.0f + 1.0f) * 255.0f);
        entries[a * 256 + b] = (unsigned char)std::min(255, a + int(over));
      }
  }
};

const AlphaTable& Table() {
  static const AlphaTable table;
  return table;
}

}  // namespace

const unsigned char* const arAlphaMultiplyAddLookup = Table().entries;

void QMAlphaBlendB8G8R8A8(unsigned char* destination, const unsigned char* source, unsigned long bytes) {
  const unsigned char* table = arAlphaMultiplyAddLookup;
  for (unsigned long i = 0; i + 4 <= bytes; i += 4) {
    const unsigned a = source[i + 3];
    if (a == 255) {
      std::memcpy(destination + i, source + i, 4);
    } else if (a != 0) {
      unsigned char* d = destination + i;
      const unsigned keep = 255 - a;
      d[0] = (unsigned char)((d[0] * keep + source[i] * a) / 255);
      d[1] = (unsigned char)((d[1] * keep + source[i + 1] * a) / 255);
      d[2] = (unsigned char)((d[2] * keep + source[i + 2] * a) / 255);
      d[3] = table[a * 256 + d[3]];
    }
  }
}

QMAlphaBlendB8G8R8A8Thread::QMAlphaBlendB8G8R8A8Thread() { done_.Set(); }

QMAlphaBlendB8G8R8A8Thread::~QMAlphaBlendB8G8R8A8Thread() { StopThreadNow(); }

void QMAlphaBlendB8G8R8A8Thread::Blend(unsigned char* destination, const unsigned char* source,
                                       unsigned long bytes) {
  destination_ = destination;
  source_ = source;
  bytes_ = bytes;
  done_.Reset();
  start_.Set();
  if (!IsRunning() && !StartSame()) {
    // Without a thread the caller does the work itself.
    start_.Reset();
    QMAlphaBlendB8G8R8A8(destination, source, bytes);
    done_.Set();
  }
}

void QMAlphaBlendB8G8R8A8Thread::WaitForBlend() { ProcessWaitSignal(done_, 0xFFFFFFFFu); }

void QMAlphaBlendB8G8R8A8Thread::ThreadFunction() {
  while (!IsToStop()) {
    ProcessWaitSignal(start_, 0xFFFFFFFFu);
    if (IsToStop()) break;
    if (!start_.IsSignaled()) continue;
    start_.Reset();
    QMAlphaBlendB8G8R8A8(destination_, source_, bytes_);
    done_.Set();
  }
}
