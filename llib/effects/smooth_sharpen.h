// LImgProSS: blur or sharpen through a separable approximation of a Gaussian made of up
// to 50 nested box filters, rows first, then columns. The sign of the radius picks the
// operation: negative blurs, positive sharpens, 0 copies; below 6 the result is mixed
// with the source. Works on 32-bit BGRA (all four channels), 24-bit BGR and 8-bit
// one-channel (LPF_I8 taken as grey levels) images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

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
  // The columns of bytes of a picture count rows high, filtered in place.
  LProcessResult Strips(LProcessInterface& process, uint8_t* top, ptrdiff_t stride, int bytes,
                        int count, int m, bool sharpen) const;

  double radius_value_ = 0;
  int boxes_ = 0;
  int radius_[kMaxBoxes] = {};
  int weight_[kMaxBoxes] = {};
  // Scratch of the filters: prefix sums per channel of a line, or of a strip of columns.
  mutable std::vector<uint32_t> sums_;
  // The weights of the windows the ends of a line of cutsCount_ cut (-1: none made).
  mutable std::vector<uint32_t> cuts_;
  mutable int cutsCount_ = -1;
  // A one-channel picture turned over its diagonal.
  mutable std::vector<uint8_t> turned_;
};
