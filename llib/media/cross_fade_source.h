// A long history of what a player has delivered, so that when the player moves its
// source back to read a stretch again after a change made while playing, the new sound
// fades in over the old sound of the same positions within one read instead of
// clicking. The owner sets the pending flag after moving back; the ring of 2^21 samples
// follows the input's positions across seeks.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/media/sound_process.h"

class LCrossFadeSource {
public:
  static constexpr int kRingSamples = 1 << 21;

  LCrossFadeSource();

  // Zeroes the ring and its write index; when playback stops.
  void Clear();
  void SetPending(bool on) { pending = on; }
  bool IsPending() const { return pending; }
  // A source over the input that shares this history; this object outlives it.
  LSoundSource OpenSource(LSoundSource& input);

  const int* GetRing() const { return ring.GetData(); }
  int GetWriteIndex() const { return writeIndex; }

private:
  bool pending = false;
  LArray<int> ring;
  int writeIndex = 0;
};

class LSRCCrossFade : public LSoundProcessBase {
public:
  LSRCCrossFade(LCrossFadeSource* owner, const LSoundSource& input, LArray<int>& ring,
                int& writeIndex);

  // Sources of more than 32 channels pass through and leave the ring alone.
  void Read(int* buffer, int frames) override;
  // Moves the write index with the input, so ring positions keep matching input positions.
  void Seek(int64_t frame) override;

private:
  static constexpr int kMaxChannels = 32;

  LCrossFadeSource* owner;
  int* ring;  // null when the owner could not have one
  int& writeIndex;
};
