// Loudness normalising in two passes, as the sound cache uses it: the first pass
// passes the sound through while it measures the peak and, when it is released,
// writes the gain in percent that brings the peak to the target; the second pass
// applies that gain.
#pragma once

#include <cstdint>

#include "llib/media/sound_process.h"

// Targets in percent of full scale, 100 being a peak of 0x7FFF0.
struct LNormalizeSettings {
  int32_t mode = 0;  // 0 uses the first target, 1 the second, any other a target of 0
  int32_t target0 = 0;
  int32_t target1 = 0;
};

// What the first pass measures and, on destruction, writes into the caller's int.
class LSoundGetGainBase {
public:
  LSoundGetGainBase(const LNormalizeSettings& settings, int& result);
  ~LSoundGetGainBase();
  LSoundGetGainBase(const LSoundGetGainBase&) = delete;
  LSoundGetGainBase& operator=(const LSoundGetGainBase&) = delete;

protected:
  void NotePeak(int peak) {
    if (peak > largestPeak) largestPeak = peak;
  }

private:
  LNormalizeSettings settings;
  int32_t largestPeak = 0;
  int* result;
};

class LSoundGetGainSource : public LSoundProcessBase, public LSoundGetGainBase {
public:
  LSoundGetGainSource(const LSoundSource& input, const LNormalizeSettings& settings, int& result);
  void Read(int* buffer, int frames) override;
};

namespace LSoundNormalize {

namespace FirstPass {
// result is written when the returned source (and every copy of it) is released.
LSoundSource OpenSource(LSoundSource& input, LNormalizeSettings& settings, int& result);
}  // namespace FirstPass

namespace SecondPass {
// 100 percent gives the input itself.
LSoundSource OpenSource(LSoundSource& input, int percentage);
}  // namespace SecondPass

}  // namespace LSoundNormalize
