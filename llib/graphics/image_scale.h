// Resampling an image into another of a different size, in picture order:
// LImgProScaleBi interpolates the packed RGB formats 0 to 4 with an integer
// error-term walk and 8-bit weights (no floating point; BGRA keeps one table
// of the walk's column taps, see image_scale_bgra.h); LImgProScaleNe samples
// the nearest pixel of a source rectangle. The caller allocates the
// destination at the target size in the source's format.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

// 256 weights: entry n (n >= 1) is 255 / n, the weight step of a run of n
// steps between two known pixels; entry 0 is 0.
const unsigned char* LScaleBiHelperGetDivTable();

// The 8-bit mix of a and b: a weight of 255 stops just short of b.
constexpr int LScaleBiMix(int a, int b, int weight) { return (a * 256 + (b - a) * weight) >> 8; }

class LImgProScaleBi {
public:
  LImgProScaleBi() : table(LScaleBiHelperGetDivTable()) {}

  // Formats 0 to 4 without a progress interface; others give 2.
  LProcessResult ProcessImage(LImageBuffer& destination, const LImageBuffer& source) const;
  // One pixel type P. 2 when either image is not valid or is one pixel wide
  // or high (the destination is then untouched), else 0. Never asks to stop.
  template <class P>
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source) const;
  // One row of S + 1 source pixels into D + 1 destination pixels.
  template <class P>
  void DrawLine(P* destination, const P* source, int D, int S) const;
  template <class P>
  void DrawLineDownscale(P* destination, const P* source, int D, int S) const;
  template <class P>
  static void lerp(const P& a, const P& b, int weight, P& out);

private:
  const unsigned char* table;
};

class LImgProScaleNe {
public:
  // The source rectangle in source pixels; parts beyond the source are cut.
  // The default takes the whole source.
  LImgProScaleNe(double left = 0, double top = 0, double width = 4294967295.0, double height = 4294967295.0)
      : left(left), top(top), width(width), height(height) {}

  // Asks IsToStop before each destination row: 1 when stopped, else 0.
  template <class P>
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source) const;

private:
  double left, top, width, height;
};

// By the source's pixel format 0 to 4; 2 for any other, for images that are
// not valid, or for a destination of another pixel format.
LProcessResult LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const LImgProScaleBi& scaler,
                                  LProcessInterface& process);
// Does nothing unless both images are valid; ignores the result.
void LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const LImgProScaleBi& scaler);
LProcessResult LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const LImgProScaleNe& scaler,
                                  LProcessInterface& process);
