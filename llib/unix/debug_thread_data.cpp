/*
 * Keeps a fixed table that gives threads a short tag, found by thread id. A starting thread claims
 * an entry under the lock, fills it outside, then publishes its id. LDebugThreadDataFindOwn and
 * LDebugThreadDataSetOwnTag work without the lock, and the block scope uses them to change the
 * caller's tag for a while.
 */
#include "llib/unix/debug_thread_data.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

int gwDebugCurrentCommand = 0;
int gwDebugLastCommand = 0;

namespace {

std::mutex gDebugThreadsLock;
LDebugThreadDataEntry gDebugThreadData[kLDebugMaxThreads];
int gnDebugThreads = 0;

}  // namespace

void LDebugThreadDataStartThread(const char* name) {
  int id = int(gettid());
  LDebugThreadDataEntry* entry = nullptr;
  {
    std::lock_guard<std::mutex> guard(gDebugThreadsLock);
    for (int i = 0; i < gnDebugThreads && !entry; ++i)
      if (gDebugThreadData[i].threadId == -1) entry = &gDebugThreadData[i];
    if (!entry && gnDebugThreads < kLDebugMaxThreads) entry = &gDebugThreadData[gnDebugThreads++];
    if (!entry) return;
    // Reserves the entry while its tag is written outside the lock: -2 no longer reads as free and
    // matches no real thread id.
    entry->threadId = -2;
  }
  if (name && name[0]) {
    snprintf(entry->tag, sizeof entry->tag, "%.4s", name);
  } else {
    // Without a name the last four digits of the id serve: 12345 gives "2345" and 10007 gives
    // "0007".
    snprintf(entry->tag, sizeof entry->tag, "%.4d", id % 10000);
  }
  entry->text[0] = 0;
  std::lock_guard<std::mutex> guard(gDebugThreadsLock);
  // Stored last, so a locked lookup that finds this id also finds a finished tag.
  entry->threadId = id;
}

bool LDebugThreadDataGetTag(char* tag) {
  int id = int(gettid());
  tag[0] = 0;
  std::lock_guard<std::mutex> guard(gDebugThreadsLock);
  for (int i = 0; i < gnDebugThreads; ++i) {
    if (gDebugThreadData[i].threadId == id) {
      memcpy(tag, gDebugThreadData[i].tag, sizeof gDebugThreadData[i].tag);
      return true;
    }
  }
  return false;
}

int LDebugThreadDataGetCount() {
  std::lock_guard<std::mutex> guard(gDebugThreadsLock);
  // Reusing an entry does not raise the number, so it counts entries handed out so far.
  return gnDebugThreads;
}

bool LDebugThreadDataFindOwn(int& index, char* tag) {
  int id = int(gettid());
  // Takes no lock, so it does not block even when the calling thread already holds
  // gDebugThreadsLock.
  for (int i = 0; i < gnDebugThreads && i < kLDebugMaxThreads; ++i) {
    if (gDebugThreadData[i].threadId == id) {
      index = i;
      memcpy(tag, gDebugThreadData[i].tag, sizeof gDebugThreadData[i].tag);
      return true;
    }
  }
  return false;
}

void LDebugThreadDataSetOwnTag(int index, const char* tag) {
  if (index >= 0 && index < kLDebugMaxThreads)
    snprintf(gDebugThreadData[index].tag, sizeof gDebugThreadData[index].tag, "%s", tag);
}

LBugReportBlockScope::LBugReportBlockScope(const char* name) {
  if (!LDebugThreadDataFindOwn(index_, saved_)) {
    // A thread without an entry has no tag to change, and -1 tells the destructor to restore
    // nothing.
    index_ = -1;
    return;
  }
  int id = int(gettid());
  char tag[8];
  // Thread 12345 with the name "Load" becomes "Load543", the last three digits reversed; seven
  // characters and the terminator fill the buffer.
  snprintf(tag, sizeof tag, "%.4s%d%d%d", name != nullptr ? name : "", id % 10, id / 10 % 10, id / 100 % 10);
  LDebugThreadDataSetOwnTag(index_, tag);
}

LBugReportBlockScope::~LBugReportBlockScope() {
  // Nested scopes each put back the tag they found, so they must end in reverse order.
  if (index_ >= 0)
    LDebugThreadDataSetOwnTag(index_, saved_);
}
