// Running a per-pixel operation over a whole image with progress and stop requests, in
// place or from a source into a destination of its size and format. The operation is any
// object with LPixApplyEffect (source pixel, destination pixel) for the pixel class PF.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

namespace pixel_effect_detail {
// The stored rows in their stored order; the row of index i.
template <class Image>
auto StoredRow(Image& image, int32_t i) {
  return image.GetData() + size_t(i) * image.GetRowStride();
}

// Reports rows done / height whenever the count passes the next mark, a tenth on.
class RowProgress {
public:
  explicit RowProgress(int32_t height) : height_(height), step_(height / 10), mark_(height / 10) {}
  void RowDone(int32_t count, LProcessInterface& process) {
    if (count <= mark_) return;
    mark_ = count + step_;
    process.SetProgress(double(count) / height_);
  }

private:
  int32_t height_, step_, mark_;
};
}  // namespace pixel_effect_detail

// Rows in stored order; progress about every tenth of the rows (every row below ten).
template <class PF, class P>
LProcessResult ProcessImagePixelEffect(const P& operation, LImageBuffer& image, LProcessInterface& process) {
  process.SetProgress(0);
  if (!image.IsValid()) return kLProcessCompleted;
  const int32_t height = image.GetHeight(), width = image.GetWidth();
  pixel_effect_detail::RowProgress progress(height);
  for (int32_t row = 0; row < height; ++row) {
    if (process.IsToStop()) return kLProcessStopped;
    PF* pixels = reinterpret_cast<PF*>(pixel_effect_detail::StoredRow(image, row));
    for (int32_t x = 0; x < width; ++x) operation.LPixApplyEffect(pixels[x], pixels[x]);
    progress.RowDone(row + 1, process);
  }
  return kLProcessCompleted;
}

// The destination has the source's size and format; rows are paired in stored order.
template <class PF, class P>
LProcessResult ProcessImagePixelEffect(const P& operation, LImageBuffer& destination, const LImageBuffer& source,
                                       LProcessInterface& process) {
  if (!source.IsValid() || !destination.IsValid() || destination.GetWidth() != source.GetWidth() ||
      destination.GetHeight() != source.GetHeight() || destination.GetPixelFormat() != source.GetPixelFormat())
    return kLProcessFailed;
  const int32_t height = source.GetHeight(), width = source.GetWidth();
  const bool flip = destination.IsBottomUp() != source.IsBottomUp();
  pixel_effect_detail::RowProgress progress(height);
  for (int32_t row = 0; row < height; ++row) {
    if (process.IsToStop()) return kLProcessStopped;
    const PF* in = reinterpret_cast<const PF*>(pixel_effect_detail::StoredRow(source, row));
    PF* out = reinterpret_cast<PF*>(pixel_effect_detail::StoredRow(destination, flip ? height - 1 - row : row));
    for (int32_t x = 0; x < width; ++x) operation.LPixApplyEffect(in[x], out[x]);
    progress.RowDone(row + 1, process);
  }
  return kLProcessCompleted;
}
