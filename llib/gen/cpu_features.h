// What the processor offers, found once when the program loads (before any static object
// that could copy an image or decode sound): the vector instruction sets that the fast
// copy, pixel and sample loops test. AVX2 counts only where the system also saves the
// wide registers. On processors other than x86 only the run flag is set.
#pragma once

extern bool gbOptCPUSupportRun;
extern bool gbOptCPUSupportMMX;
extern bool gbOptCPUSupportSSE;
extern bool gbOptCPUSupportSSE2;
extern bool gbOptCPUSupportSSE3;
extern bool gbOptCPUSupportAVX2;

// The object whose construction sets the flags; one exists for the whole process.
struct LOptCPU {
  LOptCPU();
};
