// Ends a source at a given frame and fades its last half second down by 20 dB, as an
// exported sequence's sound ends when "FadeOutAudioExport" is on. The fade starts with
// the first read that begins within the last half second.
#pragma once

#include <cstdint>

#include "llib/media/fader.h"
#include "llib/media/sound_process.h"

class QMFadeOutSource : public LSoundProcessBase {
public:
  QMFadeOutSource(const LSoundSource& input, int64_t endFrame);

  void Read(int* buffer, int frames) override;
  // The smaller of the input's end and the end frame.
  int64_t GetEndSample() override;

  int GetFadeLength() const { return fadeLength; }

private:
  int64_t endFrame;
  int fadeLength;  // F: half a second
  LFader fader;
};
