// A sound source that plays a short window of another source once, around a position that
// follows the mouse. The window's edges fade over a twentieth of a second, and a window
// that moves cross-fades from the old one over the same time, so that a resting mouse falls
// silent and the output reaches the end. Positions of this source count the frames it has
// written, so that a player seeking back over what it buffered reads the new window again.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/media/sound_source.h"

class LScrubSourceBase : public LSoundSourceBase {
public:
  static constexpr int kBufferFrames = 8192;

  LScrubSourceBase(LSoundSource& input, long long position, int length);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return written; }
  int64_t GetEndSample() override;
  void Seek(int64_t frame) override;

  void SetPosition(long long position);
  void SetResolution(int length);

  int64_t GetWindowStart() const { return window.start; }
  int GetWindowLength() const { return length; }

private:
  struct Window {
    int64_t start = 0;
    int64_t offset = 0;  // frames of the window already written
  };

  void Place(int64_t centre);
  void Restart(const Window& old, int oldLength);
  // Adds `frames` frames of `from`, at gain (fade start + i * step) on top of the edge fades.
  void Mix(int* out, Window& from, int64_t fromLength, int frames, double gain, double step);

  LSoundSource input;
  int length;
  int fadeFrames;
  Window window;
  Window fading;
  int fadingLength = 0;
  int fadeLeft = 0;  // frames of `fading` still to cross-fade out
  int64_t written = 0;
  int64_t windowBegan = 0;  // the count of written frames at the window's first frame
  bool restartPending = false;
  int64_t inputAt = -1;
  std::vector<int> scratch;
};
