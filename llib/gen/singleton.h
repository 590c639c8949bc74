// QMSingleton<T>: the holder of one process-wide instance of T, made with its
// no-argument constructor on first use and deleted by Destroy, after which the next use
// makes a fresh one. It takes no lock: the first use happens on the main thread. Without
// a destructor of its own, a static holder is ready before any code runs and is never
// torn down behind the back of code still running at exit.
#pragma once

template <class T>
class QMSingleton {
public:
  constexpr QMSingleton() = default;
  QMSingleton(const QMSingleton&) = delete;
  QMSingleton& operator=(const QMSingleton&) = delete;

  T* operator->() { return Get(); }
  T& operator*() { return *Get(); }
  T* Get() {
    if (instance_ == nullptr) instance_ = new T;
    return instance_;
  }
  bool IsCreated() const { return instance_ != nullptr; }
  void Destroy() {
    T* instance = instance_;
    instance_ = nullptr;
    delete instance;
  }

private:
  T* instance_ = nullptr;
};
