/*
 * Puts an adapter with the writer's channel count in front of a target with a different one.
 * OpenSink picks the subclass for the pair of counts; the base class then cuts a write into
 * pieces, has the subclass's Convert fill a scratch buffer, and passes that to the target before
 * the next piece overwrites it.
 */
#include "llib/media/sink_convert_channels.h"

#include <cstdint>

#include "llib/gen/min_max.h"
#include "llib/media/convert_channels.h"

LSoundSink LSinkConvertChannels::OpenSink(LSoundSink& target, unsigned char writerChannels) {
  unsigned char to = target.GetChannels();
  if (to == writerChannels) return target;
  if (writerChannels == 2 && to == 1) return LSoundSink(new LSinkConvertMonoToStereo(target));
  if (writerChannels == 1 && to == 2) return LSoundSink(new LSinkConvertStereoToMono(target));
  if (writerChannels == 4 && to == 2) return LSoundSink(new LSinkConvert4ToStereo(target));
  if (writerChannels == 2 && to == 6) return LSoundSink(new LSinkConvert6ToStereo(target));
  return LSoundSink();
}

LSinkConvertChannelsBase::LSinkConvertChannelsBase(const LSoundSink& sink,
                                                   unsigned char writerChannels)
    : LSoundSinkBase(sink.GetSampleRate(), writerChannels), target(sink) {
  // Sized for one full piece in the target's layout, since Convert writes the target's channel
  // count: for six channels 8192 x 6 = 49152 values.
  converted.SetArraySize(size_t(kPiece) * sink.GetChannels());
}

void LSinkConvertChannelsBase::Write(const int* buffer, int frames) {
  AddFramesWritten(frames);
  for (int done = 0; done < frames;) {
    int n = ::min(frames - done, kPiece);
    Convert(buffer + size_t(done) * GetChannels(), converted.GetData(), n);
    target.Write(converted.GetData(), n);
    done += n;
  }
}

void LSinkConvertChannelsBase::Seek(int64_t frame) {
  target.SeekSample(frame);
  // The count is read back from the target rather than set to frame, so the two agree wherever the
  // target ended up.
  SetFramesWritten(target.GetFramesWritten());
}

void LSinkConvertMonoToStereo::Convert(const int* from, int* to, int frames) {
  MixStereoToMono(from, to, frames);
}

void LSinkConvertStereoToMono::Convert(const int* from, int* to, int frames) {
  CopyMonoToStereo(from, to, frames);
}

void LSinkConvert4ToStereo::Convert(const int* from, int* to, int frames) {
  for (int i = 0; i < frames; ++i) {
    to[2 * i] = from[4 * i];
    to[2 * i + 1] = from[4 * i + 1];
  }
}

void LSinkConvert6ToStereo::Convert(const int* from, int* to, int frames) {
  for (int i = 0; i < frames; ++i) {
    int l = from[2 * i], r = from[2 * i + 1];
    int* o = to + 6 * i;
    o[0] = l;
    o[1] = r;
    o[2] = o[3] = o[4] = o[5] = l;
  }
}
