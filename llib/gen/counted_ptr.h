// LCountedPtr: a shared owner of one object whose reference count lives in
// the object (an LCountable); the last pointer to let go deletes it. The
// count is not atomic: one object is shared by one thread at a time.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

class LCountable {
public:
  LCountable() = default;
  // A copy is a new object that no pointer holds yet.
  LCountable(const LCountable&) {}
  LCountable& operator=(const LCountable&) { return *this; }

  int32_t GetRefCount() const { return count; }

private:
  template <class T>
  friend class LCountedPtr;
  int32_t count = 0;
};

template <class T>
class LCountedPtr {
public:
  LCountedPtr() = default;
  // Takes a reference on a newly made object (count 0 -> 1). Counting up
  // rather than setting 1 keeps an object that others already hold alive.
  explicit LCountedPtr(T* shared) : object(shared) { Acquire(); }
  LCountedPtr(const LCountedPtr& other) : object(other.object) { Acquire(); }
  LCountedPtr(LCountedPtr&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  LCountedPtr(const LCountedPtr<U>& other) : object(other.Get()) {
    Acquire();
  }
  ~LCountedPtr() { reset(); }

  LCountedPtr& operator=(const LCountedPtr& other) {
    LCountedPtr keep(other);  // the other may be held only through this one
    std::swap(object, keep.object);
    return *this;
  }
  LCountedPtr& operator=(LCountedPtr&& other) noexcept {
    LCountedPtr keep(std::move(other));
    std::swap(object, keep.object);
    return *this;
  }

  void reset() {
    T* held = std::exchange(object, nullptr);
    if (held && --Count(held) == 0) delete held;
  }

  T* Get() const { return object; }
  T& operator*() const { return *object; }
  T* operator->() const { return object; }
  explicit operator bool() const { return object != nullptr; }

private:
  static int32_t& Count(T* held) { return static_cast<LCountable*>(held)->count; }
  void Acquire() {
    if (object) ++Count(object);
  }

  T* object = nullptr;
};
