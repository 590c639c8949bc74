// Neighbourhood filters of the stylise effects: the Sobel edge detector (32-bit BGRA with
// the centre's alpha, and 24-bit BGR), the cartoon filter (blurred edges subtracted from a
// median-cut palette, its channels blurred and edged as planes of their own), the oil-painting filter (the most common
// intensity of a square window, kept in running histograms) and the block average.
// Rows are picture rows, top first, whatever a buffer's orientation.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_classes.h"

class LWorkPool;

// Images below 3 x 3, or of different sizes, leave the destination as it is.
template <class PF>
class LImgProSobelEdgeDetector {
public:
  // Rows split over the pool's threads (none: the caller's alone); the same bytes either way.
  void SetPool(LWorkPool* pool) { pool_ = pool; }
  void ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source) const;

private:
  LWorkPool* pool_ = nullptr;
};

extern template class LImgProSobelEdgeDetector<LPFB8G8R8A8>;
extern template class LImgProSobelEdgeDetector<LPFB8G8R8>;

// In place on a 32-bit image: 2 for a failed allocation, the palette builder's result
// when it fails.
class LImageProcessCartoon {
public:
  void SetColourCount(int count) { colours_ = count; }
  void SetEdgeThreshold(uint8_t threshold) { threshold_ = threshold; }
  void SetSmoothingRadius(double radius) { radius_ = radius; }
  // Rows split over the pool's threads (none: the caller's alone); the same bytes either way.
  void SetPool(LWorkPool* pool) { pool_ = pool; }
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;

private:
  int colours_ = 16;
  uint8_t threshold_ = 0;
  double radius_ = 0;
  LWorkPool* pool_ = nullptr;
};

// Radius held to 1 ... 255; 2 for a size mismatch, 1 when stopped.
class LImgProOilPainting {
public:
  void SetRadius(int radius) { radius_ = radius; }
  int GetRadius() const { return radius_; }
  // Bands of rows over the pool's threads, each with histograms of its own (none: the
  // caller's alone); the same bytes either way.
  void SetPool(LWorkPool* pool) { pool_ = pool; }
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source);

  // Four histograms of 256 bins: the counts on their own, for the search of the fullest,
  // and each bin's sums side by side.
  struct Sums {
    uint32_t blue, green, red, unused;
  };
  struct Histograms {
    alignas(16) uint32_t count[256];
    Sums sums[256];
  };
  // Add or remove the pixels of the inclusive rectangle of the current call's source
  // (removing stops at 0).
  void ModifyHistogramsAdd(int x0, int y0, int x1, int y1, Histograms& h) const;
  void ModifyHistogramsRemove(int x0, int y0, int x1, int y1, Histograms& h) const;

private:
  // Rows from .. to - 1 of the current call, with histograms of their own; stop(y) before
  // each row ends the band early.
  void PaintRows(const LImageBuffer& source, LImageBuffer& destination, int r, int from, int to,
                 const std::function<bool(int)>& stop, std::atomic<int>& rowsDone) const;

  int radius_ = 5;
  LWorkPool* pool_ = nullptr;
  int width_ = 0, height_ = 0;
  // Per pixel blue, green, red and intensity, column by column: the window's steps along
  // a row add and remove whole columns.
  std::vector<uint32_t> columns_;
};

// A block size below 1 counts as 1; different sizes leave the destination as it is.
class LImgProPixelate {
public:
  void SetBlockSize(int size) { size_ = size; }
  void ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source) const;

private:
  int size_ = 8;
};
