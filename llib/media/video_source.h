// A video source: every producer of pictures (media files, still images, effect,
// transition and compositor stages). The model is pull: a consumer calls ReadFrame
// on the last stage, which reads what it needs from its input; seeking is a call of
// its own and every stage keeps its own position (ms). LVideoSource is the shared
// handle, never empty: without a source it holds an error source, so every call
// on it fails quietly.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/media/media_handle.h"
#include "llib/media/sync_clock.h"
#include "llib/media/video_error.h"
#include "llib/media/video_format.h"
#include "llib/media/video_frame.h"

// Control messages that cross stages.
enum : int {
  kLVideoMsgReadBackwards = 0,     // the input will be read backwards by seeking
  kLVideoMsgTakeOpened = 4097,     // take the source opened in the background
  kLVideoMsgOpenNow = 4098,        // LVideoOpenRequest
  kLVideoMsgOpenInBackground = 4099,  // LVideoOpenRequest
  kLVideoMsgReturnDecoder = 4100,  // give the decoder back to the source cache
  kLVideoMsgStartReadAhead = 4101,  // a read-ahead stage starts reading now, not at the first read
  // data: bool*. On, the reader takes YUV 4:2:0 pictures (video range, BT.601, the
  // format's size) in place of B8G8R8A8 ones wherever a stage has them as they are (an
  // untouched clip's decoded pictures), sparing the conversion to 32 bits and back
  // before an encoder that codes 4:2:0 anyway. Off again, B8G8R8A8 only. A stage that
  // works on the pixels does not pass it on.
  kLVideoMsgPassPlanar420 = 4102,
};

struct LVideoOpenRequest {
  int position;  // ms
  bool opened;
};

class LVideoSourceBase : public LVideoError, public LMediaCountable {
public:
  LVideoSourceBase() = default;
  ~LVideoSourceBase() override;

  // The position of the last frame delivered or the last seek target.
  virtual int GetPosition() { return position; }
  // time-out in ms; kLWaitForever waits without limit.
  virtual bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) = 0;
  virtual bool Seek(int target) = 0;
  virtual bool IsEnd() = 0;
  // The source stamps what it captures with the clock's time and keeps a reference
  // to it; the clock outlives the capture.
  virtual bool StartCapture(const LSyncClockBase& clock);
  virtual bool StopCapture();
  virtual bool ControlMessage(int id, void* data);

  const LVideoFormat& GetFormat() const { return format; }
  // The duration the source covers, ms.
  int GetLength() const { return length; }

protected:
  // Also invalidates the format, so that consumers that look at it see the failure.
  void SetError(unsigned char code);

  LVideoFormat format;
  int32_t position = 0;
  int32_t length = 0;
};

class LVideoSourceError : public LVideoSourceBase {
public:
  explicit LVideoSourceError(unsigned char code) { SetError(code); }
  bool ReadFrame(LProcessInterface&, LVideoFrame&, unsigned) override { return false; }
  bool Seek(int) override { return false; }
  bool IsEnd() override { return true; }
};

class LVideoSource : public LMediaHandle<LVideoSourceBase> {
public:
  LVideoSource();
  // Shares the implementation (a new one, or one already held); null gives error 1.
  explicit LVideoSource(LVideoSourceBase* implementation);

  // Lets go of the implementation and holds a new error source with code 1.
  void Close();

  // True only when the source works, read a frame and the frame's image is valid.
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) const;
  bool Seek(int target) const { return !Get()->Error() && Get()->Seek(target); }
  bool IsEnd() const { return Get()->Error() || Get()->IsEnd(); }
  bool StartCapture(const LSyncClockBase& clock) const { return !Get()->Error() && Get()->StartCapture(clock); }
  bool StopCapture() const { return !Get()->Error() && Get()->StopCapture(); }
  bool ControlMessage(int id, void* data) const { return Get()->ControlMessage(id, data); }

  bool Error() const { return Get()->Error(); }
  unsigned char GetErrorCode() const { return Get()->GetErrorCode(); }
  int GetPosition() const { return Get()->GetPosition(); }
  const LVideoFormat& GetFormat() const { return Get()->GetFormat(); }
  int GetLength() const { return Get()->GetLength(); }
};

// A stage over one input: it starts with the input's format and length and, unless
// it overrides them, reads, seeks and passes messages through the input. It has
// failed when it or its input has. kLVideoMsgPassPlanar420 goes through only a stage
// that hands its input's pictures on unchanged (PassesPicturesAsTheyAre): a stage that
// works on the pixels must get the pixel format it was made for.
class LVideoProcessSourceBase : public LVideoSourceBase {
public:
  explicit LVideoProcessSourceBase(const LVideoSource& source);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override { return input.Seek(target); }
  bool IsEnd() override { return input.IsEnd(); }
  bool StartCapture(const LSyncClockBase& clock) override { return input.StartCapture(clock); }
  bool StopCapture() override { return input.StopCapture(); }
  bool ControlMessage(int id, void* data) override {
    if (id == kLVideoMsgPassPlanar420 && !PassesPicturesAsTheyAre()) return false;
    return input.ControlMessage(id, data);
  }
  bool Error() const override { return errorCode != 0 || input.Error(); }
  // The stage's own code when it has one, else the input's.
  unsigned char GetErrorCode() const override { return errorCode != 0 ? errorCode : input.GetErrorCode(); }

protected:
  // Whether the stage's pictures are its input's, as they are (times picked, repeated).
  virtual bool PassesPicturesAsTheyAre() const { return false; }

  LVideoSource input;
};
