// LImageBuffer: an image in memory: its LImageFormat over a pixel store that
// it owns (a heap store, a holder of a heap store shown by several images, or a
// store over a decoded library frame). An image without a store is never valid. The format changes
// only together with the store, so the two cannot disagree about the size.
#pragma once

#include <cstdint>
#include <utility>

#include "llib/gen/owning_ptr.h"
#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer_store.h"
#include "llib/graphics/image_format.h"
#include "llib/graphics/pixel_colour.h"

class LImageBuffer {
public:
  LImageBuffer() = default;
  explicit LImageBuffer(const LImageFormat& format) { AllocateNewBuffer(format); }
  LImageBuffer(LImageBuffer&& other) noexcept { Assign(other); }
  LImageBuffer& operator=(LImageBuffer&& other) noexcept {
    Assign(other);
    return *this;
  }
  LImageBuffer(const LImageBuffer&) = delete;
  LImageBuffer& operator=(const LImageBuffer&) = delete;

  // Gives the image the format with planes in line and a heap store of its
  // size; the present heap store is kept (with its old bytes) when the size
  // lies between half of it and all of it. Test IsValid afterwards.
  void AllocateNewBuffer(const LImageFormat& format);
  // Takes all of the format and the store; a store without data empties the image.
  void AllocateNewStore(const LImageFormat& format, LImageBufferStore* store);
  void Destroy();
  bool IsValid() const { return store_ && store_->GetDataAddress() && format_.IsValid(); }

  const LImageFormat& GetFormat() const { return format_; }
  int32_t GetPixelFormat() const { return format_.pf; }
  int32_t GetWidth() const { return format_.width; }
  int32_t GetHeight() const { return format_.height; }
  uint32_t GetRowStride() const { return format_.stride; }
  uint32_t GetStrideU() const { return format_.strideU; }
  uint32_t GetStrideV() const { return format_.strideV; }
  bool IsBottomUp() const { return format_.bottomUp; }
  bool ArePlanesByReference() const { return format_.planesByReference != 0; }
  // The resolution does not touch the layout, so it may change at any time.
  void SetResolution(int32_t x, int32_t y) {
    format_.xResolution = x;
    format_.yResolution = y;
  }

  // The first stored row (the luma plane for planar YUV); null without a store.
  unsigned char* GetData() { return const_cast<unsigned char*>(std::as_const(*this).GetData()); }
  const unsigned char* GetData() const;
  unsigned char* GetLastScanLine() { return const_cast<unsigned char*>(std::as_const(*this).GetLastScanLine()); }
  const unsigned char* GetLastScanLine() const;
  unsigned char* GetFirstScanLineU() { return const_cast<unsigned char*>(std::as_const(*this).GetFirstScanLineU()); }
  const unsigned char* GetFirstScanLineU() const;
  unsigned char* GetFirstScanLineV() { return const_cast<unsigned char*>(std::as_const(*this).GetFirstScanLineV()); }
  const unsigned char* GetFirstScanLineV() const;
  // The stored row that shows picture row y (0 is the top of the picture).
  unsigned char* GetPictureRow(int32_t y) { return const_cast<unsigned char*>(std::as_const(*this).GetPictureRow(y)); }
  const unsigned char* GetPictureRow(int32_t y) const;
  // The same row as an array of pixels of type P.
  template <class P>
  P* GetPictureRowAs(int32_t y) {
    return reinterpret_cast<P*>(GetPictureRow(y));
  }
  template <class P>
  const P* GetPictureRowAs(int32_t y) const {
    return reinterpret_cast<const P*>(GetPictureRow(y));
  }
  // Bytes from one picture row to the next: negative for a bottom-up image.
  // Only meaningful for a valid image, whose stride fits an int.
  int GetPictureStride() const { return format_.bottomUp ? -int(format_.stride) : int(format_.stride); }

  LImageBufferStore* GetStore() { return store_.Get(); }
  const LImageBufferStore* GetStore() const { return store_.Get(); }
  bool IsCompatibleStore(int kind, long size) const { return store_ && store_->IsCompatibleStore(kind, size); }

  // Takes the other image's format and store; the other becomes empty.
  void Assign(LImageBuffer& other);
  // Shows the other image's pixels without copying them: both then hold one shared
  // store (the other's heap store becomes one) and neither may write to it. False, and
  // nothing changes, when the other lies in a store that lends its pixels for a moment
  // only (LImageBufferStore::NewHolder).
  bool Share(LImageBuffer& other);
  // Whether the store is shared with another image.
  bool IsSharedWithOthers() const;
  // Whether Share would show these pixels without a copy.
  bool CanShare() const;
  // A shared store that no other image shows any more becomes this image's heap store
  // again, without a copy. True when the image now lies in a heap store.
  bool TakeSoleStore();
  void Swap(LImageBuffer& other);

  // Fills the picture with one colour through the pixel writer; formats
  // without a writer keep their bytes. 0 done (or not valid), 1 stopped.
  LProcessResult Clear(LProcessInterface& process, const LPixelColour& colour);
  LProcessResult Clear(const LPixelColour& colour);

private:
  LImageFormat format_;
  LPtr<LImageBufferStore> store_;
};

// Copies the pixels between two allocated images of one pixel format and
// size, keeping the picture upright across bottom-up flags and strides.
// Never allocates; does nothing when the images differ.
void LImageBufferCopy(LImageBuffer& destination, const LImageBuffer& source);
