// LImageProcessCrossFade: the blend of two pictures, a x (1 - weight) + b x weight per
// value in single precision, truncated: what slow motion shows between two frames and
// what the fade transitions show between two clips.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

class LImageProcessCrossFade {
public:
  // For BGRA every byte, for BGR the three colour bytes, for B5G6R5 each bit field on
  // its own, for planar YUV 4:2:0 (7) every sample of the three planes; rows in picture
  // order. The three images share pixel format and size, else 2; 2 for other formats
  // too. The weight is held within 0 and 1; the interface is not asked.
  static LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                     const LImageBuffer& a, const LImageBuffer& b, float weight);
};
