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

// What the main thread is doing, for the crash report: 0 nothing recorded, 1 global
// initialisation, 2 window initialisation, 3 window destruction, 4 global destruction,
// any other value the command being handled; and the last outermost command.
extern int gwDebugCurrentCommand;
extern int gwDebugLastCommand;

// The calling thread's table index and tag; false when it never registered. No lock: only
// the thread itself changes its tag.
bool LDebugThreadDataFindOwn(int& index, char* tag);
void LDebugThreadDataSetOwnTag(int index, const char* tag);

// Tags a block of work of a registered thread: the first 4 characters of name and the
// units, tens and hundreds digits of the thread's identifier ("rend" + 3 digits); the
// thread's tag comes back at the end. Unregistered threads are left alone.
class LBugReportBlockScope {
public:
  explicit LBugReportBlockScope(const char* name);
  ~LBugReportBlockScope();
  LBugReportBlockScope(const LBugReportBlockScope&) = delete;
  LBugReportBlockScope& operator=(const LBugReportBlockScope&) = delete;

private:
  int index_ = -1;
  char saved_[8] = {};
};
