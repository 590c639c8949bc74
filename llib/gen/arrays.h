// Contiguous storage: owned arrays (LArray without a length, LSizedArray with
// a used count, LVector whose size is its exact length), the views LArrayRef
// and LSizedArrayRef, and the copy, sort and non-throwing allocation helpers.
#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Array new that reports a refused allocation as null; elements are
// default-constructed. Free the result with array delete.
template <class T>
T* LMemoryLargeArrayNew(size_t n) {
  return new (std::nothrow) T[n];
}

// A view of elements owned elsewhere.
template <class T>
class LArrayRef {
public:
  LArrayRef(T* elements = nullptr) : data(elements) {}
  template <class A>
    requires requires(A& a) {
      { a.GetData() } -> std::convertible_to<T*>;
    }
  LArrayRef(A& array) : data(array.GetData()) {}

  T* GetData() const { return data; }
  T& operator[](size_t i) const { return data[i]; }

private:
  T* data;
};

// A view of a counted run of elements owned elsewhere.
template <class T>
class LSizedArrayRef {
public:
  LSizedArrayRef(T* elements = nullptr, size_t n = 0) : data(elements), count(n) {}
  template <class A>
    requires requires(A& a) {
      { a.GetData() } -> std::convertible_to<T*>;
      { a.GetSize() } -> std::convertible_to<size_t>;
    }
  LSizedArrayRef(A& array) : data(array.GetData()), count(array.GetSize()) {}

  T* GetData() const { return data; }
  size_t GetSize() const { return count; }
  T& operator[](size_t i) const { return data[i]; }

private:
  T* data;
  size_t count;
};

// An owned array; the owner remembers how many elements it holds.
template <class T>
class LArray {
public:
  LArray() = default;
  explicit LArray(size_t n) : data(new T[n]) {}
  ~LArray() { delete[] data; }
  LArray(const LArray&) = delete;
  LArray& operator=(const LArray&) = delete;
  LArray(LArray&& other) noexcept : data(std::exchange(other.data, nullptr)) {}
  LArray& operator=(LArray&& other) noexcept {
    Assign(other);
    return *this;
  }

  // The old content is dropped, not copied.
  void SetArraySize(size_t n) {
    reset();
    data = new T[n];
  }
  // Null when memory is short.
  void SetArrayCapacityLarge(size_t n) {
    reset();
    data = LMemoryLargeArrayNew<T>(n);
  }
  void Assign(LArray& other) {
    if (&other == this) return;
    delete[] data;
    data = std::exchange(other.data, nullptr);
  }
  void reset() { delete[] std::exchange(data, nullptr); }

  T* GetData() { return data; }
  const T* GetData() const { return data; }
  T& operator[](size_t i) { return data[i]; }
  const T& operator[](size_t i) const { return data[i]; }

private:
  T* data = nullptr;
};

// An owned buffer with the count of elements in use. The owner keeps the
// count within the buffer; changing the buffer leaves the count alone.
template <class T>
class LSizedArray {
public:
  LSizedArray() = default;
  explicit LSizedArray(size_t n) : data(new T[n]), size(n), capacity(n) {}
  LSizedArray(size_t n, size_t used) : data(new T[n]), size(used), capacity(n) {}
  ~LSizedArray() { delete[] data; }
  LSizedArray(const LSizedArray&) = delete;
  LSizedArray& operator=(const LSizedArray&) = delete;
  LSizedArray(LSizedArray&& other) noexcept { Assign(other); }
  LSizedArray& operator=(LSizedArray&& other) noexcept {
    Assign(other);
    return *this;
  }

  void SetArrayCapacity(size_t n) {
    FreeBuffer();
    data = new T[n];
    capacity = n;
  }
  // Null (and no room) when memory is short.
  void SetArrayCapacityLarge(size_t n) {
    FreeBuffer();
    data = LMemoryLargeArrayNew<T>(n);
    capacity = data ? n : 0;
  }
  void reset() {
    FreeBuffer();
    size = 0;
  }
  void Assign(LSizedArray& other) {
    if (&other == this) return;
    delete[] data;
    data = std::exchange(other.data, nullptr);
    size = std::exchange(other.size, 0);
    capacity = std::exchange(other.capacity, 0);
  }

  // The count of elements in use only; the buffer is not touched.
  void SetSize(size_t used) {
    assert(used <= capacity);
    size = used;
  }
  size_t GetSize() const { return size; }
  size_t GetCapacity() const { return capacity; }

  T* GetData() { return data; }
  const T* GetData() const { return data; }
  T& operator[](size_t i) { return data[i]; }
  const T& operator[](size_t i) const { return data[i]; }

private:
  void FreeBuffer() {
    delete[] std::exchange(data, nullptr);
    capacity = 0;
  }

  T* data = nullptr;
  size_t size = 0;
  size_t capacity = 0;
};

// An owned array whose size is always its exact length. Every size change
// reallocates; callers that grow step by step choose their own steps.
template <class T>
class LVector {
public:
  LVector() = default;
  explicit LVector(size_t n) : data(n ? new T[n] : nullptr), size(n) {}
  ~LVector() { delete[] data; }
  LVector(const LVector&) = delete;
  LVector& operator=(const LVector&) = delete;
  LVector(LVector&& other) noexcept { Assign(other); }
  LVector& operator=(LVector&& other) noexcept {
    Assign(other);
    return *this;
  }

  // Keeps the first min(old, n) elements; the rest are default-constructed.
  void SetSize(size_t n) {
    if (n == size) return;
    Replace(n ? new T[n] : nullptr, n, true);
  }
  void SetSizeNoCopy(size_t n) {
    if (n == size) return;
    Replace(n ? new T[n] : nullptr, n, false);
  }
  // When memory is short the vector ends empty and the old content is gone.
  void SetSizeLarge(size_t n) {
    if (n == size) return;
    T* fresh = n ? LMemoryLargeArrayNew<T>(n) : nullptr;
    Replace(fresh, fresh ? n : 0, true);
  }
  void SetSizeLargeNoCopy(size_t n) {
    if (n == size) return;
    T* fresh = n ? LMemoryLargeArrayNew<T>(n) : nullptr;
    Replace(fresh, fresh ? n : 0, false);
  }
  void Assign(LVector& other) {
    if (&other == this) return;
    delete[] data;
    data = std::exchange(other.data, nullptr);
    size = std::exchange(other.size, 0);
  }

  size_t GetSize() const { return size; }
  T* GetData() { return data; }
  const T* GetData() const { return data; }
  T& operator[](size_t i) { return data[i]; }
  const T& operator[](size_t i) const { return data[i]; }
  T* begin() { return data; }
  T* end() { return data + size; }
  const T* begin() const { return data; }
  const T* end() const { return data + size; }

private:
  void Replace(T* fresh, size_t n, bool keep) {
    if (keep) {
      // The old storage goes right after, so its elements may be moved.
      size_t kept = std::min(size, n);
      for (size_t i = 0; i < kept; ++i) fresh[i] = std::move(data[i]);
    }
    delete[] std::exchange(data, fresh);
    size = n;
  }

  T* data = nullptr;
  size_t size = 0;
};

// An LVector made with its size.
template <class T>
class LVectorRef : public LVector<T> {
public:
  explicit LVectorRef(size_t n) : LVector<T>(n) {}
};

template <class T>
LArrayRef(LArray<T>&) -> LArrayRef<T>;
template <class T>
LArrayRef(LSizedArray<T>&) -> LArrayRef<T>;
template <class T>
LArrayRef(LVector<T>&) -> LArrayRef<T>;
template <class T>
LSizedArrayRef(LSizedArray<T>&) -> LSizedArrayRef<T>;
template <class T>
LSizedArrayRef(LVector<T>&) -> LSizedArrayRef<T>;

// One block copy of n elements.
template <class T>
void _LArrayCopyDirect(LArrayRef<T> destination, LArrayRef<const T> source, size_t n) {
  if (n) std::memmove(destination.GetData(), source.GetData(), n * sizeof(T));
}

// Plain data goes as one block, anything else element by element.
template <class T>
void _LArrayCopy(LArrayRef<T> destination, LArrayRef<const T> source, size_t n) {
  if constexpr (std::is_trivially_copyable_v<T>) {
    _LArrayCopyDirect(destination, source, n);
  } else {
    for (size_t i = 0; i < n; ++i) destination[i] = source[i];
  }
}

template <class T>
using LArraySourceRef = std::type_identity_t<LArrayRef<const T>>;
template <class T>
using LSizedArraySourceRef = std::type_identity_t<LSizedArrayRef<const T>>;

template <class T>
void LArrayCopy(LArrayRef<T> destination, LArraySourceRef<T> source, size_t n) {
  _LArrayCopy(destination, source, n);
}
template <class T>
void LArrayCopy(T* destination, LArraySourceRef<T> source, size_t n) {
  _LArrayCopy(LArrayRef<T>(destination), source, n);
}
// The destination must already hold n elements.
template <class T>
void LArrayCopy(LArray<T>& destination, LArraySourceRef<T> source, size_t n) {
  _LArrayCopy(LArrayRef<T>(destination), source, n);
}
// Sets the count to n; the buffer must already hold n elements.
template <class T>
void LArrayCopy(LSizedArray<T>& destination, LArraySourceRef<T> source, size_t n) {
  destination.SetSize(n);
  _LArrayCopy(LArrayRef<T>(destination), source, n);
}
template <class T>
void LArrayCopy(LSizedArray<T>& destination, LSizedArraySourceRef<T> source) {
  LArrayCopy(destination, LArrayRef<const T>(source.GetData()), source.GetSize());
}
template <class T>
void LArrayCopy(LVector<T>& destination, LArraySourceRef<T> source, size_t n) {
  destination.SetSizeNoCopy(n);
  _LArrayCopy(LArrayRef<T>(destination), source, n);
}
template <class T>
void LArrayCopy(LVector<T>& destination, LSizedArraySourceRef<T> source) {
  LArrayCopy(destination, LArrayRef<const T>(source.GetData()), source.GetSize());
}

// 0 when equal, -1 when a sorts first, 1 otherwise.
template <class T>
int LArrayAscendingCompare(const T* a, const T* b) {
  if (*a == *b) return 0;
  return *a < *b ? -1 : 1;
}

// For arrays of item pointers: 1 when the second item is less than the
// first, -1 otherwise (never 0, so equal items count as ordered).
template <class T>
int LListArrayComparePtr(T* const* a, T* const* b) {
  return **b < **a ? 1 : -1;
}

// Sorts n elements by a strict "less" with a merge sort: unlike a quick
// sort it stays inside the range whatever the comparison answers.
template <class T, class Less>
void LArraySortBy(T* data, size_t n, Less less) {
  if (n > 1) std::stable_sort(data, data + n, less);
}

// Sorts the first n elements by a comparison taking two element pointers
// and answering negative, 0 or positive. The order of equal elements is not
// promised.
template <class T, class Compare>
void LArraySort(LArrayRef<T> array, size_t n, Compare compare) {
  // Asking "does b sort after a" keeps the order strict even for
  // comparisons that never answer 0.
  LArraySortBy(array.GetData(), n, [&compare](const T& a, const T& b) { return compare(&b, &a) > 0; });
}
template <class T>
void LArraySort(LArrayRef<T> array, size_t n) {
  LArraySort(array, n, LArrayAscendingCompare<T>);
}
