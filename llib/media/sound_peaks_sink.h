// Peak files: for every block of 256 frames one record of two bytes per channel, the
// positive peak min(255, max >> 11) and the negative one min(255, (-min) >> 11), with max
// and min starting at 0 in each block; no header. The sound cache writes one beside each
// decoded sound, and the waveform displays draw from it while it may still grow.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/media/sound_sink.h"
#include "llib/unix/open_file.h"

constexpr int kLPeakBlockFrames = 256;

// A peak byte of a sample magnitude: 255 is full scale.
inline unsigned char LPeakByte(int64_t magnitude) {
  return static_cast<unsigned char>(magnitude >= (int64_t(255) << 11) ? 255
                                    : magnitude < 0                   ? 0
                                                                      : magnitude >> 11);
}

class QMSoundPeaksSink : public LSoundSinkBase {
public:
  // Creates the file or cuts it to nothing; the sink fails when it cannot.
  QMSoundPeaksSink(int sampleRate, unsigned char channels, const char* path);
  // Writes the record of a last, partial block.
  ~QMSoundPeaksSink() override;

  // Records go out at the end of each call, so the file keeps up with the sound.
  void Write(const int* buffer, int frames) override;
  // Goes on with the record of the frame's block, its peaks so far forgotten: a sound
  // written again from there gives the peaks of what is written.
  void Seek(int64_t frame) override;
  // Writes the record of a partial block now, so that its failure can be reported.
  bool Finish() override;

private:
  void EndBlock();
  void Flush();

  LWriteFile file_;
  int blockFrames_ = 0;
  std::vector<int> maximum_;
  std::vector<int> minimum_;
  std::vector<unsigned char> records_;
};
