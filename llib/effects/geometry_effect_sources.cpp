/*
 * Renders the geometry effects one frame at a time: read the input, take the parameters at the
 * frame's relative position, then change the picture. Zoom, rotate, scale and motion draw the
 * frame as a textured quad through DrawFrame, which recycles one spare picture per source.
 * Position and mirror work in place on whole pixels, and so does a crop whose frame already has
 * the output format. These in-place paths assume 4 bytes per pixel and need MakeWritable first.
 */
#include "llib/effects/geometry_effect_sources.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "llib/graphics/image_draw_quad.h"
#include "llib/graphics/inscribe_rect.h"

namespace {

// Radians per degree, pi / 180.
constexpr double kDegrees = 0.01745329251;

// The frame drawn as a quad into a picture of the paint format, which the frame takes
// over; the frame's old picture becomes the spare for the next one.
bool DrawFrame(LVideoFrame& frame, LImageBuffer& spare, const LImageFormat& paint, const LMatrix<double>& transform,
               const LQuadRect& source, const LQuadRect& destination) {
  spare.AllocateNewBuffer(paint);
  // On failure the frame still holds its old picture, since the swap comes after the drawing.
  if (!LImageDrawQuad(spare, frame.image, transform, source, destination, &LWorkPool::Shared())) return false;
  frame.image.Swap(spare);
  // A decoder's picture goes back to it.
  const LImageBufferStore* store = spare.GetStore();
  if (store && store->GetStoreID() != kLImageStoreHeap) spare.Destroy();
  return true;
}

// The Scale and Motion projection: the output's proportions A across, 1 high.
LMatrix<double> FitProjection(const LVideoFormat& output, double& aspect) {
  // A 1920 x 1080 output gives A = 1.778, so x runs from -0.889 to 0.889 and y from -0.5 to 0.5.
  // One unit is then the output's height in both directions, and a rotation does not distort the
  // picture.
  aspect = output.imageFormat.height > 0 ? double(output.imageFormat.width) / output.imageFormat.height : 1;
  LMatrix<double> projection;
  LMatrixOrtho(projection, -aspect / 2, aspect / 2, -0.5, 0.5, -1.0, 1.0);
  return projection;
}

LQuadRect FittedRectangle(const LImageBuffer& image, double aspect) {
  double w = 0, h = 0;
  LInscribeRectF(image.GetWidth(), image.GetHeight(), aspect, 1, w, h);
  // Centred on the origin, the point about which the models scale and rotate. A fitted size of 4/3
  // by 1 gives corners (-2/3, -1/2) and (2/3, 1/2).
  return {-w / 2, -h / 2, w / 2, h / 2};
}

// Clears every pixel outside columns [left, right) of picture rows [top, bottom).
void KeepRegion(LImageBuffer& image, int left, int right, int top, int bottom) {
  // Expects 0 <= left and right <= width: the byte counts are unsigned, so a negative difference
  // would become a huge memset. The caller's clamping ensures this, and an empty column range
  // takes the branch that clears whole rows.
  const int width = image.GetWidth(), height = image.GetHeight();
  const size_t rowBytes = size_t(width) * 4;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.GetPictureRow(y);
    if (y < top || y >= bottom || left >= right) {
      std::memset(row, 0, rowBytes);
      continue;
    }
    std::memset(row, 0, size_t(left) * 4);
    std::memset(row + size_t(right) * 4, 0, size_t(width - right) * 4);
  }
}

// count pixels from source backwards; the two runs do not overlap.
void CopyReversed(uint32_t* destination, const uint32_t* source, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    // The source pointer names the first pixel to copy, the rightmost of the run, so the four
    // pixels to load begin three before it. Shuffle 0x1B then swaps their order end for end. With
    // a count of 6, one step copies four pixels and the loop below the last two.
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source - i - 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_shuffle_epi32(four, 0x1B));
  }
  for (; i < count; ++i) destination[i] = source[-i];
}

}  // namespace

LCropZoomSource::LCropZoomSource(const LVideoSource& input, const LEffectCrop& crop)
    : LEffectVideoProcessSourceBase(input), mode_(0), crop_(crop) {
  // An error already set by the base class keeps its code.
  if (!errorCode && !format.IsValid()) SetError(2);
}

LCropZoomSource::LCropZoomSource(const LVideoSource& input, const LEffectZoom& zoom)
    : LEffectVideoProcessSourceBase(input), mode_(1), zoom_(zoom) {
  if (!errorCode && !format.IsValid()) SetError(2);
}

bool LCropZoomSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (process.IsToStop()) return false;
  if (!input.ReadFrame(process, frame, timeout)) return false;
  position = frame.position;
  if (Error()) return false;
  const double r = GetPositionPercents(frame.position);
  const LEffectCrop& record = mode_ ? zoom_ : crop_;
  const double x1 = LEffectParameterAt(record.x1, r) / 100, x2 = LEffectParameterAt(record.x2, r) / 100;
  const double y1 = LEffectParameterAt(record.y1, r) / 100, y2 = LEffectParameterAt(record.y2, r) / 100;
  // The corners may be given in either order.
  const double X0 = std::min(x1, x2), X1 = std::max(x1, x2);
  // The record measures y downwards from the top, the quad upwards from the bottom. With y1 = 10
  // and y2 = 60 percent, Y0 is 0.4 and Y1 is 0.9.
  const double Y0 = std::min(1 - y1, 1 - y2), Y1 = std::max(1 - y1, 1 - y2);
  constexpr double kTiny = 2.220446049250313e-16;
  // An empty rectangle yields a fully transparent frame, and leaving here also keeps the height
  // out of the division for q below.
  if (X1 - X0 <= kTiny || Y1 - Y0 <= kTiny) {
    LImageBuffer cleared(format.imageFormat);
    if (!cleared.IsValid()) return false;
    std::memset(cleared.GetData(), 0, format.imageFormat.CalculateBufferSize());
    frame.image.Assign(cleared);
    return true;
  }
  // The shortcut needs a picture that requires no conversion. The sum is finite only if all four
  // edges are, which the casts to int below rely on.
  if (!mode_ && frame.image.GetFormat() == format.imageFormat && std::isfinite(X0 + X1 + Y0 + Y1)) {
    // A crop leaves the pixels whose centres lie in the rectangle where they are.
    const int width = format.imageFormat.width, height = format.imageFormat.height;
    // The pixels whose centres lie between the edges, or on one: from(first) to to(second).
    const auto from = [](double edge, int size) { return int(std::clamp(std::ceil(edge * size - 0.5), 0.0, double(size))); };
    // For a width of 10 and edges 0.25 and 0.75, from gives ceil(2.0) = 2 and to gives floor(8.0)
    // = 8. Columns 2 to 7 stay, the outer two having their centres exactly on the edges.
    const auto to = [](double edge, int size) { return int(std::clamp(std::floor(edge * size + 0.5), 0.0, double(size))); };
    frame.MakeWritable();
    // Picture rows count from the top, so the vertical edges are flipped back and Y1 supplies the
    // first row.
    KeepRegion(frame.image, from(X0, width), to(X1, width), from(1 - Y1, height), to(1 - Y0, height));
    return true;
  }
  // With the identity transform the destination runs from -1 to 1 on both axes, so an edge at 0.25
  // lands on -0.5. A crop uses the same rectangle as source and destination and therefore does not
  // move the picture.
  LQuadRect destination{2 * X0 - 1, 2 * Y0 - 1, 2 * X1 - 1, 2 * Y1 - 1};
  if (mode_) {
    destination = {-1, -1, 1, 1};
    if (zoom_.maintainAspect) {
      // A rectangle of 0.5 by 0.25 of the frame gives q = 2: it fills the width and half the
      // height. With q = 0.5 it fills the height and half the width.
      const double q = (X1 - X0) / (Y1 - Y0);
      destination = q > 1 ? LQuadRect{-1, -1 / q, 1, 1 / q} : LQuadRect{-q, -1, q, 1};
    }
  }
  return DrawFrame(frame, spare_, format.imageFormat, LMatrix<double>(), {X0, Y0, X1, Y1}, destination);
}

LEffectEndFlagSource::LEffectEndFlagSource(const LVideoSource& input, const LVideoFormat& output)
    : LEffectVideoProcessSourceBase(input) {
  // The output decides size and pixel format, but the frame rate stays the input's because frames
  // pass through one for one.
  if (output.IsValid()) format = LVideoFormat(output.imageFormat, input.GetFormat().frameRate);
}

bool LEffectEndFlagSource::Seek(int target) {
  // An end noted by an earlier read must not outlive the seek.
  end_ = false;
  return input.Seek(target);
}

bool LEffectEndFlagSource::ReadInput(LProcessInterface& process, LVideoFrame& frame, unsigned timeout, double& r) {
  if (process.IsToStop()) return false;
  if (!input.ReadFrame(process, frame, timeout)) {
    // A failed read can also be a timeout or a stop, so the input is asked whether it really
    // ended.
    end_ = input.IsEnd();
    return false;
  }
  position = frame.position;
  r = GetPositionPercents(frame.position);
  return true;
}

bool LRotateSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  double r = 0;
  if (!ReadInput(process, frame, timeout, r)) return false;
  const double a = frame.image.GetHeight() > 0 ? double(frame.image.GetWidth()) / frame.image.GetHeight() : 1;
  LMatrix<double> projection;
  LMatrixFrustum(projection, -a, a, -1.0, 1.0, 1.0, 10.0);
  // Each step applies to the vertices before the ones already there.
  LMatrix<double> model;
  // The vertices are rotated about z, y and x, moved to depth 6, then widened by 6. The
  // perspective division by 6 cancels that widening, so zero angles fill the frame exactly. At
  // 16:9 a corner lies 2.04 from the centre, which keeps depths between 3.96 and 8.04, inside the
  // planes at 1 and 10.
  model.PreScale(6, 6, 1);
  model.Translate(0, 0, -6, true);
  model.PreRotateAboutX(-LEffectParameterAt(record_.x, r) * kDegrees);
  model.PreRotateAboutY(-LEffectParameterAt(record_.y, r) * kDegrees);
  model.PreRotateAboutZ(-LEffectParameterAt(record_.z, r) * kDegrees);
  const LImageFormat paint = frame.image.GetFormat();
  return DrawFrame(frame, spare_, paint, LMatrix<double>::Product(model, projection), {0, 0, 1, 1}, {-a, -1, a, 1});
}

bool LScaleSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  double r = 0;
  if (!ReadInput(process, frame, timeout, r)) return false;
  double aspect = 1;
  const LMatrix<double> projection = FitProjection(format, aspect);
  LMatrix<double> model;
  model.PreScale(LEffectParameterAt(record_.x, r), LEffectParameterAt(record_.y, r), 1);
  return DrawFrame(frame, spare_, format.imageFormat, LMatrix<double>::Product(model, projection), {0, 0, 1, 1},
                   FittedRectangle(frame.image, aspect));
}

bool LMotionSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  double r = 0;
  if (!ReadInput(process, frame, timeout, r)) return false;
  double aspect = 1;
  const LMatrix<double> projection = FitProjection(format, aspect);
  LMatrix<double> model;
  // Written first but applied last: the picture is scaled, then moved, then rotated about the
  // centre of the output, so the rotation also swings the offset round.
  model.PreRotateAboutZ(-LEffectParameterAt(record_.rotation, r) * kDegrees);
  // An offset of 50 percent moves by half the output's width or height. The vertical one is
  // negated because y points up here.
  model.Translate(LEffectParameterAt(record_.positionX, r) / 100 * aspect,
                  -LEffectParameterAt(record_.positionY, r) / 100, 1, true);
  const double scale = LEffectParameterAt(record_.scale, r);
  model.PreScale(scale, scale, 1);
  return DrawFrame(frame, spare_, format.imageFormat, LMatrix<double>::Product(model, projection), {0, 0, 1, 1},
                   FittedRectangle(frame.image, aspect));
}

bool LPositionSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  double r = 0;
  if (!ReadInput(process, frame, timeout, r)) return false;
  const LImageBuffer& image = frame.image;
  // Truncation treats both directions alike: 10 percent of 33 columns is 3 to the right, and -10
  // percent is 3 to the left.
  const int dx = int(std::trunc(image.GetWidth() * LEffectParameterAt(record_.x, r) / 100));
  const int dy = int(std::trunc(image.GetHeight() * LEffectParameterAt(record_.y, r) / 100));
  frame.MakeWritable();
  return LShiftPicture(frame.image, dx, dy);
}

bool LShiftPicture(LImageBuffer& image, int dx, int dy) {
  if (!image.IsValid()) return false;
  const int width = image.GetWidth(), height = image.GetHeight();
  const size_t rowBytes = size_t(width) * 4;
  // A shift by the whole width or more leaves nothing to move, and the rows are then cleared.
  const int moved = std::abs(dx) < width ? width - std::abs(dx) : 0;
  // In place: a row is written only after the row that moves onto it was read.
  for (int j = 0; j < height; ++j) {
    // With height 4 and dy = 1, row 3 takes row 2, row 2 takes row 1, row 1 takes row 0, and row 0
    // is cleared. Running from the top would spread row 0 downwards.
    const int y = dy > 0 ? height - 1 - j : j;
    uint8_t* row = image.GetPictureRow(y);
    const int from = y - dy;
    if (from < 0 || from >= height || moved == 0) {
      std::memset(row, 0, rowBytes);
      continue;
    }
    const uint8_t* source = image.GetPictureRow(from);
    const size_t bytes = size_t(moved) * 4, gap = rowBytes - bytes;
    if (dx >= 0) {
      // At dy = 0 source and destination are the same row, so the runs may overlap and the gap may
      // be cleared only after the move. With 5 columns and dx = 2, columns 0 to 2 move to 2 to 4,
      // then 0 and 1 are cleared.
      std::memmove(row + gap, source, bytes);
      std::memset(row, 0, gap);
    } else {
      std::memmove(row, source + gap, bytes);
      std::memset(row + bytes, 0, gap);
    }
  }
  return true;
}

LMirrorSource::LMirrorSource(const LVideoSource& input, const LEffectMirror& record)
    : LEffectVideoProcessSourceBase(input), record_(record) {
  if (!errorCode && !format.IsValid()) SetError(2);
}

bool LMirrorSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (process.IsToStop()) return false;
  if (!input.ReadFrame(process, frame, timeout)) return false;
  position = frame.position;
  // While the switch is off the frame passes through unchanged and the read still succeeds.
  if (!record_.enabled.GetValue(GetPositionPercents(frame.position))) return true;
  frame.MakeWritable();
  return LMirrorPicture(frame.image, record_.direction);
}

bool LMirrorPicture(LImageBuffer& image, int direction) {
  const int width = image.GetWidth(), height = image.GetHeight();
  // Rounded up, so an odd width counts its middle column as part of the left half: 5 columns give
  // 3.
  const int half = int(width * 0.5 + 0.5);
  switch (direction) {
    case LEffectMirror::kLeftToRight:
    case LEffectMirror::kRightToLeft: {
      const bool left = direction == LEffectMirror::kLeftToRight;
      // At an odd width no column faces column 0, which then keeps its own pixel.
      const int first = left ? half : std::max(0, 2 * half - width);
      const int last = left ? width : half;
      for (int y = 0; y < height; ++y) {
        uint32_t* row = image.GetPictureRowAs<uint32_t>(y);
        // Column x takes column 2 * half - 1 - x. At width 5, left to right fills columns 3 and 4
        // from 2 and 1, and right to left fills columns 1 and 2 from 4 and 3.
        CopyReversed(row + first, row + 2 * half - 1 - first, last - first);
      }
      return true;
    }
    case LEffectMirror::kTopToBottom:
    case LEffectMirror::kBottomToTop:
      // Each step overwrites one row of a facing pair with the other. At an odd height the middle
      // row faces itself and is left alone.
      for (int j = 0; j < height / 2; ++j) {
        const int kept = direction == LEffectMirror::kTopToBottom ? j : height - 1 - j;
        std::memcpy(image.GetPictureRow(height - 1 - kept), image.GetPictureRow(kept), size_t(width) * 4);
      }
      return true;
    default:
      // A direction outside the four makes the read fail for frames on which the mirror is
      // switched on.
      return false;
  }
}
