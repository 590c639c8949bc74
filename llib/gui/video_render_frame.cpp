/*
 * Keeps one upright BGRA picture with its position, and works out where such a picture goes in a
 * control. InitFrame sets the store's size; CopyFrom then replaces pixels and position together,
 * and the CopyTo overloads read them, with lock_ held for the whole of each copy.
 * FitTextureToControl is plain arithmetic on its arguments and needs no lock.
 */
#include "llib/gui/video_render_frame.h"

#include <algorithm>
#include <cstring>

#include "llib/gui/gl_texture.h"
#include "llib/gui/gui_image.h"
#include "llib/media/video_fix_aspect.h"

std::atomic<uint64_t> LVideoRenderFrame::blockCopies_{0};

void LVideoRenderFrame::InitFrame(const LVideoFormat& format) {
  LLockObjectScope hold(lock_);
  LImageFormat store(LPF_B8G8R8A8, format.imageFormat.width, format.imageFormat.height);
  frame_.SetFrame(store, -1);
  // Zero bytes make black with alpha 0, the same value used later for padding and clearing.
  if (frame_.IsValid()) std::memset(frame_.image.GetData(), 0, size_t(store.stride) * size_t(store.height));
}

void LVideoRenderFrame::CopyFrom(const LVideoFrame& source) {
  LLockObjectScope hold(lock_);
  // Without a store there is nowhere to put pixels, but the position still moves on for whoever
  // asks.
  if (!frame_.IsValid()) {
    frame_.position = source.position;
    return;
  }
  LImageBuffer& to = frame_.image;
  const LImageFormat& have = to.GetFormat();
  const LImageBuffer& from = source.image;
  const LImageFormat& in = from.GetFormat();
  const size_t toStride = have.stride;
  const bool usable = from.IsValid() && in.pf == LPF_B8G8R8A8 && in.stride != 0 && in.height > 0;
  if (!usable) {
    std::memset(to.GetData(), 0, toStride * size_t(have.height));
    frame_.position = source.position;
    return;
  }
  // One memcpy is right only if both buffers lay out their rows alike. A bottom-up source of the
  // same size takes the other branch, where GetPictureRow turns it upright.
  if (in.width == have.width && in.height == have.height && in.stride == have.stride && !in.bottomUp) {
    std::memcpy(to.GetData(), from.GetData(), toStride * size_t(have.height));
    blockCopies_.fetch_add(1, std::memory_order_relaxed);
  } else {
    // A 32 x 24 source in a 64 x 48 store copies 24 rows of 128 bytes, blackens the other 128
    // bytes of each, then the 24 rows left below. Without that blackening the previous frame would
    // show around the new one.
    const int rows = std::min(in.height, have.height);
    const size_t rowBytes = std::min<size_t>(in.stride, toStride);
    // The source's own stride may run past its pixels; only its pixels count.
    const size_t pixelBytes = std::min<size_t>(rowBytes, size_t(in.width) * 4);
    for (int y = 0; y < rows; ++y) {
      unsigned char* row = to.GetData() + size_t(y) * toStride;
      std::memcpy(row, from.GetPictureRow(y), pixelBytes);
      if (pixelBytes < toStride) std::memset(row + pixelBytes, 0, toStride - pixelBytes);
    }
    if (rows < have.height) std::memset(to.GetData() + size_t(rows) * toStride, 0, size_t(have.height - rows) * toStride);
  }
  frame_.position = source.position;
}

bool LVideoRenderFrame::CopyTo(LGLTexture& texture) {
  LLockObjectScope hold(lock_);
  return texture.LoadFromImageBuffer(frame_.image);
}

bool LVideoRenderFrame::CopyTo(LGuiImage& image) {
  LLockObjectScope hold(lock_);
  if (!frame_.IsValid()) {
    image.Release();
    return false;
  }
  return image.SetFromImageBuffer(frame_.image, true);
}

int LVideoRenderFrame::GetPosition() {
  LLockObjectScope hold(lock_);
  return frame_.position;
}

bool LVideoRenderFrame::CopyTo(LImageBuffer& image) {
  LLockObjectScope hold(lock_);
  if (!frame_.IsValid()) return false;
  const LImageFormat& f = frame_.image.GetFormat();
  // A buffer already in the store's format is used again, so repeated reads need no new
  // allocation.
  if (!image.IsValid() || !(image.GetFormat() == f)) image.AllocateNewBuffer(f);
  if (!image.IsValid()) return false;
  std::memcpy(image.GetData(), frame_.image.GetData(), size_t(f.stride) * size_t(f.height));
  return true;
}

void FitTextureToControl(float controlWidth, float controlHeight, const LVideoFormat& format, float& x, float& y,
                         float& width, float& height) {
  x = y = width = height = 0.0f;
  const int frameWidth = format.imageFormat.width, frameHeight = format.imageFormat.height;
  // Written as "not greater than zero" so that a NaN size is refused as well; the zeros set above
  // are then the result.
  if (!(controlWidth > 0.0f) || !(controlHeight > 0.0f) || frameWidth <= 0 || frameHeight <= 0) return;
  const float displayWidth = float(LApplyAspectRatio(frameWidth, frameHeight, format.aspectRatio));
  const float frameRatio = displayWidth / float(frameHeight);
  const float controlRatio = controlWidth / controlHeight;
  width = controlWidth;
  height = controlHeight;
  // 1920 x 1080 in 640 x 480: 1.778 is more than 1.333, so the width stays 640, the height becomes
  // 0.75 * 480 = 360 and y is 60.
  if (frameRatio > controlRatio)
    height = (controlRatio / frameRatio) * controlHeight;
  else if (frameRatio < controlRatio)
    width = (frameRatio / controlRatio) * controlWidth;
  x = (controlWidth - width) * 0.5f;
  y = (controlHeight - height) * 0.5f;
}
