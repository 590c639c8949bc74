// The table of registered threads that diagnostics name in their reports: up to 64
// entries, each the thread's kernel identifier and a short tag (at most 7 characters; the
// program registers its main thread as "MAIN"). A 65th registration is ignored.
#pragma once

#include <sys/types.h>

constexpr int kLDebugMaxThreads = 64;

struct LDebugThreadDataEntry {
  int threadId = -1;  // the kernel identifier; -1 free, -2 while being filled
  char text[32] = {};
  char tag[8] = {};
};

// Registers the calling thread: the tag is the first 4 characters of name, or without a
// name "%.4d" of the identifier modulo 10000. Under the table's lock.
void LDebugThreadDataStartThread(const char* name);
// The calling thread's tag into 8 bytes; false (and empty) when it never registered.
bool LDebugThreadDataGetTag(char* tag);
// The number of entries in use.
int LDebugThreadDataGetCount();
