/*
 * Turns the first trapped signal of a run into a small text record and reads it back at a later
 * start. Installing prepares the path and registers the handler, which builds the record on its
 * stack and writes it out. The handler and LDebugTakeCrashRecord share one layout: a line with
 * SIGNAL and the number, then a line with the XI string.
 */
#include "llib/unix/crash_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "llib/unix/debug_thread_data.h"
#include "llib/unix/debug_xi_string.h"
#include "llib/unix/file.h"

namespace {

constexpr const char* kRecordName = "qumara-crash-record.txt";
// Made before any signal can come, so the handler only opens and writes.
char gRecordPath[4096];
// Set before the record is built, so a further signal writes nothing, even one that arrives
// meanwhile on another thread.
volatile sig_atomic_t bLLibExceptionAlreadyTrapped = 0;

bool RecordPath(LFilePathBuffer& out) {
  LFilePathBuffer folder;
  return LFile::GetTempFolder(folder) && LFile::_MakeFilePath(out, folder, kRecordName);
}

void WriteAll(int fd, const char* text, size_t size) {
  // write may take only part of the bytes, so the rest is offered again; an error ends the record
  // where it stands.
  while (size > 0) {
    ssize_t n = write(fd, text, size);
    if (n <= 0)
      return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

void LDebugSignalHandler(int signal, siginfo_t*, void*) {
  if (!bLLibExceptionAlreadyTrapped && gRecordPath[0] != '\0') {
    bLLibExceptionAlreadyTrapped = 1;
    char record[600];
    size_t used = 0;
    const char* head = "SIGNAL";
    memcpy(record, head, 6);
    used = 6;
    char xi[300];
    size_t xiLength = LDebugGenerateXIStringInSignal(xi, sizeof xi, signal, "UnknownModule");
    // The number again, as the XI string begins with it.
    size_t digits = 0;
    while (digits < xiLength && xi[digits] >= '0' && xi[digits] <= '9')
      ++digits;
    // For signal 11 the record reads "SIGNAL11", then a line such as
    // "11-MacIntel1014-UnknownModule-MAIN(Cmd1005)".
    memcpy(record + used, xi, digits);
    used += digits;
    record[used++] = '\n';
    memcpy(record + used, xi, xiLength);
    used += xiLength;
    record[used++] = '\n';
    int fd = open(gRecordPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      WriteAll(fd, record, used);
      close(fd);
    }
  }
  // Returning lets the program go on after SIGQUIT. The others leave by _exit, which runs no exit
  // handlers or destructors in the broken process.
  if (signal != SIGQUIT)
    _exit(kLCrashExitStatus);
}

}  // namespace

void LDebugInstallCrashHandlers() {
  gwDebugCurrentCommand = 1;
  gwDebugLastCommand = 0;
  LDebugSetMainThread();
  LFilePathBuffer path;
  // Without a path gRecordPath stays empty: the handler then writes nothing but still ends the
  // process.
  if (RecordPath(path))
    strncpy(gRecordPath, path, sizeof gRecordPath - 1);

  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  ignore.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &ignore, nullptr);

  struct sigaction crash = {};
  crash.sa_sigaction = LDebugSignalHandler;
  sigfillset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO | SA_RESTART;
  for (int signal : {SIGQUIT, SIGILL, SIGFPE, SIGSEGV, SIGBUS})
    sigaction(signal, &crash, nullptr);
}

bool LDebugTakeCrashRecord(LCrashRecord& record) {
  record = {};
  LFilePathBuffer path;
  if (!RecordPath(path))
    return false;
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    return false;
  char text[700];
  ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  // Deleted before it is parsed, so a malformed record is not met again at the next start.
  unlink(path);
  if (n <= 0)
    return false;
  text[n] = '\0';
  char* line = strchr(text, '\n');
  if (strncmp(text, "SIGNAL", 6) != 0 || line == nullptr)
    return false;
  *line = '\0';
  // Text without a number gives 0, which the return below refuses.
  record.signal = atoi(text + 6);
  char* xi = line + 1;
  xi[strcspn(xi, "\r\n")] = '\0';
  record.xi = xi;
  return record.signal > 0;
}
