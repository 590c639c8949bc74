// Speaker layouts and the mix between them: a layout names which speakers a source's
// channels feed (mono up to 7.1), as the decoding library's channel masks do, and the mix
// stage turns a source of one layout into one of another at the same rate (5.1 down to
// stereo with the centre and surrounds folded in, stereo up to 5.1, ...), through the
// library's resampler with its standard matrices, normalised so that the mix cannot
// exceed the input's full scale.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/media/ffmpeg_types.h"
#include "llib/media/sound_process.h"

enum LSpeakerLayout : int {
  kLSpeakerLayoutUnknown = -1,
  kLSpeakerLayoutMono = 0,
  kLSpeakerLayoutStereo,
  kLSpeakerLayout2Point1,
  kLSpeakerLayoutSurround,  // 3.0: left, right, centre
  kLSpeakerLayout4Point0,   // left, right, centre, back centre
  kLSpeakerLayoutQuad,      // left, right, back left, back right
  kLSpeakerLayout5Point0,
  kLSpeakerLayout5Point0Back,
  kLSpeakerLayout5Point1,
  kLSpeakerLayout5Point1Back,
  kLSpeakerLayout6Point1,
  kLSpeakerLayout7Point1,
};

// Unknown for a mask outside the list.
LSpeakerLayout LSpeakerLayoutFromFFmpeg(uint64_t channelLayout);
// The library's mask of a layout; 0 for unknown.
uint64_t LSpeakerLayoutToFFmpeg(LSpeakerLayout layout);
int LSpeakerLayoutChannels(LSpeakerLayout layout);
// The library's default layout of a channel count, unknown where it has none.
LSpeakerLayout LSpeakerLayoutDefault(int channels);

class LPRSurroundSoundMix : public LSoundProcess {
public:
  LPRSurroundSoundMix(LSpeakerLayout from, LSpeakerLayout to) : from_(from), to_(to) {}
  // The input itself when it has failed or the layouts are equal; an error source (code 3)
  // when a layout is unknown, does not match the input's channels or the library cannot
  // mix them.
  LSoundSource OpenSource(LSoundSource& input) override;

private:
  LSpeakerLayout from_, to_;
};

class LSRCSurroundSoundMix : public LSoundProcessBase {
public:
  // Check IsOpen: the library may refuse the pair.
  LSRCSurroundSoundMix(const LSoundSource& input, LSpeakerLayout from, LSpeakerLayout to);
  ~LSRCSurroundSoundMix() override;

  bool IsOpen() const { return mixer_ != nullptr; }
  void Read(int* buffer, int frames) override;

private:
  static constexpr int kPiece = 8192;
  SwrContext* mixer_ = nullptr;
  std::vector<int> work_;
};
