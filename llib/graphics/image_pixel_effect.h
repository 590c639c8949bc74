// Running a per-pixel operation over a whole image with progress and stop requests, in
// place or from a source into a destination of its size and format, and the dispatcher
// that picks the pixel class from an image's pixel format. The operation is any object
// with LPixApplyEffect (source pixel, destination pixel) for the pixel classes it
// supports; one that needs more gives itself a ProcessImage<PF>, which the dispatcher
// calls instead. Rows are walked in picture order, top row first, whatever order a
// buffer stores them in.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/unix/process_interface_void.h"

namespace pixel_effect_detail {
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

template <class PF, class P>
concept AppliesTo = requires(const P& operation, const PF& source, PF& destination) {
  operation.LPixApplyEffect(source, destination);
};
template <class PF, class P>
concept ProcessesInPlace = requires(const P& operation, LProcessInterface& process,
                                    LImageBuffer& image) {
  operation.template ProcessImage<PF>(process, image);
};
template <class PF, class P>
concept ProcessesInto = requires(const P& operation, LProcessInterface& process,
                                 LImageBuffer& destination, const LImageBuffer& source) {
  operation.template ProcessImage<PF>(process, destination, source);
};

// Calls run with a pixel of the class of a packed RGB format id 0 to 4; 2 for other ids.
template <class F>
LProcessResult ForPixelClass(int32_t pf, F&& run) {
  switch (pf) {
    case LPF_B8G8R8A8:
      return run(LPFB8G8R8A8());
    case LPF_B8G8R8:
      return run(LPFB8G8R8());
    case LPF_B5G6R5:
      return run(LPFB5G6R5());
    case LPF_B5G5R5A1:
      return run(LPFB5G5R5A1());
    case LPF_B5G5R5X1:
      return run(LPFB5G5R5X1());
    default:
      return kLProcessFailed;
  }
}
}  // namespace pixel_effect_detail

// In place; progress 0 first, then about every tenth of the rows (every row below ten).
// A stop request between rows gives 1 and leaves the rows done processed.
template <class PF, class P>
LProcessResult ProcessImagePixelEffect(const P& operation, LImageBuffer& image,
                                       LProcessInterface& process) {
  process.SetProgress(0);
  if (!image.IsValid()) return kLProcessCompleted;
  const int32_t width = image.GetWidth();
  pixel_effect_detail::RowProgress progress(image.GetHeight());
  int32_t rows = 0;
  for (LImageScanlineIterator row(image); row; ++row) {
    if (process.IsToStop()) return kLProcessStopped;
    PF* pixels = reinterpret_cast<PF*>(row.Get());
    // An operation with a row form of its own (vector code) does the row at once.
    if constexpr (requires { operation.ApplyRow(pixels, width); })
      operation.ApplyRow(pixels, width);
    else
      for (int32_t x = 0; x < width; ++x) operation.LPixApplyEffect(pixels[x], pixels[x]);
    progress.RowDone(++rows, process);
  }
  return kLProcessCompleted;
}

// The destination has the source's size and format (else 2); picture row y of the source
// goes to picture row y of the destination.
template <class PF, class P>
LProcessResult ProcessImagePixelEffect(const P& operation, LImageBuffer& destination,
                                       const LImageBuffer& source, LProcessInterface& process) {
  if (!source.IsValid() || !destination.IsValid() || destination.GetWidth() != source.GetWidth() ||
      destination.GetHeight() != source.GetHeight() ||
      destination.GetPixelFormat() != source.GetPixelFormat())
    return kLProcessFailed;
  const int32_t width = source.GetWidth();
  pixel_effect_detail::RowProgress progress(source.GetHeight());
  int32_t rows = 0;
  LImageScanlineIterator out(destination);
  for (LImageScanlineConstIterator in(source); in; ++in, ++out) {
    if (process.IsToStop()) return kLProcessStopped;
    const PF* from = reinterpret_cast<const PF*>(in.Get());
    PF* to = reinterpret_cast<PF*>(out.Get());
    for (int32_t x = 0; x < width; ++x) operation.LPixApplyEffect(from[x], to[x]);
    progress.RowDone(++rows, process);
  }
  return kLProcessCompleted;
}

// The row loop of the processors whose own ProcessImage reports after every row (with
// everyTenth, as ProcessImagePixelEffect does): in place, progress 0 first; a stop request
// is seen after the row in progress, which stays processed, and gives 1.
template <class PF, class P>
LProcessResult ProcessImagePixelRows(const P& operation, LImageBuffer& image,
                                     LProcessInterface& process, bool everyTenth = false) {
  process.SetProgress(0);
  if (!image.IsValid()) return kLProcessCompleted;
  const int32_t width = image.GetWidth(), height = image.GetHeight();
  pixel_effect_detail::RowProgress tenths(height);
  int32_t rows = 0;
  for (LImageScanlineIterator row(image); row; ++row) {
    PF* pixels = reinterpret_cast<PF*>(row.Get());
    // An operation with a row form of its own (vector code) does the row at once.
    if constexpr (requires { operation.ApplyRow(pixels, width); })
      operation.ApplyRow(pixels, width);
    else
      for (int32_t x = 0; x < width; ++x) operation.LPixApplyEffect(pixels[x], pixels[x]);
    ++rows;
    if (process.IsToStop()) return kLProcessStopped;
    if (everyTenth)
      tenths.RowDone(rows, process);
    else
      process.SetProgress(double(rows) / height);
  }
  return kLProcessCompleted;
}

// Widens the pixel to BGRA, lets the operation's BGRA form work on it and narrows it back;
// what BGRA cannot hold (the unused top bit of B5G5R5X1) stays as the source had it.
template <class P, class PF>
void LPixApplyThroughBGRA(const P& operation, const PF& source, PF& destination) {
  LPFB8G8R8A8 wide;
  wide.Set(source);
  operation.LPixApplyEffect(wide, wide);
  destination = source;
  destination.Set(wide);
}

namespace pixel_effect_detail {
template <class PF, class P>
LProcessResult RunInPlace(const P& processor, LImageBuffer& image, LProcessInterface& process) {
  if constexpr (ProcessesInPlace<PF, P>)
    return processor.template ProcessImage<PF>(process, image);
  else if constexpr (AppliesTo<PF, P>)
    return ProcessImagePixelEffect<PF>(processor, image, process);
  else
    return kLProcessFailed;
}

template <class PF, class P>
LProcessResult RunInto(const P& processor, LImageBuffer& destination, const LImageBuffer& source,
                       LProcessInterface& process) {
  if constexpr (ProcessesInto<PF, P>)
    return processor.template ProcessImage<PF>(process, destination, source);
  else if constexpr (AppliesTo<PF, P>)
    return ProcessImagePixelEffect<PF>(processor, destination, source, process);
  else
    return kLProcessFailed;
}
}  // namespace pixel_effect_detail

// The dispatcher: pixel formats 0 to 4 by their pixel class, through the processor's
// ProcessImage<PF> where it has one, else through ProcessImagePixelEffect; a pixel class
// the processor has no operation for counts as an unsupported format.
template <class P>
LProcessResult LApplyImageProcess(LImageBuffer& image, const P& processor,
                                  LProcessInterface& process) {
  return pixel_effect_detail::ForPixelClass(image.GetPixelFormat(), [&](auto pixel) {
    return pixel_effect_detail::RunInPlace<decltype(pixel)>(processor, image, process);
  });
}

// From the source (whose format decides) into the destination; 2 when either is not
// valid or the format is unsupported.
template <class P>
LProcessResult LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source,
                                  const P& processor, LProcessInterface& process) {
  if (!source.IsValid() || !destination.IsValid()) return kLProcessFailed;
  return pixel_effect_detail::ForPixelClass(source.GetPixelFormat(), [&](auto pixel) {
    return pixel_effect_detail::RunInto<decltype(pixel)>(processor, destination, source, process);
  });
}

// The silent forms: nothing reports, nothing stops, and an unsupported format or an
// image that is not valid is left as it is.
template <class P>
void LApplyImageProcess(LImageBuffer& image, const P& processor) {
  LProcessInterfaceVoid process;
  LApplyImageProcess(image, processor, process);
}

template <class P>
void LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const P& processor) {
  LProcessInterfaceVoid process;
  LApplyImageProcess(destination, source, processor, process);
}
