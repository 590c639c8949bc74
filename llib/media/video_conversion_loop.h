// The conversion loop of every file export and disc title: frames from a video source
// and samples from a sound source go into a video sink and a sound sink, interleaved in
// steps of at most half a second of sound, with silence where the sound runs out, until
// the video ends, an end position is reached, a stop is asked or something fails. The
// sinks are finished before the loop reports success, so a file that could not be
// completed (a full disk, a sound encoder that refused its samples) is a failure.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"

class LVSPSourceToSink2 {
public:
  LVideoSource videoSource;
  LVideoSink videoSink;
  LSoundSource soundSource;
  LSoundSink soundSink;
  // ms; at or below 0 for none: the loop ends once a written frame reaches it.
  int32_t endPosition = 0;
  // Frames at or past the video's length, on its frame grid, end the loop unwritten (the
  // first of them, when at most at the length, is written once more at the grid's last slot
  // before the length if that lies after the last frame written); clear: every frame the
  // source gives is written.
  bool endAtLength = false;
  // Out: a frame came whose position was not after the last one written.
  bool framesSkipped = false;
  // Out: the video sink refused a frame.
  bool sinkFailed = false;
  // Out: the video sink's last position, ms (a disc title's length).
  int32_t lastWrittenPosition = 0;
  // Out: the frames the video sink took.
  int32_t framesWritten = 0;
  // At the end, sound only up to the video's end; clear to copy all that remains.
  bool paceSound = true;
  // Reads wait without limit and a failed read is a failure; clear: reads time out after
  // 100 ms and 300 time-outs in a row count as the end.
  bool waitForFrames = false;
};

// 0 completed, 1 stopped, 2 failed. The four handles are closed afterwards.
LProcessResult Process(LProcessInterface& progress, LVSPSourceToSink2& job, const char* status = nullptr);
