// LImageBufferStore: the pixel memory behind an image. Kind 1 is the 16-byte
// aligned heap store made here, its large blocks drawn from LImageBlockPool; kind 3
// wraps a decoded library frame; kind 4 is a heap store shown by several images at
// once. Only heap stores are written in place; other kinds are copied out of
// before a change (LVideoFrame::MakeWritable). Stores that give NewHolder can be shown
// by several images at once.
#pragma once

#include <atomic>
#include <cstdint>

class LImageBufferStore {
public:
  virtual ~LImageBufferStore() = default;
  // Whether this store can take an image of that kind and byte size as it is.
  virtual bool IsCompatibleStore(int kind, long size) const;
  virtual int GetStoreID() const;
  // Another store over the same pixels, for a store whose pixels stay as they are while
  // any holder shows them (a shared store, a decoder's counted picture), so that a
  // picture passes between frames and threads without a copy; null for pixels lent for
  // a moment only, which are copied out of.
  virtual LImageBufferStore* NewHolder() const { return nullptr; }
  // Whether NewHolder gives one.
  virtual bool CanMakeHolder() const { return false; }

  unsigned char* GetDataAddress() const { return data; }

protected:
  LImageBufferStore() = default;
  LImageBufferStore(const LImageBufferStore&) = delete;
  LImageBufferStore& operator=(const LImageBufferStore&) = delete;

  // Null when the store holds nothing. For planes by reference, a table of
  // three plane addresses.
  unsigned char* data = nullptr;
};

constexpr int kLImageStoreHeap = 1;
constexpr int kLImageStoreLibraryFrame = 3;
constexpr int kLImageStoreShared = 4;

class LImageBufferStoreHeap : public LImageBufferStore {
public:
  // Size 0 or a refused allocation leaves the data address null.
  explicit LImageBufferStoreHeap(unsigned long size);
  ~LImageBufferStoreHeap() override;
  // Kind 1 and a size between half the capacity and the capacity.
  bool IsCompatibleStore(int kind, long size) const override;
  int GetStoreID() const override { return kLImageStoreHeap; }

  uint32_t GetCapacity() const { return capacity; }

private:
  unsigned char* allocation = nullptr;
  unsigned long allocated = 0;
  uint32_t capacity;
};

// A heap store that several images show at once, so that a picture passes to the next
// stage (or stays behind for a repeat) without its pixels being copied. The holders only
// read it; the last one to let go frees the heap store. Holders on other threads are safe.
class LImageBufferStoreShared : public LImageBufferStore {
public:
  // Takes the heap store over; it must hold data.
  explicit LImageBufferStoreShared(LImageBufferStoreHeap* heap);
  ~LImageBufferStoreShared() override;
  int GetStoreID() const override { return kLImageStoreShared; }

  // Another holder of the same pixels.
  LImageBufferStoreShared* NewHolder() const override;
  bool CanMakeHolder() const override { return block_ != nullptr; }
  // Whether no other holder shows these pixels.
  bool IsSole() const;
  // The heap store itself when this is its only holder, which is left empty; null
  // (and this holder unchanged) while others show it.
  LImageBufferStoreHeap* TakeHeapIfSole();

private:
  struct Block {
    explicit Block(LImageBufferStoreHeap* owned) : heap(owned) {}
    std::atomic<long> holders{1};
    LImageBufferStoreHeap* heap;
  };
  explicit LImageBufferStoreShared(Block* block);
  void Leave();

  Block* block_;
};
