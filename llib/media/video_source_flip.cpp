/*
 * Reads a frame through the base class, then mirrors it in place along the axes the constructor
 * packed into one mask.
 */
#include "llib/media/video_source_flip.h"

#include "llib/graphics/image_flip.h"

LVideoSourceFlip::LVideoSourceFlip(const LVideoSource& source, bool horizontal, bool vertical)
    : LVideoProcessSourceBase(source),
      mode_((horizontal ? LImgProFlip::kHorizontal : 0) | (vertical ? LImgProFlip::kVertical : 0)) {
}

bool LVideoSourceFlip::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (!LVideoProcessSourceBase::ReadFrame(process, frame, timeout)) return false;
  // Leaving before MakeWritable lets a lent picture pass on without a copy.
  if (mode_ == LImgProFlip::kNone) return true;
  // The decoder may still use the picture it lent.
  frame.MakeWritable();
  return LImgProFlip(mode_).ProcessImage(process, frame.image) == kLProcessCompleted;
}
