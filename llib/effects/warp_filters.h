// Filters that move pixels: the lens (fisheye, barrel for a positive curvature, pincushion
// for a negative one), the sine waves and the ripple. 32-bit BGRA, from a source into a
// destination of its size; each clears the destination first, so what no source pixel
// covers is transparent black. Rows are picture rows, top first.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

class LWorkPool;

class LImgProFisheye {
public:
  void SetCurvature(float curvature) { curvature_ = curvature; }
  void SetZoom(float zoom) { zoom_ = zoom; }
  void SetBilinear(bool on) { bilinear_ = on; }
  // 2 for an invalid source or a size mismatch, 1 when stopped; a zoom that is not finite
  // or a curvature of 0 copies the picture.
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source) const;

private:
  float curvature_ = 1, zoom_ = 1;
  bool bilinear_ = true;
};

class LImgProWarpWaves {
public:
  void SetWaveCount(int across, int down) {
    across_ = across;
    down_ = down;
  }
  // In percent of the other side.
  void SetAmplitude(double horizontal, double vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
  }
  void SetPhase(double radians) { phase_ = radians; }
  // Rows split over the pool's threads (none: the caller's alone); the same bytes either way.
  void SetPool(LWorkPool* pool) { pool_ = pool; }
  void ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source) const;

private:
  int across_ = 1, down_ = 1;
  double horizontal_ = 0, vertical_ = 15, phase_ = 0;
  LWorkPool* pool_ = nullptr;
};

class LImgProRipple {
public:
  void SetAmplitude(double horizontal, double vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
  }
  void ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source) const;

private:
  double horizontal_ = 0, vertical_ = 0;
};
