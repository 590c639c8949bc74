// QMVector: the product layer's growable vector of plain values: an owned element array,
// its capacity and the number of elements. It grows to 10 elements first and then by half
// its capacity each time it is full.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

template <class T>
class QMVector {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");

public:
  QMVector() = default;
  ~QMVector() { delete[] data_; }
  QMVector(const QMVector&) = delete;
  QMVector& operator=(const QMVector&) = delete;

  // False, with the vector unchanged, when it is at its largest or memory runs out.
  bool Add(T value) {
    if (uint32_t(count_) == capacity_ && !Grow()) return false;
    data_[count_++] = value;
    return true;
  }

  int GetCount() const { return count_; }
  uint32_t GetCapacity() const { return capacity_; }
  T& operator[](int i) { return data_[i]; }
  const T& operator[](int i) const { return data_[i]; }
  T* GetData() { return data_; }
  void Clear() { count_ = 0; }

private:
  bool Grow() {
    uint64_t capacity = capacity_ == 0 ? 10 : uint64_t(capacity_) * 3 / 2;
    // The count is an int: the vector never holds more than it can count.
    if (capacity > uint64_t(INT32_MAX)) capacity = INT32_MAX;
    if (capacity <= capacity_) return false;
    T* grown = new (std::nothrow) T[capacity];
    if (!grown) return false;
    if (count_) memcpy(static_cast<void*>(grown), data_, size_t(count_) * sizeof(T));
    delete[] data_;
    data_ = grown;
    capacity_ = uint32_t(capacity);
    return true;
  }

  T* data_ = nullptr;
  uint32_t capacity_ = 0;
  int count_ = 0;
};
