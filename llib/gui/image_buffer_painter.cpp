#include "llib/gui/image_buffer_painter.h"

namespace {

// The buffer's own byte order is drawn in directly, so red stays red without swapping
// channels on the way in and out.
std::unique_ptr<LPaintTarget> CreateBitmap(LImageBuffer& buffer, bool bgraOnly) {
  if (!buffer.IsValid() || buffer.GetRowStride() > 0x7FFFFFFFu) return nullptr;
  platform::paint::PixelLayout layout;
  if (buffer.GetPixelFormat() == LPF_B8G8R8A8) layout = platform::paint::PixelLayout::kBGRAPremultiplied;
  else if (buffer.GetPixelFormat() == LPF_R8G8B8A8 && !bgraOnly) layout = platform::paint::PixelLayout::kRGBAPremultiplied;
  else return nullptr;
  return platform::paint::Context::CreateOverPixels(buffer.GetData(), buffer.GetWidth(), buffer.GetHeight(),
                                                    int(buffer.GetRowStride()), layout, buffer.IsBottomUp());
}

// Top-left origin, y downwards, integer coordinates at pixel centres; that transform
// becomes the context's base. The state is saved before, to be restored at the end.
void SetUp(LPaintContext& context, LPaintTarget& bitmap, int width, int height) {
  context.target = &bitmap;
  context.updateWidth = float(width);
  context.updateHeight = float(height);
  bitmap.TranslateCTM(0.5, 0.5);
  context.antialias = false;
  bitmap.SetShouldAntialias(false);
  bitmap.SaveGState();
  bitmap.TranslateCTM(0, height - 1);
  bitmap.ScaleCTM(1, -1);
  platform::paint::AffineTransform m = bitmap.GetCTM();
  const float base[6] = {float(m.a), float(m.b), float(m.c), float(m.d), float(m.tx), float(m.ty)};
  for (int i = 0; i < 6; ++i) context.baseTransform[i] = base[i];
}

void TearDown(LPaintContext& context, std::unique_ptr<LPaintTarget>& bitmap) {
  if (!bitmap) return;
  bitmap->RestoreGState();
  bitmap->SetShouldAntialias(true);
  context.antialias = true;
  context.target = nullptr;
  bitmap.reset();
}

}  // namespace

LImageBufferPainter::LImageBufferPainter(LImageBuffer& target) : target_(target) {
  if (!target.IsValid()) return;
  working_.AllocateNewBuffer(target.GetFormat());
  if (!working_.IsValid()) return;
  ReloadImageBuffer();
  bitmap_ = CreateBitmap(working_, false);
  if (bitmap_) SetUp(context_, *bitmap_, working_.GetWidth(), working_.GetHeight());
}

LImageBufferPainter::~LImageBufferPainter() {
  bool drew = bitmap_ != nullptr;
  TearDown(context_, bitmap_);
  if (drew) Flush();
}

void LImageBufferPainter::Flush() {
  if (working_.IsValid()) LImageBufferCopy(target_, working_);
}

void LImageBufferPainter::ReloadImageBuffer() {
  if (working_.IsValid()) LImageBufferCopy(working_, target_);
}

LImageBufferPainterDirect::LImageBufferPainterDirect(LImageBuffer& target) {
  bitmap_ = CreateBitmap(target, true);
  if (bitmap_) SetUp(context_, *bitmap_, target.GetWidth(), target.GetHeight());
}

LImageBufferPainterDirect::~LImageBufferPainterDirect() { TearDown(context_, bitmap_); }
