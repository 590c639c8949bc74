/*
 * Passes sound through while recording it in a ring that belongs to the owner. Since a seek moves
 * the write index by as many samples as the input moves, the ring holds at that index what was
 * last delivered for the position about to be read. A read with the pending flag set blends that
 * old sound into the new one, then stores the blend and clears the flag. The sources opened from
 * one owner share its ring, index and flag.
 */
#include "llib/media/cross_fade_source.h"

#include "llib/media/decibel.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/media/sample_codecs.h"

namespace {

// Works as a remainder because the ring size is a power of two.
constexpr int64_t kRingMask = LCrossFadeSource::kRingSamples - 1;

}  // namespace

LCrossFadeSource::LCrossFadeSource() {
  // Without a ring the sources made here play their input unfaded.
  ring.SetArrayCapacityLarge(kRingSamples);
  Clear();
}

void LCrossFadeSource::Clear() {
  if (ring.GetData()) ClearAudioBuffer(ring.GetData(), kRingSamples);
  writeIndex = 0;
}

LSoundSource LCrossFadeSource::OpenSource(LSoundSource& input) {
  return LSoundSource(new LSRCCrossFade(this, input, ring, writeIndex));
}

LSRCCrossFade::LSRCCrossFade(LCrossFadeSource* fadeOwner, const LSoundSource& source,
                             LArray<int>& history, int& index)
    : LSoundProcessBase(source), owner(fadeOwner), ring(history.GetData()), writeIndex(index) {}

void LSRCCrossFade::Read(int* buffer, int frames) {
  // The fade works in the caller's buffer, so reads of any size need no buffer of ours.
  input.Read(buffer, frames);
  int channels = GetChannels();
  if (channels > kMaxChannels || !ring) {
    owner->SetPending(false);
    return;
  }
  // Leaves the flag set, so the fade waits for a read that has frames, and keeps the division
  // below from dividing by zero.
  if (frames <= 0) return;
  int64_t count = int64_t(frames) * channels;
  if (owner->IsPending()) {
    // Rounded down, so the gains stop just short of their ends: 1000 frames give a step of 16777
    // and a last fade-in of 999 * 16777.
    int32_t step = kLGainUnity / frames;
    int32_t fadeIn = 0;
    int32_t fadeOut = kLGainUnity;
    for (int64_t j = 0; j < count; j += channels) {
      for (int c = 0; c < channels; ++c) {
        int old = ring[(writeIndex + j + c) & kRingMask];
        buffer[j + c] = lgain::Saturate(int64_t(LQ24Product(buffer[j + c], fadeIn)) +
                                        LQ24Product(old, fadeOut));
      }
      fadeOut -= step;
      fadeIn += step;
    }
    owner->SetPending(false);
  }
  // Must follow the fade, which still needs the old samples in these slots.
  for (int64_t j = 0; j < count; ++j) ring[(writeIndex + j) & kRingMask] = buffer[j];
  writeIndex = int((writeIndex + count) & kRingMask);
}

void LSRCCrossFade::Seek(int64_t frame) {
  int64_t before = input.GetPositionSample();
  input.SeekSample(frame);
  int64_t move = (frame - before) * GetChannels();
  // Whole turns of the ring are dropped and the sign is put back afterwards; a move of -2 from
  // index 0 ends at kRingSamples - 2.
  int64_t magnitude = (move < 0 ? -move : move) & kRingMask;
  int64_t index = writeIndex + (move < 0 ? -magnitude : magnitude);
  writeIndex =
      int(((index % LCrossFadeSource::kRingSamples) + LCrossFadeSource::kRingSamples) & kRingMask);
}
