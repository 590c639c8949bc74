// LAnimatedGIFSink: a video sink that writes an animated GIF. Each frame is held until the
// next one arrives, so that its delay is the distance to that frame (variable frame rates
// keep their timing); the last frame lasts one frame duration. A frame in the same
// hundredth as the held one replaces it, for no frame may last no time.
#pragma once

#include "llib/graphics/gif_encoder.h"
#include "llib/media/video_sink.h"
#include "llib/unix/file_stream.h"

class LAnimatedGIFSink : public LVideoSinkBase {
public:
  // loop: play for ever, else once. A file that cannot be opened fails the sink (code 2).
  LAnimatedGIFSink(const LVideoFormat& format, const char* outputPath, bool loop);
  // Finishes the file when Finish has not.
  ~LAnimatedGIFSink() override;

  // Writes the held frame and holds this one: false when the sink has failed or fails now.
  bool WriteFrame(const LVideoFrame& frame) override;
  // The held frame and the trailer, written before the last handle goes so that a failure
  // there is reported by the export rather than lost in the destructor.
  bool Finish() override;

  bool WriteAnimatedGIFFrame(LVideoFrame& frame, unsigned delayMs);

private:
  // The code of a write that failed: a full disk says so, for the export to name it.
  unsigned char WriteFailure() const;

  LOutputStreamFile stream;
  LGIFEncoder<LOutputStreamFile> encoder;
  LVideoFrame heldFrame;
  int heldTime = 0;
  bool holding = false;
  bool finished = false;
};
