// Deinterlacing by filtering the bottom field: the even rows stay, every odd row
// becomes (-1, 4, 2, 4, -1) / 8 of the five rows around it, rows beyond the picture
// repeating its last row. LDeinterlaceSource does it to every frame it reads (video
// capture); the decoder's picture deinterlacer uses the same plane filter.
#pragma once

#include <cstdint>

#include "llib/media/video_frame.h"
#include "llib/media/video_source.h"

// One plane in place: width bytes of height rows, stride bytes apart (negative to
// walk a bottom-up plane in picture order).
void deinterlace_bottom_field_inplace(uint8_t* plane, int stride, int width, int height);

// Planar YUV 4:2:0 plane by plane, B8G8R8A8, B8G8R8 and YUYV as one plane of bytes;
// other pixel formats and sizes that are not multiples of 4 stay as they are. A
// picture that a decoder still holds is copied first.
void DeinterlaceFrame(LVideoFrame& frame);

class LDeinterlaceSource : public LVideoProcessSourceBase {
public:
  explicit LDeinterlaceSource(const LVideoSource& source) : LVideoProcessSourceBase(source) {}

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
};
