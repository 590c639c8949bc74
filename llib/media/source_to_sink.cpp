/*
 * Fits the source to the sink, adds edge fades when asked, then alternates between filling a
 * buffer of several blocks and writing it out until the frames counted at the start are used up. A
 * stop request is looked for between the single reads and writes.
 */
#include "llib/media/source_to_sink.h"

#include <memory>

#include "llib/gen/arrays.h"
#include "llib/gen/min_max.h"
#include "llib/media/convert_source_rate_channels.h"
#include "llib/media/cross_mix.h"
#include "llib/media/peak_limit.h"

namespace {

constexpr int kBlock = 8192;
constexpr int kBlocks = 10;

}  // namespace

LSoundSource LFitSourceToSink(const LSoundSource& input, const LSoundSink& sink) {
  LSoundSource source = input;
  LSPConvertSourceRateChannels(sink.GetSampleRate(), sink.GetChannels(), source);
  // The limiter sits on top of the conversion, so it works on the samples as the sink will get
  // them.
  return LSPPeakLimit(kLSoundFullScale).OpenSource(source);
}

LProcessResult Process(LProcessInterface& progress, LPRSourceToSink& job) {
  progress.SetStatus(job.statusTitle, 0);
  progress.SetStatus("Please wait...", 1);
  progress.SetProgress(0);
  progress.SetProgressIndeterminateOn();
  LSoundSource source = job.source;
  LSoundSink sink = job.sink;
  if (progress.IsToStop()) return kLProcessStopped;
  if (source.Error() || sink.IsFailed()) return kLProcessFailed;

  source = LFitSourceToSink(source, sink);
  // Counted from the source's current position, so a source that was already moved forward is
  // copied from there.
  int64_t total = source.GetEndSample() - source.GetPositionSample();
  if (job.edgeFades) {
    int64_t n = source.GetSampleRate() / 10;
    // At 48000 Hz a tenth of a second is 4800 frames, but a sound of 10000 frames gets fades of
    // 1000.
    n = n > 1 ? ::min(n, total / 10) : 1;
    source = LSPCrossMix(job.secondSource, int(n)).OpenSource(source);
  }

  int channels = source.GetChannels();
  auto allocate = [&](int blocks) {
    size_t samples = size_t(blocks) * kBlock * channels;
    return job.allocateBuffer ? job.allocateBuffer(samples) : LMemoryLargeArrayNew<int>(samples);
  };
  int blocks = kBlocks;
  std::unique_ptr<int[]> buffer(allocate(blocks));
  // Setting blocks to 1 here also keeps the loops and the progress step within the smaller buffer.
  if (!buffer) buffer.reset(allocate(blocks = 1));
  if (!buffer) return kLProcessFailed;

  // The share of the whole that one full pass copies: with ten blocks and 200,000 frames, 81920 /
  // 200000 = 0.4096.
  double step = total > 0 ? double(blocks) * kBlock / double(total) : 0;
  double value = 0;
  while (total > 0) {
    if (progress.IsToStop()) return kLProcessStopped;
    int64_t toRead = total;
    for (int b = 0; b < blocks && toRead > 0; ++b) {
      int n = int(::min<int64_t>(kBlock, toRead));
      source.Read(buffer.get() + size_t(b) * kBlock * channels, n);
      toRead -= n;
      if (progress.IsToStop()) return kLProcessStopped;
    }
    // The reads have not changed total, so this comes to the same number of frames that was just
    // read; only the writes lower it.
    int64_t toWrite = ::min<int64_t>(total, int64_t(blocks) * kBlock);
    for (int b = 0; b < blocks && toWrite > 0; ++b) {
      int n = int(::min<int64_t>(kBlock, toWrite));
      sink.Write(buffer.get() + size_t(b) * kBlock * channels, n);
      toWrite -= n;
      total -= n;
      if (progress.IsToStop()) return kLProcessStopped;
      if (sink.IsFailed()) return kLProcessFailed;
    }
    // What is shown after a pass is what was complete before it.
    progress.SetProgressIndeterminateOff();
    progress.SetProgress(value);
    value += step;
  }
  return kLProcessCompleted;
}
