/*
 * Compares, limits, saves and loads the settings of a modulated delay. Loading takes values as
 * stored, without limiting them; Clamped() returns a limited copy for that.
 */
#include "llib/media/modulated_delay_settings.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint16_t kChunkDelay = 0x2000, kChunkFrequency = 0x2001, kChunkDepth = 0x2002,
                   kChunkGain = 0x2003;
}  // namespace

bool LModulatedDelaySettings::Matches(const LModulatedDelaySettings& p) const {
  // Saving narrows the frequency to a float, so 0.1 returns as about 0.1000000015; the tolerance
  // still matches it.
  return delay == p.delay && depth == p.depth && gain == p.gain &&
         std::fabs(frequency - p.frequency) <= 0.01;
}

LModulatedDelaySettings LModulatedDelaySettings::Clamped(double highest) const {
  LModulatedDelaySettings c;
  c.delay = std::clamp(delay, 0, 100);
  c.depth = std::clamp(depth, 0, 100);
  c.gain = std::clamp(gain, 0, 100);
  // A NaN differs from itself, which this test catches because clamp would pass it through.
  // highest must not be below 0.
  c.frequency = frequency == frequency ? std::clamp(frequency, 0.0, highest) : 0.0;
  return c;
}

void LModulatedDelaySettings::Save(LSDFWriter<LOutputStreamFile>& writer) const {
  writer.WriteInt(kChunkDelay, delay);
  writer.WriteFloat(kChunkFrequency, static_cast<float>(frequency));
  writer.WriteInt(kChunkDepth, depth);
  writer.WriteInt(kChunkGain, gain);
}

void LModulatedDelaySettings::LoadChunk(LSDFReaderChunk<LInputStreamFile>& chunk) {
  int32_t v;
  float f;
  switch (chunk.GetID()) {
    case kChunkDelay:
      if (chunk.ReadInt(v)) delay = v;
      break;
    case kChunkFrequency:
      if (chunk.ReadFloat(f)) frequency = f;
      break;
    case kChunkDepth:
      if (chunk.ReadInt(v)) depth = v;
      break;
    case kChunkGain:
      if (chunk.ReadInt(v)) gain = v;
      break;
    default:
      break;
  }
}

void LModulatedDelaySettings::LoadInOrder(LSDFReaderChunkIterator<LInputStreamFile>& it) {
  int32_t v;
  float f;
  // If the chunks run out early, the remaining fields keep their values.
  for (int field = 0; field < 4 && it.IsValid(); ++field) {
    // The iterator already stands on the first chunk, so it advances just before the later three
    // and ends on the last one read.
    if (field > 0 && (!it.Next() || !it.IsValid())) break;
    auto& chunk = it.GetChunk();
    if (field == 1) {
      if (chunk.ReadFloat(f)) frequency = f;
    } else if (chunk.ReadInt(v)) {
      (field == 0 ? delay : field == 2 ? depth : gain) = v;
    }
  }
}
