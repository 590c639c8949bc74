/*
 * Adds a decaying repeat to sound by feeding its own output back through a ring buffer. The
 * settings object holds gain and time, which parameters and loaded chunks may set outside the
 * usual range. Opening a source copies them, and its constructor clamps the time and sizes the
 * ring. Read then continues around the ring from one call to the next, while Seek empties it so
 * that no sound from before the jump is heard.
 */
#include "llib/media/sound_echo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "llib/gen/formatter.h"
#include "llib/media/gain_arithmetic.h"

namespace {

constexpr int64_t kShortestTime = 1, kLongestTime = 4000;
// Used when the ring of the delay cannot be had.
constexpr int64_t kFallbackLength = 20;
// Larger rings only come from rates or channel counts no device has.
constexpr int64_t kLongestRing = int64_t(1) << 27;
// The echo adds up past full scale; kept well inside 32 bits.
constexpr int64_t kLoudest = int64_t(1) << 23;

constexpr uint16_t kChunkGain = 0x2001, kChunkTime = 0x2002, kChunkTime64 = 0x2003;

struct Preset {
  const char* name;
  int32_t gain;
  int64_t time;
};
constexpr Preset kPresets[3] = {{"Living Room", 10, 50}, {"Cave", 40, 400}, {"Grand Canyon", 75, 750}};

LSoundTime ClampTime(LSoundTime t) {
  return LSoundTime(std::clamp<int64_t>(t.GetTime(), kShortestTime, kLongestTime));
}

}  // namespace

LSPEcho::LSPEcho(int32_t gainPercent, LSoundTime delay) : gain(gainPercent), time(ClampTime(delay)) {}

void LSPEcho::SetTime(LSoundTime delay) { time = ClampTime(delay); }

LSoundSource LSPEcho::OpenSource(LSoundSource& input) { return holder.Hold(new LSRCEcho(input, gain, time)); }

char* LSPEcho::GetName(char* buffer) {
  tplsnprintf(buffer, 260, "Echo");
  return buffer;
}

LPtr<LSoundProcess> LSPEcho::GetNewCopy() const {
  auto* copy = new LSPEcho(gain, time);
  copy->time = time;  // an unclamped parameter value stays as it was set
  return LPtr<LSoundProcess>(copy);
}

// Four bytes are read before the index is looked at, so a non-null value must point to at least an
// int32_t whatever the index.
void LSPEcho::SetParameterByIndex(int index, const void* value) {
  if (!value) return;
  int32_t v;
  std::memcpy(&v, value, sizeof v);
  if (index == 0) gain = v;
  if (index == 1) time = LSoundTime(v);
}

void LSPEcho::GetParameterByIndex(int index, LSoundProcessParameter* parameter) {
  if (!parameter) return;
  if (index == 0) {
    parameter->Init<int>(kLSoundParameterInt, 1, 99, "Gain", "%");
    parameter->SetValue<int>(gain);
  } else if (index == 1) {
    parameter->Init<LSoundTime>(kLSoundParameterTime, LSoundTime(kShortestTime), LSoundTime(kLongestTime), "Time",
                                "ms");
    parameter->SetValue<LSoundTime>(time);
  }
}

void LSPEcho::SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const {
  LSoundProcess::SaveToSDF(writer);
  writer.WriteInt(kChunkGain, gain);
  writer.WriteInt(kChunkTime, static_cast<int32_t>(time.GetTime()));
  // The same time again in 64 bits. When both chunks are loaded, the one handled last sets the
  // time.
  writer.WriteInt64(kChunkTime64, time.GetTime());
}

void LSPEcho::LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) {
  int32_t v;
  int64_t v64;
  switch (chunk.GetID()) {
    case kChunkGain:
      if (chunk.ReadInt(v)) gain = v;
      break;
    case kChunkTime:
      if (chunk.ReadInt(v)) time = LSoundTime(v);
      break;
    case kChunkTime64:
      if (chunk.ReadInt64(v64)) time = LSoundTime(v64);
      break;
    default:
      break;
  }
}

// Reads by position, ignoring chunk IDs: gain first, then the 32-bit time, the order in which
// SaveToSDF writes them.
void LSPEcho::LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) {
  int32_t v;
  if (!it.IsValid()) return;
  if (it.GetChunk().ReadInt(v)) gain = v;
  it.Next();
  if (it.IsValid() && it.GetChunk().ReadInt(v)) time = LSoundTime(v);
}

void LSPEcho::GetPresetsName(int index, char* buffer) {
  if (index < 0 || index >= 3 || !buffer) return;
  tplsnprintf(buffer, 260, "%s", kPresets[index].name);
}

void LSPEcho::SetPreset(int index) {
  if (index < 0 || index >= 3) return;
  gain = kPresets[index].gain;
  time = LSoundTime(kPresets[index].time);
}

// The match is exact: 401 ms at gain 40 is not "Cave" and gives -1.
int LSPEcho::GetIndexInPreset() {
  for (int i = 0; i < 3; ++i)
    if (kPresets[i].gain == gain && kPresets[i].time == time.GetTime()) return i;
  return -1;
}

LSRCEcho::LSRCEcho(const LSoundSource& source, int32_t gainPercent, LSoundTime delay) : LSoundProcessBase(source) {
  SetMaxSample(std::max(GetMaxSample(), kLSoundMaxSampleMix));
  // Clamped again here because the settings may hold an unclamped time.
  int64_t frames = ClampTime(delay).GetSamples(GetSampleRate());
  // Checked before multiplying; one past the limit marks a ring too long to allocate. Counting all
  // channels lets a sample meet its own channel's past: 400 ms of stereo at 44,100 Hz is 17640 * 2
  // = 35280.
  length = frames < 0 || frames > kLongestRing ? kLongestRing + 1 : frames * GetChannels();
  if (length < kFallbackLength) length = kFallbackLength;
  if (length <= kLongestRing) ring.reset(new (std::nothrow) int32_t[size_t(length)]);
  // Reached both when the length was over the limit and when the allocation failed.
  if (!ring) {
    length = kFallbackLength;
    ring.reset(new int32_t[kFallbackLength]);
  }
  // Silence in the ring lets the first delay's worth of input through unchanged.
  std::memset(ring.get(), 0, size_t(length) * sizeof(int32_t));
  // Unity is 512, so 50 percent gives 256 and 99 gives 506, truncated.
  factor = lgain::Saturate(int64_t(gainPercent) * 512 / 100);
}

void LSRCEcho::Read(int* buffer, int frames) {
  input.Read(buffer, frames);
  if (Error() || frames <= 0) return;
  const int64_t count = int64_t(frames) * GetChannels();
  int32_t* r = ring.get();
  int64_t p = position;
  const int64_t g = factor;
  for (int64_t i = 0; i < count; ++i) {
    // The slot still holds the output of one ring length ago, so it must be read before being
    // overwritten. At gain 50 a lone 1000 returns as 500, 250, 125.
    int64_t y = buffer[i] + ((g * r[p]) >> 9);
    // Limited before it is stored, since the stored value feeds the next pass and could otherwise
    // keep growing.
    y = y > kLoudest ? kLoudest : y < -kLoudest ? -kLoudest : y;
    buffer[i] = r[p] = static_cast<int32_t>(y);
    if (++p == length) p = 0;
  }
  position = p;
}

// The position can stay where it is, because all slots are zero afterwards.
void LSRCEcho::Seek(int64_t frame) {
  std::memset(ring.get(), 0, size_t(length) * sizeof(int32_t));
  LSoundProcessBase::Seek(frame);
}
