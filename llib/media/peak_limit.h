// The look-ahead peak limiter that keeps a chain within a magnitude before it
// reaches a player or a file. It reads three blocks (of 1/35 s, 1/70 s for a
// streaming input) ahead of what it delivers and ramps its gain linearly across
// each block, so the gain has fallen before a loud block arrives and recovers
// gradually after it; blocks that need no reduction pass unchanged.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/media/sound_process.h"

class LSPPeakLimit : public LSoundProcess {
public:
  explicit LSPPeakLimit(int maxSample) : limit(maxSample) {}
  // The input itself when it cannot exceed the limit.
  LSoundSource OpenSource(LSoundSource& input) override;

private:
  int limit;
};

class LSRCPeakLimit : public LSoundProcessBase {
public:
  // The limit is held within 0 and 0x3FFFFF.
  LSRCPeakLimit(const LSoundSource& input, int maxSample);

  void Read(int* buffer, int frames) override;
  void Seek(int64_t frame) override;
  int64_t GetPositionSample() override;
  int64_t GetEndSample() override;
  bool ControlMessage(int id, void* data) override;

  int GetBlockLength() const { return blockLength; }

private:
  int32_t GainForBlock(const int* block);
  void CalculateRamp();
  void Restart();
  void Rotate();

  int blockLength;      // N frames
  int lookAhead;        // 3N frames
  int position;         // p, within the current block
  LArray<int> current;  // the block being delivered
  LArray<int> next;
  LArray<int> third;
  int32_t gainBefore = 0;   // g0, of the block before the current one
  int32_t gainCurrent = 0;  // g1
  int32_t gainNext = 0;     // g2
  int32_t gainThird = 0;    // g3
  int32_t gain = 0;         // g, applied to the next frame
  int32_t step = 0;         // s, added after each frame
  bool limited = false;
};
