// Channel conversion of a source: stereo mixed down to mono, mono copied to both
// channels, and every other pair mapped channel by channel (output channel c takes
// input channel c mod the input's count, so 6 to 2 keeps the front pair and 2 to 6
// repeats it). Rate, length and largest magnitude stay the input's.
#pragma once

#include "llib/gen/arrays.h"
#include "llib/media/sound_process.h"

// (left + right) / 2 per frame, truncating toward zero; summed in 64 bits so that loud
// mixes cannot wrap.
void MixStereoToMono(const int* from, int* to, int frames);
// Each sample to both channels.
void CopyMonoToStereo(const int* from, int* to, int frames);

class LSPConvChannels : public LSoundProcess {
public:
  explicit LSPConvChannels(unsigned char targetChannels) : target(targetChannels) {}
  // The input itself when it has failed, when the counts are equal or the target is 0.
  LSoundSource OpenSource(LSoundSource& input) override;

private:
  unsigned char target;
};

class LSRCConvChannels : public LSoundProcessBase {
public:
  // A target of 0 gives one channel and error 3.
  LSRCConvChannels(const LSoundSource& input, unsigned char targetChannels);
  // Reads of any size, in pieces of the work buffer.
  void Read(int* buffer, int frames) override;

protected:
  // Writes frames output frames from the input's frames in `from`.
  virtual void Convert(const int* from, int* to, int frames) = 0;

  static constexpr int kPiece = 8192;
  LArray<int> work;  // kPiece frames of the input's channels
};

class LSRCConvStereoMono : public LSRCConvChannels {
public:
  explicit LSRCConvStereoMono(const LSoundSource& input) : LSRCConvChannels(input, 1) {}

protected:
  void Convert(const int* from, int* to, int frames) override;
};

class LSRCConvMonoStereo : public LSRCConvChannels {
public:
  explicit LSRCConvMonoStereo(const LSoundSource& input) : LSRCConvChannels(input, 2) {}

protected:
  void Convert(const int* from, int* to, int frames) override;
};

class LSRCConvChannelsN : public LSRCConvChannels {
public:
  LSRCConvChannelsN(const LSoundSource& input, unsigned char targetChannels)
      : LSRCConvChannels(input, targetChannels) {}

protected:
  void Convert(const int* from, int* to, int frames) override;
};
