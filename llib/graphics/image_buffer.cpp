/*
 * Manages an image's format and pixel store as one: allocating, taking over, sharing and swapping
 * stores, finding rows and planes, filling and copying. A heap store is reused where its size
 * allows; Share turns it into a counted shared store, and TakeSoleStore turns it back once no
 * other image holds it. Row and plane addresses start from GetData, or from a table of plane
 * addresses when the format says planesByReference. Clear and LImageBufferCopy walk rows in
 * picture order, which lets them work across bottom-up flags.
 */
#include "llib/graphics/image_buffer.h"

#include <cstring>

#include "llib/graphics/image_iterator.h"
#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/large_memory_copy.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Allocations of this size or more are refused, as the 32-bit size says.
constexpr uint64_t kMaxImageBytes = 0xFFFFFFFFu;

// Valid only while the format says planesByReference: the store's data is then an array of three
// addresses, luma, U and V. On an in-line store this would read pixels as addresses.
unsigned char* const* PlaneTable(const LImageBufferStore* store) {
  return reinterpret_cast<unsigned char* const*>(store->GetDataAddress());
}

}  // namespace

void LImageBuffer::AllocateNewBuffer(const LImageFormat& format) {
  LImageFormat wanted = format;  // the caller may pass this image's own format
  // Such a store holds a table, not pixel memory to reuse. Destroy also resets format_, which is
  // why the wanted format was copied first.
  if (format_.planesByReference) Destroy();
  format_ = wanted;
  format_.planesByReference = 0;
  // Tested in 64 bits before the 32-bit size is taken: 65536 x 16384 at 4 bytes is 2^32, which
  // would wrap to 0. The format stays, but without a store the image is not valid.
  if (format_.CalculateBufferSize64() >= kMaxImageBytes) {
    store_.reset();
    return;
  }
  uint32_t size = format_.CalculateBufferSize();
  // The result may be ignored: a store still shown by others remains of the shared kind, which is
  // compatible with nothing, so a new heap store is made and the others keep their pixels.
  TakeSoleStore();
  if (IsCompatibleStore(kLImageStoreHeap, long(size))) return;
  store_.reset(new LImageBufferStoreHeap(size));
  // Unlike the refusal above, a failed allocation (or a size of 0) clears the format too.
  if (!store_->GetDataAddress()) Destroy();
}

void LImageBuffer::AllocateNewStore(const LImageFormat& format, LImageBufferStore* store) {
  format_ = format;
  store_.reset(store);
  if (!store_ || !store_->GetDataAddress()) Destroy();
}

void LImageBuffer::Destroy() {
  store_.reset();
  format_ = LImageFormat();
}

const unsigned char* LImageBuffer::GetData() const {
  if (!store_) return nullptr;
  if (format_.planesByReference) return PlaneTable(store_.Get())[0];
  return store_->GetDataAddress();
}

const unsigned char* LImageBuffer::GetLastScanLine() const {
  if (!store_ || format_.height <= 0) return nullptr;
  // The last row in memory, whatever bottomUp says; for a bottom-up image it shows the top of the
  // picture.
  return GetData() + uint64_t(format_.height - 1) * format_.stride;
}

const unsigned char* LImageBuffer::GetFirstScanLineU() const {
  if (!store_) return nullptr;
  if (format_.planesByReference) return PlaneTable(store_.Get())[1];
  return GetData() + uint64_t(format_.height) * format_.stride;
}

const unsigned char* LImageBuffer::GetFirstScanLineV() const {
  if (!store_) return nullptr;
  if (format_.planesByReference) return PlaneTable(store_.Get())[2];
  // In line the order is luma, U, V. For 7 x 5 with strides 7 and 4, U starts at 5 * 7 = 35 and V
  // at 35 + 3 * 4 = 47.
  return GetData() + uint64_t(format_.height) * format_.stride + uint64_t(format_.GetChromaHeight()) * format_.strideU;
}

const unsigned char* LImageBuffer::GetPictureRow(int32_t y) const {
  const unsigned char* data = GetData();
  if (!data || y < 0 || y >= format_.height) return nullptr;
  uint64_t stored = format_.bottomUp ? uint64_t(format_.height - 1 - y) : uint64_t(y);
  return data + stored * format_.stride;
}

void LImageBuffer::Assign(LImageBuffer& other) {
  // Assigning to itself would otherwise end with the format cleared below.
  if (&other == this) return;
  format_ = other.format_;
  store_.reset(other.store_.Detach());
  other.format_ = LImageFormat();
}

bool LImageBuffer::Share(LImageBuffer& other) {
  if (&other == this) return true;
  if (!other.IsValid()) return false;
  // A heap store cannot make holders, so it is first wrapped in a shared store, which takes
  // ownership of it. The other image keeps the same pixel address.
  if (other.store_->GetStoreID() == kLImageStoreHeap && !other.format_.planesByReference)
    other.store_.reset(
        new LImageBufferStoreShared(static_cast<LImageBufferStoreHeap*>(other.store_.Detach())));
  LImageBufferStore* holder = other.store_->NewHolder();
  if (!holder) return false;
  if (!holder->GetDataAddress()) {
    delete holder;
    return false;
  }
  // This image is changed only from here on, so a failed Share leaves its old picture in place.
  format_ = other.format_;
  store_.reset(holder);
  return true;
}

bool LImageBuffer::CanShare() const {
  if (!store_) return false;
  // A heap store counts although its own CanMakeHolder is false, because Share wraps it first.
  return store_->GetStoreID() == kLImageStoreHeap || store_->CanMakeHolder();
}

bool LImageBuffer::IsSharedWithOthers() const {
  // The kind is tested before the cast relies on it. With holders on other threads, a true answer
  // may be out of date at once, as they can let go at any time.
  return store_ && store_->GetStoreID() == kLImageStoreShared &&
         !static_cast<const LImageBufferStoreShared*>(store_.Get())->IsSole();
}

bool LImageBuffer::TakeSoleStore() {
  if (!store_) return false;
  if (store_->GetStoreID() == kLImageStoreHeap) return true;
  if (store_->GetStoreID() != kLImageStoreShared) return false;
  LImageBufferStoreHeap* heap =
      static_cast<LImageBufferStoreShared*>(store_.Get())->TakeHeapIfSole();
  if (!heap) return false;
  // TakeHeapIfSole has emptied the shared holder, so replacing it here does not free the heap
  // store.
  store_.reset(heap);
  return true;
}

void LImageBuffer::Swap(LImageBuffer& other) {
  std::swap(format_, other.format_);
  LImageBufferStore* mine = store_.Detach();
  store_.reset(other.store_.Detach());
  other.store_.reset(mine);
}

LProcessResult LImageBuffer::Clear(LProcessInterface& process, const LPixelColour& colour) {
  if (!IsValid()) return kLProcessCompleted;
  for (LImageIterator it(*this, 0, 0, format_.width, 1, kTraverse_tltr); it.IsValid(); ++it) it.Write(colour);
  LImageScanlineIterator rows(*this);
  const unsigned char* top = rows.Get();
  // The top row is written before the first question, so a stopped Clear leaves at least that row
  // filled. The rest are copies of its bytes, padding included.
  for (++rows; rows.IsValid(); ++rows) {
    if (process.IsToStop()) return kLProcessStopped;
    LOptLargeMemCpy(rows.Get(), top, format_.stride);
  }
  return kLProcessCompleted;
}

LProcessResult LImageBuffer::Clear(const LPixelColour& colour) {
  LProcessInterfaceVoid process;
  return Clear(process, colour);
}

namespace {

template <class DestinationRows, class SourceRows>
void CopyRows(LImageBuffer& destination, const LImageBuffer& source, uint64_t bytes) {
  // Both iterators go from the top of the picture down, so rows match even when they are stored in
  // opposite orders. Copying bytes rather than a stride leaves the destination's padding alone.
  DestinationRows d(destination);
  for (SourceRows s(source); s.IsValid() && d.IsValid(); ++s, ++d) std::memcpy(d.Get(), s.Get(), bytes);
}

}  // namespace

void LImageBufferCopy(LImageBuffer& destination, const LImageBuffer& source) {
  if (destination.GetStore() == source.GetStore()) return;
  // Two holders of one shared store: the pixels are already there.
  if (destination.GetData() && destination.GetData() == source.GetData()) return;
  const LImageFormat& d = destination.GetFormat();
  const LImageFormat& s = source.GetFormat();
  if (d.pf != s.pf || d.width != s.width || d.height != s.height) return;
  // An image left without pixels by a refused allocation keeps its format.
  if (!destination.IsValid() || !source.IsValid()) return;
  // With the same row order and strides the whole buffer, chroma included, goes in one copy.
  // Planes by reference may lie anywhere in memory, so they are copied row by row.
  if (d.bottomUp == s.bottomUp && !d.planesByReference && !s.planesByReference && d.stride == s.stride &&
      d.strideU == s.strideU && d.strideV == s.strideV) {
    LOptLargeMemCpy(destination.GetData(), source.GetData(), s.CalculateBufferSize());
    return;
  }
  if (LPixelFormatIsPlanar420(s.pf)) {
    CopyRows<LImageScanlineIterator, LImageScanlineConstIterator>(destination, source, uint64_t(s.width));
    CopyRows<LImageScanlineIteratorU, LImageScanlineConstIteratorU>(destination, source, uint64_t(s.GetChromaWidth()));
    CopyRows<LImageScanlineIteratorV, LImageScanlineConstIteratorV>(destination, source, uint64_t(s.GetChromaWidth()));
    return;
  }
  CopyRows<LImageScanlineIterator, LImageScanlineConstIterator>(destination, source, s.GetRowBytes());
}
