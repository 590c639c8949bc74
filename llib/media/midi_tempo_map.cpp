/*
 * Reads the timing of a Standard MIDI file and converts between beats, ticks and seconds. Read()
 * comes first: it walks the chunks, gathers tempo changes from the tracks into one list and keeps
 * the largest end tick. The conversions then step through that list, which must be in tick order,
 * one stretch of constant tempo at a time. Files with SMPTE division count ticks in real time and
 * bypass the list.
 */
#include "llib/media/midi_tempo_map.h"

#include <algorithm>
#include <string>

#include "llib/unix/open_file.h"

namespace {

// The file is loaded whole, so this also bounds the memory used.
constexpr uint64_t kMostBytes = 64u << 20;
constexpr uint32_t kDefaultTempo = 500000;  // 120 beats per minute

uint32_t BigEndian(const uint8_t* b, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b[i];
  return v;
}

// A reader over one track's bytes that never reads past them.
struct TrackBytes {
  const uint8_t* at;
  const uint8_t* end;
  bool Has(size_t n) const { return size_t(end - at) >= n; }
  // Seven bits a byte, high bit set on all but the last: 8F 00 is 15 * 128 + 0 = 1920. A fourth
  // byte that still asks for more is refused.
  bool VarLength(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (at >= end) return false;
      uint8_t b = *at++;
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
};

int DataBytes(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

bool LMIDITempoMap::Read(const char* path) {
  tempos_.clear();
  endTick_ = 0;
  LSharedReadFile file(path);
  if (!file.IsOpen() || !file.IsRegularFile()) return false;
  uint64_t size = file.GetFileSizeBytes64();
  if (size < 14 || size > kMostBytes) return false;
  std::string bytes(size, '\0');
  if (file.Read(bytes.data(), size) != size) return false;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.compare(0, 4, "MThd") != 0) return false;
  uint32_t headerSize = BigEndian(data + 4, 4);
  if (headerSize < 6 || headerSize > size - 8) return false;
  int tracks = int(BigEndian(data + 10, 2));
  uint16_t division = uint16_t(BigEndian(data + 12, 2));
  if (division & 0x8000) {
    // The high byte is a negated frame rate, the low byte ticks per frame: 0xE728 gives 256 - 231
    // = 25 frames of 40 ticks, 1,000 a second.
    int framesPerSecond = 256 - (division >> 8);
    smpteTicksPerSecond_ = double(framesPerSecond) * (division & 0xFF);
    if (smpteTicksPerSecond_ <= 0) return false;
  } else {
    ticksPerQuarter_ = division;
    if (ticksPerQuarter_ == 0) return false;
  }
  size_t offset = 8 + headerSize;
  // A file that ends before its declared number of tracks is accepted with those it has.
  for (int t = 0; t < tracks && offset + 8 <= size; ++t) {
    uint32_t chunk = BigEndian(data + offset + 4, 4);
    // Subtracting cannot wrap, because the loop condition ensures offset + 8 <= size.
    if (chunk > size - offset - 8) return false;
    bool isTrack = bytes.compare(offset, 4, "MTrk") == 0;
    TrackBytes track{data + offset + 8, data + offset + 8 + chunk};
    offset += 8 + chunk;
    if (!isTrack) {
      --t;  // an unknown chunk is not a track
      continue;
    }
    int64_t tick = 0;
    // Running status starts afresh with each track; a data byte before a status byte is damage.
    uint8_t running = 0;
    while (track.at < track.end) {
      uint32_t delta;
      if (!track.VarLength(delta) || !track.Has(1)) return false;
      tick += delta;
      uint8_t status = *track.at;
      if (status == 0xFF) {
        if (!track.Has(2)) return false;
        uint8_t type = track.at[1];
        track.at += 2;
        uint32_t length;
        if (!track.VarLength(length) || !track.Has(length)) return false;
        // A zero tempo is dropped, as GetTickForSeconds() divides by it.
        if (type == 0x51 && length == 3 && BigEndian(track.at, 3) > 0) tempos_.push_back({tick, BigEndian(track.at, 3)});
        track.at += length;
        if (type == 0x2F) break;
      } else if (status == 0xF0 || status == 0xF7) {
        ++track.at;
        uint32_t length;
        if (!track.VarLength(length) || !track.Has(length)) return false;
        track.at += length;
      } else {
        if (status & 0x80) {
          running = status;
          ++track.at;
        } else if (running == 0) {
          return false;
        }
        // Without a new status byte, the byte just looked at is already data and has not been
        // consumed.
        int n = DataBytes(running);
        if (!track.Has(size_t(n))) return false;
        track.at += n;
      }
    }
    endTick_ = std::max(endTick_, tick);
  }
  // Stable, so of two changes at one tick the later read takes effect.
  std::stable_sort(tempos_.begin(), tempos_.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
  return true;
}

double LMIDITempoMap::GetLengthInBeats() const {
  // SMPTE files have no beat of their own, so one counts as 0.5 s; GetSecondsForBeats() uses the
  // same figure to turn it back.
  if (smpteTicksPerSecond_ > 0) return double(endTick_) / smpteTicksPerSecond_ * 1e6 / kDefaultTempo;
  return double(endTick_) / ticksPerQuarter_;
}

double LMIDITempoMap::SecondsForTicks(double ticks) const {
  if (smpteTicksPerSecond_ > 0) return ticks / smpteTicksPerSecond_;
  double seconds = 0;
  double from = 0;
  uint32_t tempo = kDefaultTempo;
  // With 500,000 up to tick 960 and 1,000,000 after it, tick 5760 is 1 s + 4800 / 480 * 1 s = 11
  // s.
  for (const Tempo& change : tempos_) {
    if (double(change.tick) >= ticks) break;
    seconds += (double(change.tick) - from) * tempo / 1e6 / ticksPerQuarter_;
    from = double(change.tick);
    tempo = change.microsecondsPerQuarter;
  }
  return seconds + (ticks - from) * tempo / 1e6 / ticksPerQuarter_;
}

double LMIDITempoMap::GetSecondsForBeats(double beats) const {
  if (smpteTicksPerSecond_ > 0) return beats * kDefaultTempo / 1e6;
  return SecondsForTicks(beats * ticksPerQuarter_);
}

int64_t LMIDITempoMap::GetTickForSeconds(double seconds) const {
  if (smpteTicksPerSecond_ > 0) return int64_t(seconds * smpteTicksPerSecond_);
  double at = 0;
  double from = 0;
  uint32_t tempo = kDefaultTempo;
  // The same walk in reverse: on that map 3 s is 960 + 2 * 480 = tick 1920. A fraction of a tick
  // is cut off.
  for (const Tempo& change : tempos_) {
    double next = at + (double(change.tick) - from) * tempo / 1e6 / ticksPerQuarter_;
    if (next >= seconds) break;
    at = next;
    from = double(change.tick);
    tempo = change.microsecondsPerQuarter;
  }
  return int64_t(from + (seconds - at) * 1e6 / tempo * ticksPerQuarter_);
}
