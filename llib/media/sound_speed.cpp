/*
 * Changes speed by cross-fading short grains of the input, each new stream starting one jump on
 * from the last. Restart fills the buffer after construction or a seek; Read mixes an old and a
 * new stream from it and calls ReBuffer whenever a grain is used up. Indices count interleaved
 * values, not frames. Between calls the input stands at the frame that belongs at index bufferEnd,
 * and ReBuffer computes its seeks from that. Read also records each piece, so that output offsets
 * can be translated into input offsets.
 */
#include "llib/media/sound_speed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "llib/media/gain_arithmetic.h"

namespace {

constexpr int kPiece = 8192;

// Casting a double beyond the int64_t range is undefined, so large values stop at the limits.
int64_t Truncated(double v) { return v >= 9.2e18 ? INT64_MAX : v <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(v); }

}  // namespace

LSoundSource LSPSpeed::OpenSource(LSoundSource& input) {
  return LSoundSource(new LSRCSpeed(input, speed, endSpeed, rampTime, timeScaled));
}

LSRCSpeed::LSRCSpeed(const LSoundSource& source, double speedFactor, double endSpeed, LSoundTime rampTime,
                     bool scaled)
    : LSoundProcessBase(source),
      ch(std::max<int>(1, source.GetChannels())),
      speed(std::isfinite(speedFactor) ? std::clamp(speedFactor, -1000.0, 1000.0) : 1),
      timeScaled(scaled) {
  if (!std::isfinite(endSpeed)) endSpeed = 1;
  endSpeed = std::clamp(endSpeed, -1000.0, 1000.0);
  // At 44100 Hz a grain is 490 frames, in stereo 980 values, which makes the buffer 7840 values.
  grain = int64_t(std::clamp(GetSampleRate() / 90, 20, 2730)) * ch;
  jump = WholeFrames(Truncated(speed * double(grain)));
  endJump = WholeFrames(Truncated(endSpeed * double(grain)));
  // With a ramp time of 0 the end speed has no effect, as ReBuffer changes the jump only while
  // ramp is at least 1.
  ramp = rampTime.GetSamples(GetSampleRate()) * ch;
  capacity = 8 * grain;
  buffer.SetArraySize(size_t(capacity));
  std::memset(buffer.GetData(), 0, size_t(capacity) * sizeof(int));
  fade.SetArraySize(size_t(grain));
  const int64_t half = grain / 2, m = grain - half;
  // The old stream plays alone for half a grain and then falls towards 0. The next grain begins at
  // unity on the stream just faded in, so the sound continues without a step.
  for (int64_t j = 0; j < half; ++j) fade[j] = kLGainUnity;
  for (int64_t j = 0; j < m; ++j)
    fade[half + j] = static_cast<int>(std::floor((0.5 * std::cos(M_PI * double(j) / double(m)) + 0.5) * kLGainUnity + 0.5));
  records.resize(kRecords);
  if (timeScaled) Seek(0);
  else Restart();
}

// Rounds away from zero to whole frames, since a partial frame would swap channels: in stereo
// 10045 becomes 10046 and -10045 becomes -10046.
int64_t LSRCSpeed::WholeFrames(int64_t values) const {
  int64_t r = values % ch;
  if (r == 0) return values;
  return values > 0 ? values + (ch - r) : values - (ch + r);
}

void LSRCSpeed::ReadValues(int64_t at, int64_t values) {
  for (int64_t done = 0; done < values;) {
    int frames = static_cast<int>(std::min<int64_t>((values - done) / ch, kPiece));
    if (frames <= 0) break;
    input.Get()->Read(buffer.GetData() + at + done, frames);
    done += int64_t(frames) * ch;
  }
}

// Both streams start at the same index, so the first grain is plain input. Backwards, the input
// first moves back seven grains and play starts at the sixth, so the first grain ends where the
// input stood.
void LSRCSpeed::Restart() {
  if (jump < 0) {
    oldIndex = capacity - 2 * grain;
    input.SeekSample(input.GetPositionSample() - (capacity - 2 * grain + grain) / ch);
  } else {
    oldIndex = 0;
  }
  head = recordCount = 0;
  newIndex = jumpStart = oldIndex;
  bufferEnd = 0;
  ReadValues(0, capacity);
  bufferEnd = capacity;
  bufferValid = true;
  grainIndex = 0;
}

// The new stream becomes the old one, and the next starts a jump from its beginning. Low to high
// spans what must be in the buffer: one more grain of the old stream and two of the new, which
// plays once fading in and once fading out.
void LSRCSpeed::ReBuffer() {
  oldIndex = newIndex;
  jumpStart += jump;
  const int64_t d = jumpStart;
  const int64_t low = std::min(oldIndex, d), high = std::max(d + 2 * grain, oldIndex + grain);
  const int64_t p = input.GetPositionSample();
  // The streams lie too far apart for one buffer, so only the new stream's two grains are read.
  if (high - low >= capacity || 2 * grain < -low) {
    input.SeekSample(p + (d - bufferEnd) / ch);
    // Keeps clear of the old stream's last grain: with G values a grain, old streams at G, 3G, G
    // put the new ones at 2G, 0, 2G.
    const int64_t t = oldIndex < 2 * grain ? oldIndex + grain : 0;
    jumpStart = t;
    ReadValues(t, 2 * grain);
    bufferEnd = t + 2 * grain;
    bufferValid = false;
  } else if (!bufferValid) {
    // The buffer held separate pieces, so it is refilled whole, with the spare room in the
    // direction of play.
    const int64_t b = jump < 0 ? high - capacity : low;
    input.SeekSample(p + (b - bufferEnd) / ch);
    oldIndex -= b;
    jumpStart -= b;
    ReadValues(0, capacity);
    bufferEnd = capacity;
    bufferValid = true;
  } else if (low < 0) {
    // Shifts the contents up to make room in front; afterwards the input stands at s, not at the
    // buffer's end.
    const int64_t s = capacity - high;
    std::memmove(buffer.GetData() + s, buffer.GetData(), size_t(high) * sizeof(int));
    oldIndex += s;
    jumpStart += s;
    input.SeekSample(p + (high - capacity - bufferEnd) / ch);
    ReadValues(0, s);
    bufferEnd = s;
  } else if (high > capacity) {
    oldIndex -= low;
    jumpStart -= low;
    std::memmove(buffer.GetData(), buffer.GetData() + low, size_t(capacity - low) * sizeof(int));
    // After a refill in front the input is not at the buffer's end and must move there before
    // reading on.
    if (bufferEnd != capacity) input.SeekSample(p + (capacity - bufferEnd) / ch);
    ReadValues(capacity - low, low);
    bufferEnd = capacity;
  }
  newIndex = jumpStart;
  if (ramp >= 1) {
    // Dividing by what is left of the ramp gives even steps: 19600 to 9800 over ten grains falls
    // by 980 each.
    jump = WholeFrames(jump + (endJump - jump) * grain / ramp);
    ramp -= grain;
    if (ramp <= 0) jump = endJump;
  }
  grainIndex = 0;
}

void LSRCSpeed::AddOffsetRecord(LSRCSpeedOffsetPosition record) {
  records[head] = record;
  head = (head + 1) % kRecords;
  if (recordCount < kRecords) ++recordCount;
}

void LSRCSpeed::Read(int* out, int frames) {
  if (frames <= 0) return;
  const int64_t total = int64_t(frames) * ch;
  for (int64_t done = 0; done < total;) {
    if (grainIndex >= grain) ReBuffer();
    const int64_t piece = std::min(total - done, grain - grainIndex);
    const int64_t d = piece / ch;
    // The input frames this piece stands for: 100 output frames at ten times the speed record
    // 1000.
    const int64_t e = std::llround(double(d) * double(jump) / double(grain));
    AddOffsetRecord(LSRCSpeedOffsetPosition(static_cast<int>(d), static_cast<int>(e)));
    const int* fades = fade.GetData() + grainIndex;
    const int* oldStream = buffer.GetData() + oldIndex;
    const int* newStream = buffer.GetData() + newIndex;
    int* to = out + done;
    for (int64_t i = 0; i < piece; ++i) {
      const int g = fades[i];
      to[i] = LQ24Product(oldStream[i], g) + LQ24Product(newStream[i], kLGainUnity - g);
    }
    grainIndex += piece;
    oldIndex += piece;
    newIndex += piece;
    done += piece;
  }
}

// Zero or negative: the frames already taken from the input but not yet played, to be added to its
// position.
int64_t LSRCSpeed::BufferedFrames() const {
  const int64_t k = speed >= 0 ? newIndex : jumpStart;
  return -((bufferEnd - k) / ch);
}

int64_t LSRCSpeed::GetPositionSample() {
  const int64_t p = input.GetPositionSample(), b = BufferedFrames();
  // The buffered frames are the input's, so they are taken off before the time is scaled.
  int64_t result;
  if (!timeScaled) result = p + b;
  else if (speed > 0) result = Truncated(double(p + b) / speed);
  else result = Truncated(double(input.GetEndSample() - (p + b) - 1) / std::fabs(speed));
  return result < 0 ? 0 : result;
}

int64_t LSRCSpeed::GetEndSample() {
  if (timeScaled) return Truncated(double(input.GetEndSample()) / std::fabs(speed));
  // Backwards, the reported end stays ahead of the position until that falls to 0.
  if (jump < 0) return 2 * GetPositionSample();
  return input.GetEndSample();
}

void LSRCSpeed::Seek(int64_t frame) {
  if (!timeScaled) input.SeekSample(frame);
  else if (speed > 0) input.SeekSample(static_cast<int64_t>(std::floor(speed * double(frame))));
  else input.SeekSample(input.GetEndSample() - static_cast<int64_t>(std::floor(std::fabs(speed) * double(frame))) - 1);
  Restart();
}

bool LSRCSpeed::ControlMessage(int id, void* data) {
  if ((id == kLSoundMsgConvertOffset || id == kLSoundMsgPositionCorrection) && data) {
    int32_t& value = *static_cast<int32_t*>(data);
    if (id == kLSoundMsgConvertOffset) value = AdjustPositionOffset(value);
    else value += AdjustPositionOffset(static_cast<int>(BufferedFrames()));
    input.ControlMessage(id, data);
    // True whatever the input answers, because this stage has already changed the value.
    return true;
  }
  return input.ControlMessage(id, data);
}

int LSRCSpeed::AdjustOffsetFromPosition(int offset, int64_t) const {
  if (offset >= 0) return offset;
  int64_t c = offset, result = 0;
  for (size_t n = 0; n < recordCount && c < 0; ++n) {
    const LSRCSpeedOffsetPosition& r = records[(head + kRecords - 1 - n) % kRecords];
    // An empty record covers no output and would divide by zero below.
    if (r.output == 0) continue;
    if (-c < r.output) {
      result += c * r.input / r.output;
      c = 0;
    } else {
      result -= r.input;
      c += r.output;
    }
  }
  // Output older than the records is converted at the constructor's speed, not at a ramped one.
  if (c < 0) result += Truncated(double(c) * speed);
  return static_cast<int>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}
