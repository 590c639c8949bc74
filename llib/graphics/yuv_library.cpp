/*
 * Hands the caller's plane pointers, strides and sizes to libyuv and turns its integer status into
 * a bool, so callers need no libyuv header of their own. Nothing here allocates or keeps state
 * between calls. The caller owns the buffers and must have made each plane large enough for its
 * stride and number of rows, since only pointers and strides arrive here.
 */
#include "llib/graphics/yuv_library.h"

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

bool LScaleYUV420P(const uint8_t* srcY, int srcStrideY, const uint8_t* srcU, int srcStrideU, const uint8_t* srcV,
                   int srcStrideV, int srcWidth, int srcHeight, uint8_t* dstY, int dstStrideY, uint8_t* dstU,
                   int dstStrideU, uint8_t* dstV, int dstStrideV, int dstWidth, int dstHeight) {
  // The 4:2:0 chroma planes have half the width and height, rounded up: a 5 x 3 picture needs U
  // and V planes of 3 x 2. The sizes passed are those of the Y plane.
  return libyuv::I420Scale(srcY, srcStrideY, srcU, srcStrideU, srcV, srcStrideV, srcWidth, srcHeight, dstY, dstStrideY,
                           dstU, dstStrideU, dstV, dstStrideV, dstWidth, dstHeight, libyuv::kFilterBilinear) == 0;
}

bool LConvertARGBToYUV420P(const uint8_t* src, int srcStride, uint8_t* dstY, int strideY, uint8_t* dstU, int strideU,
                           uint8_t* dstV, int strideV, int width, int height) {
  return libyuv::ARGBToI420(src, srcStride, dstY, strideY, dstU, strideU, dstV, strideV, width, height) == 0;
}

bool LConvertARGBToYUV444P(const uint8_t* src, int srcStride, uint8_t* dstY, int strideY, uint8_t* dstU, int strideU,
                           uint8_t* dstV, int strideV, int width, int height) {
  // Here the U and V planes are as wide and high as Y, so buffers sized for 4:2:0 are too small.
  return libyuv::ARGBToI444(src, srcStride, dstY, strideY, dstU, strideU, dstV, strideV, width, height) == 0;
}

bool LConvertARGBToYUVJ420P(const uint8_t* src, int srcStride, uint8_t* dstY, int strideY, uint8_t* dstU, int strideU,
                            uint8_t* dstV, int strideV, int width, int height) {
  // White gives a Y of 255 here but 235 through LConvertARGBToYUV420P, so the reader of the planes
  // must know which one made them.
  return libyuv::ARGBToJ420(src, srcStride, dstY, strideY, dstU, strideU, dstV, strideV, width, height) == 0;
}

bool LConvertYUV420PToARGB(const uint8_t* srcY, int strideY, const uint8_t* srcU, int strideU, const uint8_t* srcV,
                           int strideV, uint8_t* dst, int dstStride, int width, int height) {
  return libyuv::I420ToARGB(srcY, strideY, srcU, strideU, srcV, strideV, dst, dstStride, width, height) == 0;
}

bool LConvertYUV444PToARGB(const uint8_t* srcY, int strideY, const uint8_t* srcU, int strideU, const uint8_t* srcV,
                           int strideV, uint8_t* dst, int dstStride, int width, int height) {
  return libyuv::I444ToARGB(srcY, strideY, srcU, strideU, srcV, strideV, dst, dstStride, width, height) == 0;
}

bool LConvertYUV422PToARGB(const uint8_t* srcY, int strideY, const uint8_t* srcU, int strideU, const uint8_t* srcV,
                           int strideV, uint8_t* dst, int dstStride, int width, int height) {
  // Chroma is halved in width only: a 5 x 3 picture has U and V planes of 3 x 3.
  return libyuv::I422ToARGB(srcY, strideY, srcU, strideU, srcV, strideV, dst, dstStride, width, height) == 0;
}

bool LARGBScale(const uint8_t* src, int srcStride, int srcWidth, int srcHeight, uint8_t* dst, int dstStride,
                int dstWidth, int dstHeight, bool filter) {
  // Without the filter the output pixels are copies of source pixels; with it, neighbours are
  // blended into new values.
  return libyuv::ARGBScale(src, srcStride, srcWidth, srcHeight, dst, dstStride, dstWidth, dstHeight,
                           filter ? libyuv::kFilterBilinear : libyuv::kFilterNone) == 0;
}
