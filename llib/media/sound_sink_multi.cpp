/*
 * Fans written frames out to several sinks. OpenSink picks the common format, the constructor puts
 * converters before sinks that differ, and Write and Finish go through the sinks in list order,
 * turning a new failure of one into a failure of the whole.
 */
#include "llib/media/sound_sink_multi.h"

#include "llib/gen/min_max.h"
#include "llib/media/sink_convert_channels.h"
#include "llib/media/sink_convert_rate.h"

LSoundSink LSoundSinkMulti::OpenSink(const LSoundSink* sinks, unsigned long count) {
  int rate = 0;
  unsigned char channels = 1;
  for (unsigned long i = 0; i < count; ++i) {
    rate = ::max(rate, sinks[i].GetSampleRate());
    channels = ::max(channels, sinks[i].GetChannels());
  }
  // An empty list leaves the rate at 0. Sinks of 44100 Hz stereo and 48000 Hz mono give 48000 Hz
  // stereo.
  if (rate == 0) return LSoundSink();
  return LSoundSink(new LSoundSinkMultiBase(sinks, count, rate, channels));
}

LSoundSink LSoundSinkDuplicate::OpenSink(LSoundSink& first, LSoundSink& second) {
  LSoundSink both[2] = {first, second};
  return LSoundSinkMulti::OpenSink(both, 2);
}

LSoundSinkMultiBase::LSoundSinkMultiBase(const LSoundSink* list, unsigned long n, int sampleRate,
                                         unsigned char channels)
    : LSoundSinkBase(sampleRate, channels), count(int(n)) {
  sinks.SetArraySize(n);
  failedBefore.SetArraySize(n);
  for (int i = 0; i < count; ++i) {
    LSoundSink sink = list[i];
    if (sink.GetSampleRate() != sampleRate)
      sink = LSinkConvertRate(sampleRate).OpenSink(sink, false);
    if (sink.GetChannels() != channels) sink = LSinkConvertChannels::OpenSink(sink, channels);
    sinks[i] = sink;
    // Taken from the converted handle, since that is the one Write and Finish test later.
    failedBefore[i] = sink.IsFailed();
  }
}

void LSoundSinkMultiBase::Write(const int* buffer, int frames) {
  AddFramesWritten(frames);
  for (int i = 0; i < count; ++i) {
    sinks[i].Write(buffer, frames);
    // A write error must not end an export as a success.
    if (!failedBefore[i] && sinks[i].IsFailed()) SetFailed();
  }
}

bool LSoundSinkMultiBase::Finish() {
  // Finish stands first in the condition, so && cannot skip it for a sink that had failed before.
  for (int i = 0; i < count; ++i)
    if (!sinks[i].Finish() && !failedBefore[i]) SetFailed();
  return !IsFailed();
}
