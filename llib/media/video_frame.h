// LVideoFrame: one picture on its way between video stages: an image with the
// position (ms) it shows and flags. Frames move without copying pixels where
// they can: Assign takes over a heap-stored or shared image, Swap exchanges two,
// ShareFrom shows another frame's picture where both keep it. A stage changes a
// picture in place only after MakeWritable.
#pragma once

#include <cstdint>

#include "llib/gen/owning_ptr.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_format.h"

// Served from the preview cache.
constexpr uint32_t kLVideoFrameFromCache = 0x04;
// Read through a media source that opens its file later.
constexpr uint32_t kLVideoFrameDelayedOpen = 0x08;
// A placeholder without content; the compositor leaves the layer out.
constexpr uint32_t kLVideoFrameNoContent = 0x10;
// A stand-in for a picture a stage could not make (a transition cut hard): shown, but
// never kept in the preview cache, whose entry would outlive the stage's fault.
constexpr uint32_t kLVideoFrameStandIn = 0x20;
// The encoder starts a group of pictures on this frame (a disc chapter's first).
constexpr uint32_t kLVideoFrameKey = 0x40;
// The frame before such a key frame: coded as a reference picture, not a B picture, so
// that nothing of the group before is shown after the key frame and its group starts on it.
constexpr uint32_t kLVideoFrameBeforeKey = 0x80;

class LVideoFrame {
public:
  LVideoFrame() = default;
  LVideoFrame(const LVideoFrame&) = delete;
  LVideoFrame& operator=(const LVideoFrame&) = delete;

  // Gives the image a store for the format (reusing the present one when it fits)
  // and sets the position; the flags stay. Test IsValid afterwards.
  void SetFrame(const LImageFormat& format, int framePosition);
  // A copy of the other frame's pixels (rows laid out anew), position and flags.
  void CopyFrom(const LVideoFrame& other);
  // The other frame's picture, position and flags, its pixels shared rather than copied
  // where they lie in a heap store or one that can be held (a decoder's counted picture);
  // copied out of pixels lent for a moment.
  void ShareFrom(LVideoFrame& other);
  // Takes the other frame's picture, without copying when it lies in a heap store or one
  // that can be shared, and leaves the other frame empty.
  void Assign(LVideoFrame& other);
  void Swap(LVideoFrame& other);
  // Gives a picture that lies in another store (a decoder's, whose pictures may still
  // serve it, or one shared with other frames) a heap store of the frame's own, so that
  // it can be changed in place; a shared store no other frame shows is taken over.
  void MakeWritable();
  // Lets go of a picture in another store than a heap store, so that its owner can
  // reuse it; a heap store (or a shared one no other frame shows) stays for the next
  // SetFrame.
  void ReleaseBorrowedPicture();

  bool IsValid() const { return image.IsValid(); }

  LImageBuffer image;
  int32_t position = 0;
  uint32_t flags = 0;
};

// One frame in a singly linked list of frames (a history of earlier frames, a cache's
// list); the list's owner owns the nodes. Nodes order by the frame's position.
struct LVideoFrameListable {
  bool operator<(const LVideoFrameListable& other) const { return frame.position < other.frame.position; }

  LPtr<LVideoFrameListable> next;
  LVideoFrame frame;
};
