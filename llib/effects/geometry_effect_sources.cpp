#include "llib/effects/geometry_effect_sources.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "llib/graphics/image_draw_quad.h"
#include "llib/graphics/inscribe_rect.h"

namespace {

constexpr double kDegrees = 0.01745329251;

// The frame drawn as a quad into a picture of the paint format, which the frame takes over.
bool DrawFrame(LVideoFrame& frame, const LImageFormat& paint, const LMatrix<double>& transform,
               const LQuadRect& source, const LQuadRect& destination) {
  LImageBuffer target(paint);
  if (!LImageDrawQuad(target, frame.image, transform, source, destination)) return false;
  frame.image.Assign(target);
  return true;
}

// The Scale and Motion projection: the output's proportions A across, 1 high.
LMatrix<double> FitProjection(const LVideoFormat& output, double& aspect) {
  aspect = output.imageFormat.height > 0 ? double(output.imageFormat.width) / output.imageFormat.height : 1;
  LMatrix<double> projection;
  LMatrixOrtho(projection, -aspect / 2, aspect / 2, -0.5, 0.5, -1.0, 1.0);
  return projection;
}

LQuadRect FittedRectangle(const LImageBuffer& image, double aspect) {
  double w = 0, h = 0;
  LInscribeRectF(image.GetWidth(), image.GetHeight(), aspect, 1, w, h);
  return {-w / 2, -h / 2, w / 2, h / 2};
}

}  // namespace

LCropZoomSource::LCropZoomSource(const LVideoSource& input, const LEffectCrop& crop)
    : LEffectVideoProcessSourceBase(input), mode_(0), crop_(crop) {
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
  const double X0 = std::min(x1, x2), X1 = std::max(x1, x2);
  const double Y0 = std::min(1 - y1, 1 - y2), Y1 = std::max(1 - y1, 1 - y2);
  constexpr double kTiny = 2.220446049250313e-16;
  if (X1 - X0 <= kTiny || Y1 - Y0 <= kTiny) {
    LImageBuffer cleared(format.imageFormat);
    if (!cleared.IsValid()) return false;
    std::memset(cleared.GetData(), 0, format.imageFormat.CalculateBufferSize());
    frame.image.Assign(cleared);
    return true;
  }
  LQuadRect destination{2 * X0 - 1, 2 * Y0 - 1, 2 * X1 - 1, 2 * Y1 - 1};
  if (mode_) {
    destination = {-1, -1, 1, 1};
    if (zoom_.maintainAspect) {
      const double q = (X1 - X0) / (Y1 - Y0);
      destination = q > 1 ? LQuadRect{-1, -1 / q, 1, 1 / q} : LQuadRect{-q, -1, q, 1};
    }
  }
  return DrawFrame(frame, format.imageFormat, LMatrix<double>(), {X0, Y0, X1, Y1}, destination);
}

LEffectEndFlagSource::LEffectEndFlagSource(const LVideoSource& input, const LVideoFormat& output)
    : LEffectVideoProcessSourceBase(input) {
  if (output.IsValid()) format = LVideoFormat(output.imageFormat, input.GetFormat().frameRate);
}

bool LEffectEndFlagSource::Seek(int target) {
  end_ = false;
  return input.Seek(target);
}

bool LEffectEndFlagSource::ReadInput(LProcessInterface& process, LVideoFrame& frame, unsigned timeout, double& r) {
  if (process.IsToStop()) return false;
  if (!input.ReadFrame(process, frame, timeout)) {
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
  model.PreScale(6, 6, 1);
  model.Translate(0, 0, -6, true);
  model.PreRotateAboutX(-LEffectParameterAt(record_.x, r) * kDegrees);
  model.PreRotateAboutY(-LEffectParameterAt(record_.y, r) * kDegrees);
  model.PreRotateAboutZ(-LEffectParameterAt(record_.z, r) * kDegrees);
  const LImageFormat paint = frame.image.GetFormat();
  return DrawFrame(frame, paint, LMatrix<double>::Product(model, projection), {0, 0, 1, 1}, {-a, -1, a, 1});
}

bool LScaleSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  double r = 0;
  if (!ReadInput(process, frame, timeout, r)) return false;
  double aspect = 1;
  const LMatrix<double> projection = FitProjection(format, aspect);
  LMatrix<double> model;
  model.PreScale(LEffectParameterAt(record_.x, r), LEffectParameterAt(record_.y, r), 1);
  return DrawFrame(frame, format.imageFormat, LMatrix<double>::Product(model, projection), {0, 0, 1, 1},
                   FittedRectangle(frame.image, aspect));
}

bool LMotionSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  double r = 0;
  if (!ReadInput(process, frame, timeout, r)) return false;
  double aspect = 1;
  const LMatrix<double> projection = FitProjection(format, aspect);
  LMatrix<double> model;
  model.PreRotateAboutZ(-LEffectParameterAt(record_.rotation, r) * kDegrees);
  model.Translate(LEffectParameterAt(record_.positionX, r) / 100 * aspect,
                  -LEffectParameterAt(record_.positionY, r) / 100, 1, true);
  const double scale = LEffectParameterAt(record_.scale, r);
  model.PreScale(scale, scale, 1);
  return DrawFrame(frame, format.imageFormat, LMatrix<double>::Product(model, projection), {0, 0, 1, 1},
                   FittedRectangle(frame.image, aspect));
}

bool LPositionSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  double r = 0;
  if (!ReadInput(process, frame, timeout, r)) return false;
  const LImageBuffer& image = frame.image;
  const int dx = int(std::trunc(image.GetWidth() * LEffectParameterAt(record_.x, r) / 100));
  const int dy = int(std::trunc(image.GetHeight() * LEffectParameterAt(record_.y, r) / 100));
  frame.MakeWritable();
  return LShiftPicture(frame.image, dx, dy);
}

bool LShiftPicture(LImageBuffer& image, int dx, int dy) {
  LImageBuffer shifted(image.GetFormat());
  if (!shifted.IsValid()) return false;
  const int width = image.GetWidth(), height = image.GetHeight();
  for (int y = 0; y < height; ++y) std::memset(shifted.GetPictureRow(y), 0, size_t(width) * 4);
  if (std::abs(dx) < width) {
    const size_t bytes = size_t(width - std::abs(dx)) * 4;
    for (int y = 0; y < height; ++y) {
      const int to = y + dy;
      if (to < 0 || to >= height) continue;
      const uint8_t* from = image.GetPictureRow(y);
      uint8_t* row = shifted.GetPictureRow(to);
      if (dx >= 0)
        std::memcpy(row + size_t(dx) * 4, from, bytes);
      else
        std::memcpy(row, from + size_t(-dx) * 4, bytes);
    }
  }
  image.Assign(shifted);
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
  if (!record_.enabled.GetValue(GetPositionPercents(frame.position))) return true;
  frame.MakeWritable();
  return LMirrorPicture(frame.image, record_.direction);
}

bool LMirrorPicture(LImageBuffer& image, int direction) {
  const int width = image.GetWidth(), height = image.GetHeight();
  const int half = int(width * 0.5 + 0.5);
  switch (direction) {
    case LEffectMirror::kLeftToRight:
    case LEffectMirror::kRightToLeft: {
      const bool left = direction == LEffectMirror::kLeftToRight;
      for (int y = 0; y < height; ++y) {
        uint32_t* row = image.GetPictureRowAs<uint32_t>(y);
        // At an odd width no column faces column 0, which then keeps its own pixel.
        for (int x = left ? half : 0; x < (left ? width : half); ++x) {
          const int from = 2 * half - 1 - x;
          if (from >= 0 && from < width) row[x] = row[from];
        }
      }
      return true;
    }
    case LEffectMirror::kTopToBottom:
    case LEffectMirror::kBottomToTop:
      for (int j = 0; j < height / 2; ++j) {
        const int kept = direction == LEffectMirror::kTopToBottom ? j : height - 1 - j;
        std::memcpy(image.GetPictureRow(height - 1 - kept), image.GetPictureRow(kept), size_t(width) * 4);
      }
      return true;
    default:
      return false;
  }
}
