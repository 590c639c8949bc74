/*
 * Runs one loop that shows the position read so far, measures how much lies ahead, and then either
 * waits for more data or copies one piece. The end is asked for again on each round because it can
 * move while the source decodes.
 */
#include "llib/media/source_to_sink_streaming.h"

#include <memory>

#include "llib/gen/formatter.h"
#include "llib/gen/min_max.h"
#include "llib/media/source_to_sink.h"

namespace {

constexpr int kPiece = 8192;
constexpr int kWaitMilliseconds = 150;

}  // namespace

LProcessResult Process(LProcessInterface& progress, LPRSourceToSinkStreaming& job) {
  progress.SetStatus(job.statusTitle, 0);
  progress.SetStatus("Please wait...", 1);
  LSoundSource source = job.source;
  LSoundSink sink = job.sink;
  if (source.Error() || sink.IsFailed()) return kLProcessFailed;

  source = LFitSourceToSink(source, sink);
  // Unlike the copy pump, this one starts at frame 0 wherever the source stood before.
  source.SeekSample(0);
  // This also keeps the progress division below from a length of 0.
  bool determinate = job.expectedLength.GetTime() != 0;
  if (determinate)
    progress.SetProgressIndeterminateOff();
  else
    progress.SetProgressIndeterminateOn();
  std::unique_ptr<int[]> buffer(LMemoryLargeArrayNew<int>(size_t(kPiece) * source.GetChannels()));
  if (!buffer) return kLProcessFailed;

  for (;;) {
    if (progress.IsToStop()) return kLProcessStopped;
    char position[260];
    char status[260];
    source.GetPosition()._GetTextHMMSS(position);
    tplsnprintf(status, sizeof status, "Read %s of %s", position, job.statusTitle);
    progress.SetStatus(status, 0);

    int64_t left = source.GetEndSample() - source.GetPositionSample();
    if (left <= 0) {
      if (!source.IsStreaming()) {
        if (!determinate) progress.SetProgressIndeterminateOff();
        return kLProcessCompleted;
      }
      if (progress.IsToStop()) return kLProcessStopped;
      source.WaitForStreamingData(kWaitMilliseconds);
      continue;
    }
    // With 10000 frames ahead the first piece is 8192 frames and the next 1808, if the end has not
    // moved meanwhile.
    int n = int(::min<int64_t>(kPiece, left));
    source.Read(buffer.get(), n);
    sink.Write(buffer.get(), n);
    if (sink.IsFailed()) return kLProcessFailed;
    if (determinate) {
      LSoundTime written;
      // Progress follows what the sink has taken: 8192 frames at 8000 Hz are 1024 ms, or 0.256 of
      // an expected 4000 ms.
      written.SetSamples(sink.GetFramesWritten(), sink.GetSampleRate());
      progress.SetProgress(double(written.GetTime()) / double(job.expectedLength.GetTime()));
    }
    if (progress.IsToStop()) return kLProcessStopped;
  }
}
