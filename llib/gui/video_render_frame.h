// LVideoRenderFrame: the frame store between the threads that make video frames and the
// display control that shows them. Writers copy frames in, the painting copies the store
// out into a texture or an image; one recursive lock makes each whole, so a paint never
// sees half a frame. The store keeps its own size: a frame of another size is cut or
// padded with black, never rescaled.
#pragma once

#include <atomic>
#include <cstdint>

#include "llib/media/video_format.h"
#include "llib/media/video_frame.h"
#include "llib/unix/lock_object.h"

class LGLTexture;
class LGuiImage;

class LVideoRenderFrame {
public:
  LVideoRenderFrame() { frame_.position = -1; }
  LVideoRenderFrame(const LVideoRenderFrame&) = delete;
  LVideoRenderFrame& operator=(const LVideoRenderFrame&) = delete;

  // A black BGRA store of the format's size (default row alignment), position -1.
  void InitFrame(const LVideoFormat& format);
  // BGRA rows of any size and stride, either way up; a source with no rows (stride or
  // height 0) clears the store. The source's position is taken either way.
  void CopyFrom(const LVideoFrame& source);
  // The painting's side; false when the upload fails.
  bool CopyTo(LGLTexture& texture);
  bool CopyTo(LGuiImage& image);

  // A copy of the store's pixels of its own; false before InitFrame.
  bool CopyTo(LImageBuffer& image);

  int GetPosition();

  // Copies made as one block since the start, over all stores (for tests and benchmarks).
  static uint64_t BlockCopies() { return blockCopies_.load(std::memory_order_relaxed); }

private:
  LLockObject lock_;
  LVideoFrame frame_;
  static std::atomic<uint64_t> blockCopies_;
};

// Where a frame of the format sits in a control of that size, its display aspect kept:
// letterboxed or pillarboxed, centred. A control or frame without area gives an empty
// rectangle at 0, 0.
void FitTextureToControl(float controlWidth, float controlHeight, const LVideoFormat& format, float& x, float& y,
                         float& width, float& height);
