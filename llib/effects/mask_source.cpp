#include "llib/effects/mask_source.h"

#include <algorithm>
#include <cmath>

#include "llib/effects/effect_video_source.h"
#include "llib/graphics/image.h"
#include "llib/graphics/pixel_classes.h"
#include "platform/paint/context.h"

LMaskEffectProxySource::LMaskEffectProxySource(const LVideoFormat& videoFormat, int lengthMs) {
  format = videoFormat;
  length = lengthMs;
}

bool LMaskEffectProxySource::ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) {
  if (!stored_.IsValid()) return false;
  frame.CopyFrom(stored_);
  position = frame.position;
  return true;
}

LMaskSource::LMaskSource(const LVideoSource& input, const LEffectMask& mask, LMaskSourceBlendMode mode)
    : input_(input),
      proxy_(new LMaskEffectProxySource(input.GetFormat(), input.GetLength())),
      proxyHandle_(proxy_),
      mask_(mask),
      mode_(mode) {
  format = input.GetFormat();
  length = input.GetLength();
  if (input.Error()) SetError(2);
}

bool LMaskSource::PaintMask(int width, int height, double r) {
  if (!maskImage_.IsValid() || maskImage_.GetWidth() != width || maskImage_.GetHeight() != height) {
    maskImage_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, width, height));
    if (!maskImage_.IsValid()) return false;
  }
  namespace paint = platform::paint;
  auto context = paint::Context::CreateOverPixels(maskImage_.GetData(), width, height,
                                                  int(maskImage_.GetRowStride()),
                                                  paint::PixelLayout::kBGRAPremultiplied);
  if (!context) return false;
  // Opaque black everywhere, then the polygon in white with antialiased edges; points
  // are fractions of the frame from its top left corner.
  context->SetShouldAntialias(true);
  context->SetFillColor({0, 0, 0, 1});
  context->FillRect({0, 0, double(width), double(height)});
  context->TranslateCTM(0, height);
  context->ScaleCTM(1, -1);
  context->SetFillColor({1, 1, 1, 1});
  context->BeginPath();
  const uint32_t n = mask_.GetPointCount();
  auto x = mask_.pointsX.begin();
  auto y = mask_.pointsY.begin();
  for (uint32_t i = 0; i < n; ++i, ++x, ++y) {
    const auto at = [r](const LEffectMask::Coordinate& c) {
      const double v = c.GetValue(r);
      return std::isfinite(v) ? std::clamp(v, c.GetMinimum(), c.GetMaximum()) : 0.0;
    };
    const float px = float(at(*x) * width), py = float(at(*y) * height);
    if (i == 0)
      context->MoveToPoint(px, py);
    else
      context->AddLineToPoint(px, py);
  }
  if (n > 0) {
    context->ClosePath();
    context->FillPath();
  }
  context->Flush();
  return true;
}

bool LMaskSource::Combine(LProcessInterface& process, LVideoFrame& frame, LVideoFrame& processed) {
  const int w = frame.image.GetWidth(), h = frame.image.GetHeight();
  double f = mask_.feathering.GetConstant();
  if (!std::isfinite(f)) f = 0;
  f = std::clamp(f, 0.0, 1.0);
  if (mask_.feathering.IsEnabled() && f > 0) {
    if (!featherImage_.IsValid() || featherImage_.GetWidth() != w || featherImage_.GetHeight() != h) {
      featherImage_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, w, h));
      if (!featherImage_.IsValid()) return false;
    }
    feather_.SetRadius(-(std::min(w, h) * 0.05 * f), true);
    LProcessInterfaceVideoEffect quiet(process);
    if (feather_.ProcessImage(quiet, featherImage_, maskImage_) != kLProcessCompleted) return false;
    for (int y = 0; y < h; ++y) {
      const LPFB8G8R8A8* soft = featherImage_.GetPictureRowAs<LPFB8G8R8A8>(y);
      LPFB8G8R8A8* e = processed.image.GetPictureRowAs<LPFB8G8R8A8>(y);
      for (int x = 0; x < w; ++x) e[x].a = uint8_t(int(float(soft[x].r) / 255.0f * float(e[x].a)));
    }
  } else {
    for (int y = 0; y < h; ++y) {
      const LPFB8G8R8A8* m = maskImage_.GetPictureRowAs<LPFB8G8R8A8>(y);
      LPFB8G8R8A8* e = processed.image.GetPictureRowAs<LPFB8G8R8A8>(y);
      for (int x = 0; x < w; ++x)
        if (m[x].r == 0) e[x].a = 0;
    }
  }
  if (mode_ == kLMaskBlendReplace) {
    for (int y = 0; y < h; ++y) {
      const LPFB8G8R8A8* m = maskImage_.GetPictureRowAs<LPFB8G8R8A8>(y);
      const LPFB8G8R8A8* e = processed.image.GetPictureRowAs<LPFB8G8R8A8>(y);
      LPFB8G8R8A8* out = frame.image.GetPictureRowAs<LPFB8G8R8A8>(y);
      for (int x = 0; x < w; ++x)
        if (m[x].r != 0) out[x] = e[x];
    }
  } else {
    LImage::CopyAlphaBlend(processed.image, frame.image, 0, 0, 0, 0, w, h);
  }
  return true;
}

bool LMaskSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (Error()) return false;
  if (!input_.ReadFrame(process, frame, timeout)) return false;
  position = frame.position;
  const double r = LEffectRelativePosition(frame.position, length, format.frameRate);
  proxy_->StoreFrame(frame);
  LVideoFrame processed;
  if (!effect_.ReadFrame(process, processed, timeout)) return false;
  const LImageFormat& f = frame.image.GetFormat();
  const LImageFormat& e = processed.image.GetFormat();
  if (f.pf != LPF_B8G8R8A8 || e.pf != LPF_B8G8R8A8 || e.width != f.width || e.height != f.height)
    return false;
  processed.MakeWritable();
  frame.MakeWritable();
  if (!PaintMask(f.width, f.height, r)) return false;
  return Combine(process, frame, processed);
}
