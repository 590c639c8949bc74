#include "llib/media/sound_player_ring.h"

#include <algorithm>
#include <bit>

#include "llib/gen/ring_buffer_thread_unsafe.h"
#include "llib/media/buffer_levels.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/media/sample_codecs.h"

// Device samples are written as 32-bit little-endian values, the machine's own order.
static_assert(std::endian::native == std::endian::little);

LCARingBuffer::LCARingBuffer(int sampleRate, unsigned char channelCount) {
  ReInit(sampleRate, channelCount);
}

void LCARingBuffer::ReInit(int sampleRate, unsigned char channelCount) {
  (void)sampleRate;
  unsigned char count = std::max<unsigned char>(channelCount, 1);
  channels.store(count, std::memory_order_relaxed);
  capacityFrames.store(int(kSlots / count), std::memory_order_relaxed);
  readScratch.SetArraySize(size_t(kPieceFrames) * count);
  writeScratch.SetArraySize(size_t(kPieceFrames) * count);
}

int LCARingBuffer::GetFramesReadAvailable() const {
  return int(lringbuffer::ItemsReady(ring.GetReadIndex(), ring.GetWriteIndex(), ring.GetSlots()) /
             GetChannels());
}

int LCARingBuffer::GetFramesReadable() const {
  // The stop first: once it is gone, the write index of the cut is seen with it.
  uint32_t stop = readStop.load();
  uint32_t read = ring.GetReadIndex();
  uint32_t write = ring.GetWriteIndex();
  uint32_t ready = lringbuffer::ItemsReady(read, write, ring.GetSlots());
  if (stop != kNoStop) {
    uint32_t pastStop = lringbuffer::ItemsReady(stop, write, ring.GetSlots());
    ready = ready > pastStop ? ready - pastStop : 0;
  }
  return int(ready / GetChannels());
}

uint32_t LCARingBuffer::GetReadPlace(int frames, int* held) const {
  // One look at the reader serves both answers: measured apart, a read between them would
  // put the place past what the ring holds.
  uint32_t read = ring.GetReadIndex();
  int frameCount = int(lringbuffer::ItemsReady(read, ring.GetWriteIndex(), ring.GetSlots()) /
                       GetChannels());
  if (held != nullptr) *held = frameCount;
  frames = std::clamp(frames, 0, frameCount);
  return (read + uint32_t(frames) * GetChannels()) % ring.GetSlots();
}

void LCARingBuffer::StopReadingAt(uint32_t place) { readStop.store(place); }

void LCARingBuffer::CutAtReadStop() {
  uint32_t stop = readStop.load();
  if (stop == kNoStop) return;
  // The reader moves on towards the stop meanwhile, never past it: the end is sound.
  uint32_t read = ring.GetReadIndex();
  uint32_t write = ring.GetWriteIndex();
  bool passed = lringbuffer::ItemsReady(read, write, ring.GetSlots()) <
                lringbuffer::ItemsReady(stop, write, ring.GetSlots());
  ring.SetWriteIndex(passed ? read : stop);
  readStop.store(kNoStop);
}

int LCARingBuffer::GetFramesWriteAvailable() const {
  return int(lringbuffer::FreePlaces(ring.GetReadIndex(), ring.GetWriteIndex(), ring.GetSlots()) /
             GetChannels());
}

void LCARingBuffer::Write(LSoundSource& source, int frames) {
  int64_t left = std::max<int64_t>(source.GetEndSample() - source.GetPositionSample(), 0);
  int todo = int(std::min<int64_t>(frames, left));
  int count = GetChannels();
  while (todo > 0) {
    int piece = std::min(todo, kPieceFrames);
    source.Read(writeScratch, piece);
    ring.Write(writeScratch.GetData(), static_cast<unsigned long>(piece) * count);
    todo -= piece;
  }
}

void LCARingBuffer::Read(void* output, unsigned long* bytes, int frames, int gain,
                         LdB<signed char>& left, LdB<signed char>& right) {
  int count = GetChannels();
  int32_t* out = static_cast<int32_t*>(output);
  int* scratch = readScratch.GetData();
  while (frames > 0) {
    int piece = std::min(frames, kPieceFrames);
    int values = piece * count;
    ring.Read(scratch, static_cast<unsigned long>(values));
    left = GetBufferRMSDBChan(0, scratch, piece, count);
    right = GetBufferRMSDBChan(count > 1 ? 1 : 0, scratch, piece, count);
    GainAudioBufferQuick(gain, scratch, values);
    // Saturating, so a sample that a stage let past full scale clips instead of wrapping.
    ConvertSamplesOut(reinterpret_cast<LSF32*>(out), scratch, values);
    out += values;
    *bytes += static_cast<unsigned long>(values) * sizeof(int32_t);
    frames -= piece;
  }
}

void LCARingBuffer::Clear(bool keep, int64_t position, int frames) {
  (void)position;
  if (keep)
    ring.SetWriteIndex(ring.GetReadIndex() + uint32_t(frames) * GetChannels());
  else
    ring.SetReadIndex(ring.GetWriteIndex());
}
