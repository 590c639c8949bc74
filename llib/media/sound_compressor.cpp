/*
 * Lowers the level of loud sound by a gain that is looked up per block and ramped per frame.
 * LSPDRCSimple holds the settings, saves and loads them, and hands them to a new
 * LSRCCompressorSimple in OpenSource. That source builds its gain table once, then works from two
 * buffers: Read plays the current block while NextBlock has already measured the one after it and
 * set the ramp toward its gain. Levels and limits are reckoned in dB, the gains applied to samples
 * in Q24. A seek discards both buffers, and the next Read fills them again.
 */
#include "llib/media/sound_compressor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "llib/gen/formatter.h"
#include "llib/media/buffer_levels.h"
#include "llib/media/gain_arithmetic.h"

namespace {

// SaveToSDF writes these numbers into files and LoadValueChunk matches them, so changing one would
// leave saved settings unread.
constexpr uint16_t kChunkThreshold = 0x2000, kChunkFactor = 0x2001, kChunkAttack = 0x2002, kChunkLimit = 0x2003,
                   kChunkRelease = 0x2006;
// 20 ms is 960 frames at 48000 Hz; the cap of 4096 takes effect above 204,800 Hz.
constexpr int kBlockMs = 20, kLongestBlock = 4096;
// The largest change of gain per block is this many dB over the attack or release time.
constexpr float kGainChangeDB = 10.0f;
constexpr int kLargestOutput = 4194303;

// factor is the multiplier per dB above the threshold, not a ratio: 1.0 leaves the gain at unity
// until the limit is reached.
struct Preset {
  const char* name;
  int threshold;
  double factor;
  int64_t attack;
  int limit;
};
constexpr Preset kPresets[2] = {{"General Voice Level", -10, 1.0, 100, 4}, {"TV / Radio Advertisement", -6, 1.0, 100, 3}};

LdB<signed char> FromLin(int32_t gain) {
  LdB<signed char> db;
  db.SetLin(gain);
  return db;
}

// Takes a gain still scaled by kLGainUnity, as the table's running value is: half of unity comes
// out at about -6 dB.
int WholeDB(double gain) {
  LdB<signed char> db;
  db.SetLinFloat(gain / kLGainUnity);
  return db.GetDB();
}

}  // namespace

LSPDRCSimple::LSPDRCSimple(const LdB<signed char>& thresholdDB, double ratio, LSoundTime attackTime,
                           LSoundTime releaseTime, const LdB<signed char>& limitDB)
    : threshold(thresholdDB), factor(GetGainFromRatio(ratio)), attack(attackTime), release(releaseTime),
      limit(limitDB) {}

// For a slope of n:1 the value is 1 - 1/n: 3:1 gives 0.666666. The default of 0 becomes a factor
// of 1, no reduction by slope.
double LSPDRCSimple::GetRatioByIndex(int index) {
  switch (index) {
    case 1: return 0.333333;
    case 2: return 0.5;
    case 3: return 0.666666;
    case 4: return 0.75;
    case 5: return 0.8;
    case 6: return 1.0;
    default: return 0;
  }
}

double LSPDRCSimple::GetGainFromRatio(double ratio) { return std::pow(10.0, ratio / -20.0); }

LSoundSource LSPDRCSimple::OpenSource(LSoundSource& input) {
  // The exact comparison with 1.0 works because a ratio of 0 gives pow(10, 0), exactly 1, which
  // also survives being saved as a float.
  if (bypass || (threshold.GetDB() < -59 && limit.GetDB() >= 0 && factor == 1.0)) return input;
  // The settings are taken over here, so later parameter changes do not reach a source already
  // open.
  return LSoundSource(new LSRCCompressorSimple(input, threshold, factor, static_cast<int>(attack.GetTime()),
                                               static_cast<int>(release.GetTime()), limit));
}

char* LSPDRCSimple::GetName(char* buffer) {
  tplsnprintf(buffer, 260, "Compressor");
  return buffer;
}

// The constructor expects a ratio, so it gets a placeholder 0 and the factor is copied directly;
// going back through a logarithm could change its last digits.
LPtr<LSoundProcess> LSPDRCSimple::GetNewCopy() const {
  auto* copy = new LSPDRCSimple(threshold, 0, attack, release, limit);
  copy->factor = factor;
  return LPtr<LSoundProcess>(copy);
}

// The caller's value must have the exact type for its index, as memcpy takes one byte for dB, a
// double for the ratio and four bytes for a time. A null value or unknown index changes nothing.
void LSPDRCSimple::SetParameterByIndex(int index, const void* value) {
  if (!value) return;
  signed char db;
  double ratio;
  int32_t ms;
  switch (index) {
    case 0:
    case 3:
      std::memcpy(&db, value, sizeof db);
      (index == 0 ? threshold : limit) = LdB<signed char>(db);
      break;
    case 1:
      std::memcpy(&ratio, value, sizeof ratio);
      factor = GetGainFromRatio(ratio);
      break;
    case 2:
    case 4:
      std::memcpy(&ms, value, sizeof ms);
      (index == 2 ? attack : release) = LSoundTime(ms);
      break;
    default:
      break;
  }
}

void LSPDRCSimple::GetParameterByIndex(int index, LSoundProcessParameter* parameter) {
  if (!parameter) return;
  switch (index) {
    case 0:
    case 3:
      parameter->Init<LdB<signed char>>(kLSoundParameterDB, LdB<signed char>(-60), LdB<signed char>(0),
                                        index == 0 ? "Threshold" : "Limit", "dB");
      parameter->SetValue<LdB<signed char>>(index == 0 ? threshold : limit);
      break;
    case 1:
      parameter->Init<double>(kLSoundParameterDouble, 1.0, 5.0, "Ratio", "");
      // Inverts GetGainFromRatio, then fits the result to the range offered: a ratio of 0.5 is
      // reported as 1.
      parameter->SetValue<double>(std::clamp(-20.0 * std::log10(factor), 1.0, 5.0));
      break;
    case 2:
    case 4:
      parameter->Init<LSoundTime>(kLSoundParameterTime, LSoundTime(1), LSoundTime(1000),
                                  index == 2 ? "Attack Time" : "Release Time", "");
      parameter->SetValue<LSoundTime>(index == 2 ? attack : release);
      break;
    default:
      break;
  }
}

void LSPDRCSimple::SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const {
  LSoundProcess::SaveToSDF(writer);
  writer.WriteInt(kChunkThreshold, threshold.GetLin());
  // The factor itself is stored, not the ratio, and both loaders assign it back without
  // conversion.
  writer.WriteFloat(kChunkFactor, static_cast<float>(factor));
  writer.WriteInt(kChunkAttack, static_cast<int32_t>(attack.GetTime()));
  writer.WriteInt(kChunkRelease, static_cast<int32_t>(release.GetTime()));
  writer.WriteInt(kChunkLimit, limit.GetLin());
}

void LSPDRCSimple::LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) {
  int32_t v;
  float f;
  switch (chunk.GetID()) {
    case kChunkThreshold:
      if (chunk.ReadInt(v)) threshold = FromLin(v);
      break;
    case kChunkFactor:
      if (chunk.ReadFloat(f)) factor = f;
      break;
    case kChunkAttack:
      if (chunk.ReadInt(v)) attack = LSoundTime(v);
      break;
    case kChunkLimit:
      if (chunk.ReadInt(v)) limit = FromLin(v);
      break;
    case kChunkRelease:
      if (chunk.ReadInt(v)) release = LSoundTime(v);
      break;
    default:  // 0x2004 and 0x2005 among them: left unread
      break;
  }
}

// Goes by position and checks no chunk IDs. The release time has no place in this sequence and
// keeps its value, and the iterator is left on the limit's chunk, not past it.
void LSPDRCSimple::LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) {
  int32_t v;
  float f;
  if (it.IsValid() && it.GetChunk().ReadInt(v)) threshold = FromLin(v);
  if (it.IsValid()) it.Next();
  if (it.IsValid() && it.GetChunk().ReadFloat(f)) factor = f;
  if (it.IsValid()) it.Next();
  if (it.IsValid() && it.GetChunk().ReadInt(v)) attack = LSoundTime(v);
  if (it.IsValid()) it.Next();
  if (it.IsValid() && it.GetChunk().ReadInt(v)) limit = FromLin(v);
}

void LSPDRCSimple::GetPresetsName(int index, char* buffer) {
  if (index < 0 || index > 1 || !buffer) return;
  tplsnprintf(buffer, 260, "%s", kPresets[index].name);
}

void LSPDRCSimple::SetPreset(int index) {
  if (index < 0 || index > 1) return;
  threshold = kPresets[index].threshold;
  factor = kPresets[index].factor;
  attack = LSoundTime(kPresets[index].attack);
  limit = kPresets[index].limit;
}

// Release is not compared, matching SetPreset, which does not set it. The factor has a tolerance:
// 0.995 still matches 1.0.
int LSPDRCSimple::GetIndexInPreset() {
  for (int i = 0; i < 2; ++i) {
    const Preset& p = kPresets[i];
    if (p.threshold == threshold.GetDB() && p.limit == limit.GetDB() && p.attack == attack.GetTime() &&
        std::fabs(p.factor - factor) <= 0.01)
      return i;
  }
  return -1;
}

LCompressorTableGain::LCompressorTableGain(const LdB<signed char>& thresholdDB, double factor,
                                           const LdB<signed char>& limitDB) {
  // Entry i belongs to level i - 128, so this first loop fills the levels below the threshold with
  // unity.
  const int t = thresholdDB.GetDB(), ceiling = limitDB.GetDB();
  int i = 0;
  for (; i <= t + 127; ++i) gains[i] = kLGainUnity;
  double g = kLGainUnity;
  while (i <= 255) {
    gains[i] = static_cast<int32_t>(g);
    g *= factor;
    // g has just been multiplied for the entry after i, whose level is i - 127. With threshold
    // -10, factor 1 and limit 4, the loop ends once level 4 would come out at 4; level 4 keeps
    // unity, and level 5 is the first to get 0.8913.
    const int level = std::clamp(i - 127, -127, 127);
    const int out = std::clamp(level + WholeDB(g), -127, 127);
    ++i;
    if (out >= ceiling) break;
  }
  // Above the limit about 1 dB less gain per dB keeps the output near it.
  for (; i <= 255; ++i) {
    gains[i] = static_cast<int32_t>(g);
    g *= 0.8913;
  }
}

int LCompressorTableGain::GetGainDB(int levelDB) const { return FromLin(GetGain(levelDB)).GetDB(); }

// readIndex starts at the block's end so that the first Read calls NextBlock. The buffers are
// sized from block, which therefore has to stay declared before them.
LSRCCompressorSimple::LSRCCompressorSimple(const LSoundSource& source, const LdB<signed char>& threshold,
                                           double factor, int attackMs, int releaseMs, const LdB<signed char>& limit)
    : LSoundProcessBase(source), table(threshold, factor, limit),
      // A block of at least one frame, even at rates below 50 Hz.
      block(static_cast<int>(std::clamp<int64_t>(int64_t(source.GetSampleRate()) * kBlockMs / 1000, 1, kLongestBlock))),
      current(new int[size_t(block) * source.GetChannels()]()), next(new int[size_t(block) * source.GetChannels()]()),
      readIndex(block), attack(attackMs), release(releaseMs) {
  SetMaxSample(kLargestOutput);
}

float LSRCCompressorSimple::LimitedGainDB(int tableDB) const {
  float g = static_cast<float>(tableDB);
  // A time of 0 sets no limit on the change. The gain's own direction picks the limit (by
  // the level's, a quiet stretch after a loud one was held back for one block only), and
  // the gain is kept in fractions of a dB: rounded to whole ones, a release's 0.4 dB a
  // block never moved it at all.
  if (g > previousGainDB) {
    // With 500 ms the gain rises at most 0.4 dB per block, so 12 dB takes 30 blocks, or 0.6 s.
    if (release != 0) g = std::min(g, previousGainDB + kGainChangeDB * kBlockMs / static_cast<float>(release));
  } else {
    // With 45 ms it falls at most 4.44 dB per block: from 0 toward -30 it passes -4.44 and -8.89
    // and arrives in the seventh block.
    if (attack != 0) g = std::max(g, previousGainDB - kGainChangeDB * kBlockMs / static_cast<float>(attack));
  }
  return std::clamp(g, -127.0f, 127.0f);
}

// Makes the block to be played current, reads the one after it and sets the ramp. On the first
// call it fills both buffers and starts at the table's gain, with no attack or release limit.
void LSRCCompressorSimple::NextBlock() {
  const unsigned char channels = GetChannels();
  if (first) {
    input.Read(current.get(), block);
    const int level = GetBufferRMSDB(current.get(), block, channels).GetDB();
    const int g = table.GetGainDB(level);
    gain = blockStartGain = LdB<signed char>(g).GetLin();
    previousLevel = level;
    previousGainDB = g;
    first = false;
  } else {
    // The block measured last time becomes the one played; its old buffer is refilled below.
    std::swap(current, next);
    blockStartGain = targetGain;
  }
  // Taken before the read, which moves the position. With 400 frames left and a block of 960, the
  // next block is incomplete and is not measured.
  const int64_t end = input.GetEndSample(), at = input.GetPositionSample();
  input.Read(next.get(), block);
  lastRamp = end - at < block;
  if (lastRamp) return;
  const int level = GetBufferRMSDB(next.get(), block, channels).GetDB();
  const float g = LimitedGainDB(table.GetGainDB(level));
  previousLevel = level;
  // Keeps the limited gain, not the table's, so the following block's change is counted from what
  // was really reached.
  previousGainDB = g;
  targetGain = LdB<float>(g).GetLin();
  // A fall is spread over 1.25 blocks and covers about 80 percent of the way in this one. A rise
  // aims halfway between the old and new targets over two blocks: from 0.5 toward 1.0 it heads for
  // 0.75 and ends this block near 0.625.
  if (targetGain < gain)
    step = static_cast<int32_t>((int64_t(targetGain) - gain) / (block + block / 4));
  else
    step = static_cast<int32_t>(((int64_t(targetGain) + blockStartGain) / 2 - gain) / (2 * int64_t(block)));
}

void LSRCCompressorSimple::Read(int* buffer, int frames) {
  const unsigned char channels = GetChannels();
  if (frames <= 0) return;
  if (Error()) {
    std::memset(buffer, 0, size_t(frames) * channels * sizeof(int));
    return;
  }
  int* out = buffer;
  for (int f = 0; f < frames; ++f, out += channels) {
    // Blocks change in the middle of a read where needed, so block boundaries do not depend on the
    // caller's read length.
    if (readIndex >= block) {
      NextBlock();
      readIndex = 0;
    }
    const int* in = current.get() + size_t(readIndex) * channels;
    // One gain for the whole frame keeps the balance between channels.
    for (unsigned char c = 0; c < channels; ++c) out[c] = LQ24Product(in[c], gain);
    ++readIndex;
    int64_t moved = int64_t(gain) + step;
    // With nothing left to analyse, the ramp stops at its target instead of passing it.
    if (lastRamp && step != 0 && (gain >= targetGain) != (moved >= targetGain)) {
      // Reached when this step would cross the target: at gain 92, target 90 and step -8, the gain
      // becomes 90 and stays there.
      moved = targetGain;
      step = 0;
    }
    // The lower bound keeps the gain from going negative, which would invert the signal.
    gain = static_cast<int32_t>(std::clamp<int64_t>(moved, 0, INT32_MAX));
  }
}

int64_t LSRCCompressorSimple::GetPositionSample() {
  const int64_t at = input.GetPositionSample();
  // The input is two blocks ahead of the start of the current one. After a seek to 24000 and one
  // frame read at a block of 960, it stands at 25920, and 25920 - (1920 - 1) = 24001.
  return first ? at : at - (2 * int64_t(block) - readIndex);
}

int64_t LSRCCompressorSimple::GetEndSample() {
  const int64_t end = input.GetEndSample();
  return input.IsStreaming() ? end - 2 * int64_t(block) : end;
}

// Both assignments are needed: readIndex keeps the rest of the old block from being played, and
// first makes NextBlock refill both buffers and take a fresh starting gain.
void LSRCCompressorSimple::Seek(int64_t frame) {
  input.SeekSample(frame);
  first = true;
  readIndex = block;
}
