// The working sources of keyframed amplify and pan: between two points the gain moves
// linearly (in gain, not dB) from one level to the next, but from or to silence linearly
// in dB from -100 dB at the silent point, as a clip's fade does; before the first point
// and after the last the sound is left as read. Each read finds its segment from the
// input's position, so seeks need nothing of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/effects/envelope_point.h"
#include "llib/gen/owning_list.h"
#include "llib/media/sound_process.h"

class LSRCGainEnvelope : public LSoundProcessBase {
public:
  // The points must not be empty; they are copied.
  LSRCGainEnvelope(LSoundSource& input, LList<LEnvelopePointVol>& points);
  void Read(int* buffer, int frames) override;

private:
  void ProcessVolume(int* buffer, int frames);

  std::vector<int64_t> frames_;
  std::vector<int32_t> gains_;
  std::vector<double> dbs_;  // of each point, -100 for silence
};

// Works on two-channel frames; others are left as read.
class LSRCPanEnvelope : public LSoundProcessBase {
public:
  LSRCPanEnvelope(LSoundSource& input, LList<LEnvelopePointPan>& points);
  void Read(int* buffer, int frames) override;

private:
  void ProcessPan(int* buffer, int frames);

  std::vector<int64_t> frames_;
  std::vector<int32_t> left_;
  std::vector<int32_t> right_;
};
