// The ring between a player's feeding thread and its output: the feeding thread reads the
// source into it in small writes, the render callback takes frames out, applies the
// playback volume, measures the levels for the meters and converts them for the device.
// One writer and one reader, and no lock: a resynchronisation that cuts the ring first
// stops the reader at the cut (StopReadingAt), so that the reader never takes what the cut
// throws away, and cuts once no read that began before runs (CutAtReadStop).
#pragma once

#include <atomic>
#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/media/decibel.h"
#include "llib/media/sound_source.h"
#include "llib/unix/ring_buffer.h"

class LCARingBuffer {
public:
  static constexpr uint32_t kSlots = 262144;  // values, one of them always free
  static constexpr int kPieceFrames = 8192;

  // The rate is not used.
  LCARingBuffer(int sampleRate, unsigned char channels);
  LCARingBuffer(const LCARingBuffer&) = delete;
  LCARingBuffer& operator=(const LCARingBuffer&) = delete;

  // A new channel count; what the ring holds stays.
  void ReInit(int sampleRate, unsigned char channels);

  // Writes up to `frames` frames (no more than the source has left); the caller has made
  // sure they fit.
  void Write(LSoundSource& source, int frames);
  // Takes `frames` frames (the caller has made sure they are there) times the quick gain
  // (512 is unity) into output as 32-bit device samples, saturated; bytes grows by what
  // was written. The levels are the RMS of channels 0 and 1 (0 for mono) of the last piece.
  void Read(void* output, unsigned long* bytes, int frames, int gain, LdB<signed char>& left,
            LdB<signed char>& right);
  // keep: the ring is cut to the first `frames` frames it holds; otherwise it is emptied.
  // Only while nothing reads.
  void Clear(bool keep, int64_t position, int frames);

  // The writer, while it writes nothing: the place `frames` frames (no more than the ring
  // holds) past the reader's present one, with what the ring holds in `held`;
  // and a stop there for the reader.
  uint32_t GetReadPlace(int frames, int* held = nullptr) const;
  void StopReadingAt(uint32_t place);
  // The writer, once no read that began before StopReadingAt runs: the ring ends at the
  // stop, or where the reader is when it had passed the stop already; the stop goes.
  void CutAtReadStop();

  // What the reader may take: what the ring holds up to the stop, if one is set.
  int GetFramesReadable() const;
  // What the ring holds, for the writer.
  int GetFramesReadAvailable() const;
  int GetFramesWriteAvailable() const;
  int GetCapacityFrames() const { return capacityFrames.load(std::memory_order_relaxed); }
  unsigned char GetChannels() const { return channels.load(std::memory_order_relaxed); }
  int GetKeptFrames() const { return keptFrames.load(std::memory_order_relaxed); }
  void SetKeptFrames(int frames) { keptFrames.store(frames, std::memory_order_relaxed); }

private:
  LRingBuffer<int32_t> ring{kSlots - 1, true};
  LArray<int> readScratch;
  LArray<int> writeScratch;
  std::atomic<unsigned char> channels{0};
  std::atomic<int> capacityFrames{0};
  std::atomic<int> keptFrames{0};
  static constexpr uint32_t kNoStop = UINT32_MAX;
  std::atomic<uint32_t> readStop{kNoStop};
};
