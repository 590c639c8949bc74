// The program-wide switch that asks flat clips to be opened as pseudo-3D sources. The
// export sets it on the main thread before rendering; the clips read it when they open.
#pragma once

#include <atomic>

class QMStereoFormat {
public:
  static void Convert2DToPseudo3D(bool convert) { bConvert2DToPseudo3D.store(convert, std::memory_order_relaxed); }
  static bool IsConvert2DToPseudo3D() { return bConvert2DToPseudo3D.load(std::memory_order_relaxed); }

private:
  static inline std::atomic<bool> bConvert2DToPseudo3D{false};
};
