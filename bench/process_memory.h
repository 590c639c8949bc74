// This process's resident memory for the benchmarks: the peak is counted from a reset
// (clear_refs 5 sets it to what is resident now), so that what a fixture holds before the
// run can be told from what the run adds.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace benchtools {

inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A field of /proc/self/status in MB; -1 when it is missing.
inline double StatusMB(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + strlen(field)) / 1024;
  return -1;
}
inline double PeakMB() { return StatusMB("VmHWM:"); }
inline double ResidentMB() { return StatusMB("VmRSS:"); }

// Under AddressSanitizer freed memory waits in its quarantine: no memory figure then means
// what the program holds.
inline const char* MemoryFigureNote() {
#ifdef __SANITIZE_ADDRESS__
  return "memory under AddressSanitizer: freed buffers wait in its quarantine";
#else
  return "";
#endif
}

}  // namespace benchtools
