// LPtr: the sole owner of one heap object. It deletes the object when it is
// destroyed or given another one; Detach hands the object back undeleted.
#pragma once

#include <utility>

template <class T>
class LPtr {
public:
  LPtr() = default;
  explicit LPtr(T* owned) : object(owned) {}
  ~LPtr() { delete object; }
  LPtr(const LPtr&) = delete;
  LPtr& operator=(const LPtr&) = delete;
  LPtr(LPtr&& other) noexcept : object(other.Detach()) {}
  LPtr& operator=(LPtr&& other) noexcept {
    if (&other != this) Assign(other.Detach());
    return *this;
  }

  // Handing over the object already owned keeps it (deleting it would
  // leave this pointer on a freed object).
  void Assign(T* owned) {
    if (owned == object) return;
    delete std::exchange(object, owned);
  }
  void reset(T* owned = nullptr) { Assign(owned); }
  LPtr& operator=(T* owned) {
    Assign(owned);
    return *this;
  }

  [[nodiscard]] T* Detach() { return std::exchange(object, nullptr); }

  T* Get() const { return object; }
  T& operator*() const { return *object; }
  T* operator->() const { return object; }
  explicit operator bool() const { return object != nullptr; }

private:
  T* object = nullptr;
};
