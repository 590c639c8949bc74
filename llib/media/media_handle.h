// LMediaHandle: the shared, never-empty handle through which sources and sinks
// are held. The implementation (an LMediaCountable) keeps an atomic count of its
// handles, so copies may be made and dropped on any thread; one handle object
// itself is used by one thread at a time, like any other value.
#pragma once

#include <atomic>
#include <cstdint>

class LMediaCountable {
public:
  uint32_t GetRefCount() const { return refCount_.load(std::memory_order_relaxed); }

protected:
  LMediaCountable() = default;
  LMediaCountable(const LMediaCountable&) = delete;
  LMediaCountable& operator=(const LMediaCountable&) = delete;
  ~LMediaCountable() = default;

private:
  template <class>
  friend class LMediaHandle;
  std::atomic<uint32_t> refCount_{0};
};

// T derives from LMediaCountable and has a virtual destructor.
template <class T>
class LMediaHandle {
public:
  LMediaHandle(const LMediaHandle& other) : impl_(other.impl_) { Acquire(impl_); }
  // The new implementation is taken before the old one is let go, so assigning a
  // handle to itself, or to one that only this handle keeps alive, is safe.
  LMediaHandle& operator=(const LMediaHandle& other) {
    Replace(other.impl_);
    return *this;
  }
  ~LMediaHandle() { Release(impl_); }

  T* Get() const { return impl_; }
  T* operator->() const { return impl_; }
  T& operator*() const { return *impl_; }
  // Whether two handles share one implementation.
  bool operator==(const LMediaHandle& other) const { return impl_ == other.impl_; }

protected:
  // implementation: a new object (count 0) or one already shared; never null.
  explicit LMediaHandle(T* implementation) : impl_(implementation) { Acquire(impl_); }

  void Replace(T* implementation) {
    Acquire(implementation);
    T* old = impl_;
    impl_ = implementation;
    Release(old);
  }

private:
  static std::atomic<uint32_t>& Count(T* object) { return static_cast<LMediaCountable*>(object)->refCount_; }
  static void Acquire(T* object) { Count(object).fetch_add(1, std::memory_order_relaxed); }
  static void Release(T* object) {
    // The last owner must see every other owner's writes before it deletes.
    if (Count(object).fetch_sub(1, std::memory_order_acq_rel) == 1) delete object;
  }

  T* impl_;
};
