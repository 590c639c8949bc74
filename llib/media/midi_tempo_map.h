// What a Standard MIDI file says about time: its division, the tempo changes of all its
// tracks and the tick where its longest track ends, read from the file's own chunks (with
// every length checked against what the file holds), so that the length of its sound and
// the place of a seek follow the file's tempo map.
#pragma once

#include <cstdint>
#include <vector>

class LMIDITempoMap {
public:
  // False for a file that is not a Standard MIDI file or is damaged.
  bool Read(const char* path);

  // The end of the longest track, in beats (quarter notes); at least 0.
  double GetLengthInBeats() const;
  // Past the last tempo change the last tempo goes on.
  double GetSecondsForBeats(double beats) const;
  int64_t GetTickForSeconds(double seconds) const;

private:
  struct Tempo {
    int64_t tick;
    uint32_t microsecondsPerQuarter;
  };
  double SecondsForTicks(double ticks) const;

  int ticksPerQuarter_ = 480;
  double smpteTicksPerSecond_ = 0;  // for SMPTE division, else 0
  std::vector<Tempo> tempos_;
  int64_t endTick_ = 0;
};
