// The libraries dropped their picture deinterlacer; this is the blend the decoded
// video source applies to interlaced material, as a shim of the same name.
#include <cstring>

#include "llib/media/deinterlace_source.h"
#include "llib/media/ffmpeg_shims.h"

namespace {

// Number of planes, and how far the luma size is shifted right to get the chroma size: 1 halves
// it, 2 quarters it.
struct PlaneShifts {
  int planes;
  int chromaShiftX;
  int chromaShiftY;
};

bool ShiftsOf(AVPixelFormat format, PlaneShifts& out) {
  switch (format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P: out = {3, 1, 1}; return true;
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P: out = {3, 1, 0}; return true;
    case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUVJ444P: out = {3, 0, 0}; return true;
    case AV_PIX_FMT_YUV411P: out = {3, 2, 0}; return true;
    case AV_PIX_FMT_GRAY8: out = {1, 0, 0}; return true;
    // Other layouts, packed ones for instance, are refused; out is then left unset and must not be
    // read.
    default: return false;
  }
}

// Copies row by row, as the two strides may differ, then blends within the copy. The source is
// only read, so a decoder's reference picture stays intact.
void DeinterlacePlane(uint8_t* destination, int destinationStride, const uint8_t* source, int sourceStride, int width,
                      int height) {
  for (int y = 0; y < height; ++y)
    std::memcpy(destination + ptrdiff_t(y) * destinationStride,
                source + ptrdiff_t(y) * sourceStride, size_t(width));
  deinterlace_bottom_field_inplace(destination, destinationStride, width, height);
}

}  // namespace

namespace lff {

int avpicture_deinterlace(AVFrame* destination, const AVFrame* source, AVPixelFormat format, int width, int height) {
  PlaneShifts shifts;
  // Source and destination must be different frames, because memcpy does not allow overlapping
  // rows.
  if (!destination || !source || destination == source || width < 1 || height < 1 || !ShiftsOf(format, shifts))
    return -1;
  for (int plane = 0; plane < shifts.planes; ++plane) {
    if (!destination->data[plane] || !source->data[plane]) return -1;
    int w = width, h = height;
    if (plane > 0) {
      // Negating around the shift rounds up, so odd sizes keep their last chroma column or row:
      // width 5 with shift 1 gives -5 >> 1 = -3, hence 3 rather than 2.
      w = -((-width) >> shifts.chromaShiftX);
      h = -((-height) >> shifts.chromaShiftY);
    }
    DeinterlacePlane(destination->data[plane], destination->linesize[plane], source->data[plane],
                     source->linesize[plane], w, h);
  }
  return 0;
}

}  // namespace lff
