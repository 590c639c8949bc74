/*
 * Chooses the pump once, when the job starts, by asking whether the source is still streaming, and
 * returns that pump's result unchanged.
 */
#include "llib/media/sound_source_to_sink_auto.h"

#include "llib/media/source_to_sink.h"
#include "llib/media/source_to_sink_streaming.h"

LProcessResult Process(LProcessInterface& progress, LSoundSourceToSinkAuto& job) {
  if (!job.source.IsStreaming()) {
    progress.SetProgressIndeterminateOff();
    LPRSourceToSink copy(job.title, job.source, job.sink, false);
    return Process(progress, copy);
  }
  LSoundTime expected;
  // An unknown length is handed on as 0.
  expected.SetTime(job.expectedLength);
  LPRSourceToSinkStreaming streaming(job.title, job.source, job.sink, expected);
  return Process(progress, streaming);
}
