/*
 * Moves pictures between frames by taking, sharing or copying their store, whichever the store
 * allows. CopyFrom is the fallback of the others, and position and flags travel with the picture.
 */
#include "llib/media/video_frame.h"

#include <utility>

#include "llib/graphics/image_buffer_store.h"

void LVideoFrame::SetFrame(const LImageFormat& format, int framePosition) {
  image.AllocateNewBuffer(format);
  position = framePosition;
}

void LVideoFrame::CopyFrom(const LVideoFrame& other) {
  if (&other == this) return;
  LImageFormat format = other.image.GetFormat();
  // The source's plane addresses and strides must not carry over: the copy's planes lie in its own
  // store.
  format.planesByReference = 0;
  format.SetDefaultAlignment();
  image.AllocateNewBuffer(format);
  LImageBufferCopy(image, other.image);
  position = other.position;
  flags = other.flags;
}

void LVideoFrame::ShareFrom(LVideoFrame& other) {
  if (&other == this) return;
  if (!image.Share(other.image)) {
    CopyFrom(other);
    return;
  }
  position = other.position;
  flags = other.flags;
}

void LVideoFrame::Assign(LVideoFrame& other) {
  if (&other == this) return;
  if (other.image.CanShare()) {
    image.Assign(other.image);
    position = other.position;
    flags = other.flags;
  } else {
    CopyFrom(other);
  }
  // Runs after the copying branch too, so the other frame ends up empty either way. Without the
  // self test above, this would wipe the frame's own picture.
  other.image.Destroy();
  other.position = 0;
  other.flags = 0;
}

void LVideoFrame::Swap(LVideoFrame& other) {
  image.Swap(other.image);
  std::swap(position, other.position);
  std::swap(flags, other.flags);
}

void LVideoFrame::MakeWritable() {
  if (!image.GetStore() || image.TakeSoleStore()) return;
  // The copy needs a second frame, since CopyFrom returns at once when given itself. Only the
  // image comes back; position and flags were never touched.
  LVideoFrame copy;
  copy.CopyFrom(*this);
  image.Assign(copy.image);
}

void LVideoFrame::ReleaseBorrowedPicture() {
  if (image.GetStore() && !image.TakeSoleStore()) image.Destroy();
}
