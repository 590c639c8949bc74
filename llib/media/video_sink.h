// A video sink: every consumer of pictures that writes them on (encoders, image
// sequence and GIF writers, cache files, displays). The caller pushes frames with
// WriteFrame; LVideoSink is the shared handle, holding an error sink when empty.
#pragma once

#include <cstdint>

#include "llib/media/media_handle.h"
#include "llib/media/subtitle_container.h"
#include "llib/media/video_error.h"
#include "llib/media/video_format.h"
#include "llib/media/video_frame.h"

class LVideoSinkBase : public LVideoError, public LMediaCountable {
public:
  LVideoSinkBase() = default;
  ~LVideoSinkBase() override;

  virtual bool WriteFrame(const LVideoFrame& frame) = 0;
  // Completes what the sink writes (encoders drained, trailers, files closed) before the
  // last handle goes, so that a failure there can still be reported: false when the
  // sink has failed or fails now. Sinks with nothing to complete answer by their error.
  virtual bool Finish() { return !Error(); }
  // The subtitles to be written with the video; empty unless a disc title fills them.
  virtual LSubtitleContainer& GetSubtitles() { return subtitles; }
  // Whether frames in YUV 4:2:0 (video range, BT.601) of the format's size may come in
  // place of its pixel format: an encoder that codes such pictures takes them as they are.
  virtual bool TakesPlanar420() const { return false; }

  // What the sink accepts.
  const LVideoFormat& GetFormat() const { return format; }
  // Set by writers after each frame, ms.
  int GetPosition() const { return position; }

protected:
  LVideoFormat format;
  int32_t position = 0;
  LSubtitleContainer subtitles;
};

class LVideoSinkError : public LVideoSinkBase {
public:
  LVideoSinkError() { errorCode = kLVideoErrorSink; }
  bool WriteFrame(const LVideoFrame&) override { return false; }
};

class LVideoSink : public LMediaHandle<LVideoSinkBase> {
public:
  LVideoSink();
  // Shares the implementation; null gives an error sink.
  explicit LVideoSink(LVideoSinkBase* implementation);
  virtual ~LVideoSink() = default;
  LVideoSink(const LVideoSink&) = default;
  LVideoSink& operator=(const LVideoSink&) = default;

  // Lets go of the implementation and holds a new error sink.
  void Close();

  // False, writing nothing, once the sink has failed.
  bool WriteFrame(const LVideoFrame& frame) const { return !Get()->Error() && Get()->WriteFrame(frame); }
  bool Finish() const { return Get()->Finish(); }

  bool Error() const { return Get()->Error(); }
  unsigned char GetErrorCode() const { return Get()->GetErrorCode(); }
  const LVideoFormat& GetFormat() const { return Get()->GetFormat(); }
  int GetPosition() const { return Get()->GetPosition(); }
  LSubtitleContainer& GetSubtitles() const { return Get()->GetSubtitles(); }
};

// A stage in front of one sink: it accepts the inner sink's format and writes on
// to it. It has failed when it or the inner sink has.
class LVideoProcessSinkBase : public LVideoSinkBase {
public:
  explicit LVideoProcessSinkBase(const LVideoSink& sink);

  bool WriteFrame(const LVideoFrame& frame) override;
  bool Finish() override { return inner.Finish() && !Error(); }
  bool Error() const override { return errorCode != 0 || inner.Error(); }
  // The stage's own code when it has one, else the inner sink's.
  unsigned char GetErrorCode() const override { return errorCode != 0 ? errorCode : inner.GetErrorCode(); }

protected:
  LVideoSink inner;
};
