/*
 * Scales the alpha byte of each BGRA pixel by the share of the fade that has passed at the frame's
 * position, once the base class has read the frame from the input.
 */
#include "llib/media/video_source_fade_in.h"

#include <cstdint>

#include "llib/graphics/image_scanline_iterator.h"

QMVideoSourceFadeIn::QMVideoSourceFadeIn(const LVideoSource& input, int fadeStart, int fadeLength)
    : LVideoProcessSourceBase(input), fadeStart_(fadeStart), fadeLength_(fadeLength) {}

bool QMVideoSourceFadeIn::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                    unsigned timeout) {
  if (!LVideoProcessSourceBase::ReadFrame(process, frame, timeout)) return false;
  int64_t d = int64_t(frame.position) - fadeStart_;
  // Before the start the alpha becomes 0. With a fade length of 0 the next test holds at once (0
  // >= 0), so the division below never sees a zero.
  if (d < 1) d = 0;
  if (d >= fadeLength_ || frame.image.GetPixelFormat() != LPF_B8G8R8A8) return true;
  const float factor = float(d) / float(fadeLength_);
  // A decoder's picture is not ours to change.
  frame.MakeWritable();
  const int32_t width = frame.image.GetWidth();
  for (LImageScanlineIterator row(frame.image); row; ++row) {
    unsigned char* alpha = row.Get() + 3;
    // The cast cuts the fraction off: alpha 200 at 999 of 1000 ms gives 199.8, stored as 199.
    for (int32_t x = 0; x < width; ++x) alpha[4 * x] = uint8_t(float(alpha[4 * x]) * factor);
  }
  return true;
}
