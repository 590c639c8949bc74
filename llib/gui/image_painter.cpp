#include "llib/gui/image_painter.h"

#include <cstring>

LImagePainter::LImagePainter(LGuiImage& target, int width, int height) : target_(target) {
  if (width < 1 || height < 1 || int64_t(width) * height > int64_t(1) << 28) return;
  size_t bytes = size_t(width) * size_t(height) * 4;
  pixels_.SetArrayCapacityLarge(bytes);
  if (!pixels_.GetData()) return;
  // Cleared, so that what was not drawn is transparent rather than left-over memory.
  memset(pixels_.GetData(), 0, bytes);
  bitmap_ = platform::paint::Context::CreateOverPixels(pixels_.GetData(), width, height, width * 4,
                                                       platform::paint::PixelLayout::kBGRAPremultiplied);
  if (!bitmap_) return;
  context_.target = bitmap_.get();
  context_.updateWidth = float(width);
  context_.updateHeight = float(height);
  context_.antialias = false;
  bitmap_->SetShouldAntialias(false);
  bitmap_->TranslateCTM(0, height);
  bitmap_->ScaleCTM(1, -1);
  bitmap_->TranslateCTM(0.5, 0.5);
}

LImagePainter::~LImagePainter() {
  Flush();
  context_.target = nullptr;
  bitmap_.reset();
}

void LImagePainter::Flush() {
  if (!bitmap_) return;
  target_.Release();
  bitmap_->Flush();
  target_.AssignAndRetain(bitmap_->CreatePicture());
}
