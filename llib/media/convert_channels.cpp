/*
 * Changes the channel count of a sound source while it is read. OpenSource picks a wrapper by the
 * two counts; the wrapper's Read pulls the input piece by piece into the work buffer and lets
 * Convert write each piece to its place in the caller's buffer.
 */
#include "llib/media/convert_channels.h"

#include <cstdint>

#include "llib/gen/min_max.h"

LSoundSource LSPConvChannels::OpenSource(LSoundSource& input) {
  unsigned char from = input.GetChannels();
  if (input.Error() || from == 0 || target == 0 || from == target) return input;
  if (from == 2 && target == 1) return LSoundSource(new LSRCConvStereoMono(input));
  if (from == 1 && target == 2) return LSoundSource(new LSRCConvMonoStereo(input));
  return LSoundSource(new LSRCConvChannelsN(input, target));
}

LSRCConvChannels::LSRCConvChannels(const LSoundSource& source, unsigned char targetChannels)
    : LSoundProcessBase(source) {
  SetFormat(source.GetSampleRate(), targetChannels);
  // Sized by the input's channels, since it holds frames before their conversion.
  work.SetArraySize(size_t(kPiece) * source.GetChannels());
}

void LSRCConvChannels::Read(int* buffer, int frames) {
  for (int done = 0; done < frames;) {
    // A read of 20000 frames takes pieces of 8192, 8192 and 3616.
    int n = ::min(frames - done, kPiece);
    input.Read(work.GetData(), n);
    Convert(work.GetData(), buffer + size_t(done) * GetChannels(), n);
    done += n;
  }
}

void MixStereoToMono(const int* from, int* to, int frames) {
  for (int i = 0; i < frames; ++i) to[i] = int((int64_t(from[2 * i]) + from[2 * i + 1]) / 2);
}

void CopyMonoToStereo(const int* from, int* to, int frames) {
  for (int i = 0; i < frames; ++i) to[2 * i] = to[2 * i + 1] = from[i];
}

void LSRCConvStereoMono::Convert(const int* from, int* to, int frames) {
  MixStereoToMono(from, to, frames);
}

void LSRCConvMonoStereo::Convert(const int* from, int* to, int frames) {
  CopyMonoToStereo(from, to, frames);
}

void LSRCConvChannelsN::Convert(const int* from, int* to, int frames) {
  int in = input.GetChannels();
  int out = GetChannels();
  // From 5 channels to 2, c % in gives 0 and 1, so the other three are dropped.
  for (int i = 0; i < frames; ++i, from += in, to += out)
    for (int c = 0; c < out; ++c) to[c] = from[c % in];
}
