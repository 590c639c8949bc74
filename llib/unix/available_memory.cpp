/*
 * Finds the kernel's MemAvailable figure, given in KiB, and returns it in bytes, or UINT64_MAX
 * when it cannot be had.
 */
#include "llib/unix/available_memory.h"

#include <cstdio>
#include <cstring>

uint64_t LMemoryParseAvailableSize(const char* meminfo) {
  const char* line = std::strstr(meminfo, "MemAvailable:");
  unsigned long long kib = 0;
  // "MemAvailable:" is 13 characters long, and %llu skips the blanks after it.
  if (line == nullptr || std::sscanf(line + 13, "%llu", &kib) != 1) return UINT64_MAX;
  return uint64_t(kib) * 1024u;
}

uint64_t LMemoryGetAvailableSize() {
  FILE* file = std::fopen("/proc/meminfo", "re");
  if (file == nullptr) return UINT64_MAX;
  char text[4096];
  const size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[n] = 0;
  return LMemoryParseAvailableSize(text);
}
