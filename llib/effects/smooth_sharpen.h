// LImgProSS: blur or sharpen through a separable approximation of a Gaussian made of up
// to 50 nested box filters, rows first, then columns. The sign of the radius picks the
// operation: negative blurs, positive sharpens, 0 copies; below 6 the result is mixed
// with the source. Works on 32-bit BGRA (all four channels), 24-bit BGR and 8-bit
// one-channel (LPF_I8 taken as grey levels) images. A one-channel picture can be split
// over a work pool's threads; the bytes are the same however many run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/unix/work_pool.h"

class LImgProSS {
public:
  static constexpr int kMaxBoxes = 50;

  // Every caller asks for many boxes; fewer is the quick form (at least 4).
  void SetRadius(double radius, bool manyBoxes);
  double Gaussian(double x, double sigma) const;
  // From the source into the destination of the same size and format (else 2); 1 when
  // stopped, the destination then partly filtered.
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                              const LImageBuffer& source) const;
  // One channel of w x h bytes, rows a stride apart, as ProcessImage does an LPF_I8 image;
  // source and destination are the same plane or apart.
  LProcessResult ProcessPlane(LProcessInterface& process, uint8_t* destination,
                              ptrdiff_t destinationStride, const uint8_t* source,
                              ptrdiff_t sourceStride, int w, int h) const;
  // One-channel pictures are split over the pool's threads (none: the caller's alone). Runs
  // of one filter do not overlap: its scratch is its own.
  void SetPool(LWorkPool* pool) { pool_ = pool; }

  // One line of count pixels of channels (1, 3 or 4) bytes each.
  void BlurRow(const uint8_t* source, uint8_t* destination, int count, int channels) const;
  void SharpRow(const uint8_t* source, uint8_t* destination, int count, int channels) const;

  int GetBoxCount() const { return boxes_; }
  int GetBoxRadius(int k) const { return radius_[k]; }
  int GetBoxWeight(int k) const { return weight_[k]; }

private:
  void FilterLine(const uint8_t* source, uint8_t* destination, int count, int channels,
                  bool sharpen) const;
  LProcessResult Process(LProcessInterface& process, LImageBuffer& destination,
                         const LImageBuffer& source, int channels) const;
  // What of the filtered picture is mixed with the source, in 256ths (257: all filtered).
  int MixShare() const;
  // The cut windows' weights of lines of count made, unless made last.
  void MakeCutsFor(int count) const;
  // The columns of bytes of a picture count rows high, filtered in place through sums; the
  // cut windows' weights of count are made.
  LProcessResult Strips(LProcessInterface& process, uint8_t* top, ptrdiff_t stride, int bytes,
                        int count, int m, bool sharpen, std::vector<uint32_t>& sums) const;
  LProcessResult StripsOnce(LProcessInterface& process, uint8_t* top, ptrdiff_t stride, int bytes,
                            int count, int m, bool sharpen) const;
  LProcessResult Plane(LProcessInterface& process, uint8_t* destination,
                       ptrdiff_t destinationStride, const uint8_t* source, ptrdiff_t sourceStride,
                       int w, int h, int m, bool sharpen) const;

  double radius_value_ = 0;
  int boxes_ = 0;
  int radius_[kMaxBoxes] = {};
  int weight_[kMaxBoxes] = {};
  // Scratch of the filters: prefix sums per channel of a line, or of a strip of columns.
  mutable std::vector<uint32_t> sums_;
  // The weights of the windows the ends of a line of cutsCount_ cut (-1: none made).
  mutable std::vector<uint32_t> cuts_;
  mutable int cutsCount_ = -1;
  // A one-channel picture turned over its diagonal, and each piece's sums of it.
  mutable std::vector<uint8_t> turned_;
  mutable std::vector<std::vector<uint32_t>> pieceSums_;
  LWorkPool* pool_ = nullptr;
};
