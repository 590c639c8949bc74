#include "llib/media/animated_gif_sink.h"

#include <cmath>

#include "llib/media/video_frame_duration.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

// A GIF counts its delays in hundredths of a second. Each frame ends at the hundredth
// nearest its end, not its own length cut down: 30 fps frames last 3, 3 and 4 and add up.
long Hundredths(double ms) { return std::lround(ms / 10.0); }

// The packed RGB formats as they come; any other as top-down BGRA.
LVideoFormat Accepted(const LVideoFormat& given) {
  LVideoFormat format = given;
  if (format.imageFormat.pf > LPF_R8G8B8A8) {
    format.imageFormat.pf = LPF_B8G8R8A8;
    format.imageFormat.bottomUp = false;
    format.imageFormat.SetDefaultAlignment();
  }
  return format;
}

}  // namespace

LAnimatedGIFSink::LAnimatedGIFSink(const LVideoFormat& sinkFormat, const char* outputPath, bool loop)
    : encoder(stream, uint16_t(sinkFormat.imageFormat.width), uint16_t(sinkFormat.imageFormat.height), loop ? 0 : -1) {
  format = Accepted(sinkFormat);
  if (outputPath == nullptr || !encoder.OpenStream(outputPath)) errorCode = kLVideoErrorSink;
}

LAnimatedGIFSink::~LAnimatedGIFSink() { Finish(); }

unsigned char LAnimatedGIFSink::WriteFailure() const {
  const unsigned char code = LVideoWriteErrorCode(stream.GetWriteError());
  return code != 0 ? code : kLVideoErrorSink;
}

bool LAnimatedGIFSink::WriteAnimatedGIFFrame(LVideoFrame& frame, unsigned delayMs) {
  LProcessInterfaceVoid ignored;
  return encoder.AddFrame(ignored, frame.image, 0, 0, delayMs, false, 256) == kLProcessCompleted;
}

bool LAnimatedGIFSink::WriteFrame(const LVideoFrame& frame) {
  if (Error() || finished) return false;
  if (holding && Hundredths(frame.position) <= Hundredths(heldTime)) {
    // Two frames in one hundredth: a delay of 0 is shown as a tenth of a second by players,
    // so the later picture takes the held one's place and its start.
    heldFrame.CopyFrom(frame);
    if (!heldFrame.IsValid()) {
      errorCode = kLVideoErrorSink;
      return false;
    }
    return true;
  }
  if (holding) {
    const long delay = Hundredths(frame.position) - Hundredths(heldTime);
    if (!WriteAnimatedGIFFrame(heldFrame, unsigned(delay * 10))) {
      errorCode = WriteFailure();
      return false;
    }
    position = heldTime;
  }
  heldFrame.CopyFrom(frame);
  if (!heldFrame.IsValid()) {
    errorCode = kLVideoErrorSink;
    return false;
  }
  heldTime = frame.position;
  holding = true;
  return true;
}

bool LAnimatedGIFSink::Finish() {
  if (finished) return !Error();
  finished = true;
  if (!Error() && holding) {
    // The last frame lasts one frame, so the animation lasts as long as the sequence.
    const long delay = Hundredths(heldTime + LGetVideoFrameDuration(format.frameRate)) - Hundredths(heldTime);
    if (WriteAnimatedGIFFrame(heldFrame, unsigned(delay > 0 ? delay * 10 : 0)))
      position = heldTime;
    else
      errorCode = WriteFailure();
  }
  holding = false;
  if (!Error() && !encoder.Finalise()) errorCode = WriteFailure();
  encoder.CloseStream();
  return !Error();
}
