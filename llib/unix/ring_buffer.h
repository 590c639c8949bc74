// A ring of fixed-size items from one producer thread to one consumer thread without a
// lock: an event object is set after every write and another after every read, so the
// consumer can sleep until data arrives and the producer until room is made. A quiet ring
// sets neither, for a side that must make no system call (a sound output's callback).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "llib/gen/ring_buffer_thread_unsafe.h"
#include "llib/unix/signal_object.h"

template <typename T>
class LRingBuffer {
  static_assert(std::is_trivially_copyable_v<T>, "ring items are copied as raw bytes");

public:
  explicit LRingBuffer(uint32_t capacity, bool quiet = false)
      : slots_(capacity + 1), data_(new T[capacity + 1]()), quiet_(quiet) {}
  LRingBuffer(const LRingBuffer&) = delete;
  LRingBuffer& operator=(const LRingBuffer&) = delete;

  // The producer: the caller has made sure that n items fit.
  void Write(const T* source, unsigned long n) {
    uint32_t at = writeIndex_.load(std::memory_order_relaxed);
    writeIndex_.store(lringbuffer::CopyIn(data_.get(), slots_, at, source, n), std::memory_order_release);
    if (!quiet_) dataWritten_.Set();
  }
  // The consumer: the caller has made sure that n items are there.
  void Read(T* destination, unsigned long n) {
    uint32_t at = readIndex_.load(std::memory_order_relaxed);
    readIndex_.store(lringbuffer::CopyOut(data_.get(), slots_, at, destination, n), std::memory_order_release);
    if (!quiet_) dataRead_.Set();
  }

  // Reset the matching event before counting, so a write (or read) that lands after the
  // count sets it again and a wait on it cannot miss that.
  unsigned long GetItemsReadAvailable() {
    dataWritten_.Reset();
    return lringbuffer::ItemsReady(readIndex_.load(std::memory_order_acquire),
                                   writeIndex_.load(std::memory_order_acquire), slots_);
  }
  unsigned long GetItemsWriteAvailable() {
    dataRead_.Reset();
    return lringbuffer::FreePlaces(readIndex_.load(std::memory_order_acquire),
                                   writeIndex_.load(std::memory_order_acquire), slots_);
  }

  LSignalObjectRef GetDataWrittenEvent() const { return dataWritten_; }
  LSignalObjectRef GetDataReadEvent() const { return dataRead_; }

  uint32_t GetSlots() const { return slots_; }
  uint32_t GetReadIndex() const { return readIndex_.load(std::memory_order_acquire); }
  uint32_t GetWriteIndex() const { return writeIndex_.load(std::memory_order_acquire); }
  // Users cut or empty the ring by moving an index; the side that owns it does so.
  void SetReadIndex(uint32_t index) { readIndex_.store(index % slots_, std::memory_order_release); }
  void SetWriteIndex(uint32_t index) { writeIndex_.store(index % slots_, std::memory_order_release); }

private:
  uint32_t slots_;
  std::unique_ptr<T[]> data_;
  bool quiet_;
  std::atomic<uint32_t> readIndex_{0};
  std::atomic<uint32_t> writeIndex_{0};
  LSignalObject dataWritten_;
  LSignalObject dataRead_;
};

class LRingBufferBytes : public LRingBuffer<unsigned char> {
public:
  explicit LRingBufferBytes(uint32_t capacity) : LRingBuffer<unsigned char>(capacity) {}
};
