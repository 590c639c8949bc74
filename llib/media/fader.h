// A gain ramp that moves a Q24 gain linearly to a target over a number of frames, in
// chunks of at most 2048 frames, then holds the target as a quick 1/512 gain. Every
// channel of a frame gets the same gain.
#pragma once

#include <cstdint>

class LFader {
public:
  LFader(int32_t currentGain, int32_t targetGain, int rampFrames)
      : current(currentGain), target(targetGain), left(rampFrames) {}

  void ApplyFade(int* buffer, int frames, unsigned char channels);

  int32_t GetCurrentGain() const { return current; }
  int GetFramesLeft() const { return left; }

private:
  int32_t current;
  int32_t target;
  int left;
};
