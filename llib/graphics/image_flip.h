// Mirroring images left to right, upside down, or both (a half turn), in
// place or into another image of the same layout. Packed formats 0 to 4 and
// planar YUV 4:2:0; rows are in picture order.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

class LImgProFlip {
public:
  enum Mode { kNone = 0, kHorizontal = 1, kVertical = 2, kBoth = 3 };

  explicit LImgProFlip(int flipMode = kNone) : mode(flipMode) {}

  // In place. 0 done (also for an image without pixels), 1 stopped (rows
  // done so far stay flipped), 2 refused: a format outside 0 to 4, 7 and 8,
  // or a mode outside 0 to 3 for packed images.
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;
  // Into a destination of the source's format, size and strides (the same
  // image runs the in-place form); 2 for a destination that differs.
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source) const;
  LProcessResult ProcessImage(LImageBuffer& destination, const LImageBuffer& source) const;

  LProcessResult ProcessImageYUV420P(LProcessInterface& process, LImageBuffer& image) const;
  // The horizontal part is not done between two images: modes 1 and 3 give 2.
  LProcessResult ProcessImageYUV420P(LProcessInterface& process, LImageBuffer& destination,
                                     const LImageBuffer& source) const;

  int mode;
};

// The workers of one direction for packed pixel type P. B8G8R8A8 images
// are flipped whole without asking to stop; the others ask before each row
// (or pair of rows).
struct LImgProFlipHorizontal {
  template <class P>
  static LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source);
};
struct LImgProFlipVertical {
  template <class P>
  static LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source);
};
struct LImgProFlipHorizontalAndVertical {
  template <class P>
  static LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source);
};
