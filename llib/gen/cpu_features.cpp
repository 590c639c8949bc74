#include "llib/gen/cpu_features.h"

bool gbOptCPUSupportRun = false;
bool gbOptCPUSupportMMX = false;
bool gbOptCPUSupportSSE = false;
bool gbOptCPUSupportSSE2 = false;
bool gbOptCPUSupportSSE3 = false;
bool gbOptCPUSupportAVX2 = false;

LOptCPU::LOptCPU() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  gbOptCPUSupportMMX = __builtin_cpu_supports("mmx");
  gbOptCPUSupportSSE = __builtin_cpu_supports("sse");
  gbOptCPUSupportSSE2 = __builtin_cpu_supports("sse2");
  gbOptCPUSupportSSE3 = __builtin_cpu_supports("sse3");
  // The library's test includes the system's saving of the wide registers.
  gbOptCPUSupportAVX2 = __builtin_cpu_supports("avx2");
#endif
  gbOptCPUSupportRun = true;
}

// Early among the static objects, so that others' constructors may read the flags.
static LOptCPU gOptCPU __attribute__((init_priority(101)));
