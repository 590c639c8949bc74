// Scaling of planar YUV 4:2:0 images (formats 7 and 8): libyuv's bilinear
// scaler first, and an own plane scaler, the error-term walk on one-byte
// samples, when the library refuses the job.
#pragma once

#include <cstdint>

#include "llib/graphics/image_buffer.h"

class LImgProScaleBiYUV420P {
public:
  LImgProScaleBiYUV420P();

  // The destination is allocated by the caller at the target size; nothing
  // is written when neither libyuv nor the own scaler can take the job.
  void ProcessImage(LImageBuffer& destination, const LImageBuffer& source) const;
  // The own scaler: both images of one planar format and bottom-up flag.
  void ScaleBiYUVP(LImageBuffer& destination, const LImageBuffer& source) const;

  void ScaleBiGrayscale(uint8_t* destination, int width, uint32_t stride, int height, const uint8_t* source,
                        int sourceWidth, uint32_t sourceStride, int sourceHeight) const;
  // Two planes of one layout in one call; the same samples as two single calls.
  void ScaleBiGrayscaleDual(uint8_t* destination1, uint8_t* destination2, int width, uint32_t stride, int height,
                            const uint8_t* source1, const uint8_t* source2, int sourceWidth, uint32_t sourceStride,
                            int sourceHeight) const;
  // One row of S + 1 samples into D + 1 samples.
  void DrawLineGrayscale(uint8_t* destination, const uint8_t* source, int D, int S) const;
  void DrawLineGrayscaleDownscale(uint8_t* destination, const uint8_t* source, int D, int S) const;
  // A weight of exactly 127 gives the plain average.
  static void DrawLerpLineGrayscale(uint8_t* destination, const uint8_t* upper, const uint8_t* lower, int weight,
                                    int width);

private:
  const unsigned char* table;
};
