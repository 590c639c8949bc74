/*
 * Mixes up to two stretches of one input into each output block: the current window and the tail
 * of the one it replaced. A move only places the window and marks a restart; the next Read or Seek
 * settles at which output frame it begins. Both stretches share the input's read position, and
 * nothing here takes a lock, so moves, seeks and reads must not overlap.
 */
#include "llib/capture/scrub_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>

LScrubSourceBase::LScrubSourceBase(LSoundSource& source, long long position, int windowLength)
    : LSoundSourceBase(source.GetSampleRate(), source.GetChannels(), source.GetMaxSample()),
      input(source),
      length(std::max(windowLength, std::max(GetSampleRate() / 10, 1))),
      fadeFrames(std::max(GetSampleRate() / 20, 1)),
      scratch(static_cast<size_t>(kBufferFrames) * GetChannels()) {
  if (source.Error()) SetErrorCode(kLSoundErrorInputFailed);
  Place(position);
  input.SeekSample(window.start);
  inputAt = window.start;
}

void LScrubSourceBase::Place(int64_t centre) {
  window.start = std::max<int64_t>(centre - length / 2, 0);
}

// A second move before any Read leaves a running fade alone, as the window it replaces was never
// heard.
void LScrubSourceBase::Restart(const Window& old, int oldLength) {
  // What still sounds of the old window fades out under the new one.
  if (!restartPending && written > windowBegan && old.offset < oldLength) {
    fading = old;
    fadingLength = oldLength;
    fadeLeft = fadeFrames;
  }
  window.offset = 0;
  restartPending = true;
  input.SeekSample(window.start);
  inputAt = window.start;
}

void LScrubSourceBase::SetPosition(long long position) {
  Window old = window;
  Place(position);
  Restart(old, length);
}

void LScrubSourceBase::SetResolution(int windowLength) {
  int64_t centre = window.start + length / 2;
  Window old = window;
  int oldLength = length;
  length = std::max(windowLength, std::max(GetSampleRate() / 10, 1));
  Place(centre);
  Restart(old, oldLength);
}

// A window not yet begun will start at the next frame written: moved after 300 frames, a 400-frame
// window ends at 700.
int64_t LScrubSourceBase::GetEndSample() {
  return (restartPending ? written : windowBegan) + length;
}

void LScrubSourceBase::Seek(int64_t frame) {
  frame = std::max<int64_t>(frame, 0);
  if (restartPending) {
    // A player moving back over what it buffered: the new window starts there.
    windowBegan = frame;
    restartPending = false;
    // The old window steps back as far as the player did: with 300 frames written, Seek(200) takes
    // its offset from 300 to 200.
    if (fadeLeft > 0) fading.offset = std::max<int64_t>(fading.offset - (written - frame), 0);
  } else {
    int64_t offset = std::clamp<int64_t>(frame - windowBegan, 0, length);
    window.offset = offset;
  }
  written = frame;
}

void LScrubSourceBase::Mix(int* out, Window& from, int64_t fromLength, int frames, double gain,
                           double step) {
  const int channels = GetChannels();
  int available = static_cast<int>(std::clamp<int64_t>(fromLength - from.offset, 0, frames));
  if (available > 0) {
    int64_t at = from.start + from.offset;
    if (at != inputAt) input.SeekSample(at);
    input.Get()->Read(scratch.data(), available);
    inputAt = at + available;
  }
  const double edge = fadeFrames;
  for (int i = 0; i < available; ++i) {
    int64_t k = from.offset + i;
    double g = gain + step * i;
    // With a 50-frame edge, k = 0 gets 0.01, k = 49 gets 0.99 and k = 50 full gain.
    g *= std::min({1.0, (k + 0.5) / edge, (fromLength - k - 0.5) / edge});
    for (int c = 0; c < channels; ++c)
      out[i * channels + c] += static_cast<int>(std::lround(scratch[i * channels + c] * g));
  }
  // Counts past the end too, so a played-out window adds nothing and Restart sees that it needs no
  // fade.
  from.offset += frames;
}

void LScrubSourceBase::Read(int* buffer, int frames) {
  const int channels = GetChannels();
  if (restartPending) {
    windowBegan = written;
    restartPending = false;
  }
  while (frames > 0) {
    int piece = std::min(frames, kBufferFrames);
    std::memset(buffer, 0, sizeof(int) * piece * channels);
    if (fadeLeft > 0) {
      int n = std::min(piece, fadeLeft);
      // The fade carries on across blocks: with 30 of 50 frames left it resumes at 0.6.
      double from = static_cast<double>(fadeLeft) / fadeFrames;
      Mix(buffer, fading, fadingLength, n, from, -1.0 / fadeFrames);
      fadeLeft -= n;
    }
    Mix(buffer, window, length, piece, 1.0, 0.0);
    written += piece;
    buffer += piece * channels;
    frames -= piece;
  }
}
