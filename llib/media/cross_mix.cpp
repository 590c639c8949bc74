/*
 * Mixes two sources with a pair of gain tables that add up to 1, apart from float rounding. Read
 * splits a request into pieces, and ReadPiece ends each piece where the head, the plain middle or
 * the tail ends, so one piece needs one kind of mixing. The running count of delivered frames
 * selects the stretch. During the middle the second source is moved to its last N frames, ready
 * for the tail.
 */
#include "llib/media/cross_mix.h"

#include <cstring>

#include "llib/gen/min_max.h"
#include "llib/media/sample_codecs.h"

LSoundSource LSPCrossMix::OpenSource(LSoundSource& main) {
  return LSoundSource(new LSRCCrossMix(secondSource, main, length));
}

LSRCCrossMix::LSRCCrossMix(const LSoundSource& secondSource, const LSoundSource& main, int frames)
    : LSoundProcessBase(main), second(secondSource), length(::max(frames, 0)) {
  fadeIn.SetArraySize(size_t(length));
  fadeOut.SetArraySize(size_t(length));
  // N = 4 gives 0, 0.25, 0.5, 0.75 and 1, 0.75, 0.5, 0.25: the first head frame is all second
  // source, and the first tail frame is all main source.
  for (int i = 0; i < length; ++i) {
    fadeIn[i] = float(i) / float(length);
    fadeOut[i] = 1.0f - float(i) / float(length);
  }
  // A read fills frames of the source's own width, so the second buffer is sized for the wider of
  // the two sources.
  int channels = ::max(GetChannels(), second.GetChannels());
  mainWork.SetArraySize(size_t(kPiece) * GetChannels());
  secondWork.SetArraySize(size_t(kPiece) * channels);
}

namespace {

// Converting a float outside the int range is undefined, so such values are clamped first. The
// upper test uses 2^31 because INT32_MAX has no exact float.
int Truncate(float v) {
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v < -2147483648.0f) return INT32_MIN;
  return static_cast<int>(v);
}

}  // namespace

void LSRCCrossMix::ReadBoth(int n) {
  // Whatever a source does not fill counts as silence: an error source fills one channel.
  size_t samples = size_t(n) * GetChannels();
  ClearAudioBuffer(mainWork.GetData(), int(samples));
  ClearAudioBuffer(secondWork.GetData(), int(samples));
  input.Read(mainWork.GetData(), n);
  second.Read(secondWork.GetData(), n);
}

int LSRCCrossMix::ReadPiece(int* buffer, int frames) {
  int channels = GetChannels();
  int64_t end = input.GetEndSample();
  int64_t f = delivered;
  int64_t tailStart = end - length;
  int n;
  if (f < length) {
    // Stops at frame N, which keeps f + k inside the tables; the next piece takes the rest of the
    // request.
    n = int(::min<int64_t>(frames, length - f));
    ReadBoth(n);
    for (int k = 0; k < n; ++k)
      for (int c = 0; c < channels; ++c) {
        size_t i = size_t(k) * channels + c;
        buffer[i] =
            Truncate(float(mainWork[i]) * fadeIn[f + k] + float(secondWork[i]) * fadeOut[f + k]);
      }
  } else if (f < tailStart) {
    // Repeated for each middle piece to the same effect, since the second source is not read here.
    second.SeekSample(second.GetEndSample() - length);
    n = int(::min<int64_t>(frames, tailStart - f));
    input.Read(buffer, n);
  } else {
    // Becomes 0 once the main source's end is reached, which tells Read to fill the rest with
    // silence.
    n = int(::max<int64_t>(::min<int64_t>(frames, end - f), 0));
    if (n == 0) return 0;
    ReadBoth(n);
    int64_t t0 = f - tailStart;
    for (int k = 0; k < n; ++k)
      for (int c = 0; c < channels; ++c) {
        size_t i = size_t(k) * channels + c;
        buffer[i] =
            Truncate(float(mainWork[i]) * fadeOut[t0 + k] + float(secondWork[i]) * fadeIn[t0 + k]);
      }
  }
  delivered += n;
  return n;
}

// Pieces are limited to kPiece frames because the working buffers hold no more.
void LSRCCrossMix::Read(int* buffer, int frames) {
  int channels = GetChannels();
  for (int done = 0; done < frames;) {
    int n = ReadPiece(buffer + size_t(done) * channels, ::min(frames - done, kPiece));
    if (n == 0) {
      ClearAudioBuffer(buffer + size_t(done) * channels, frames - done, channels);
      return;
    }
    done += n;
  }
}
