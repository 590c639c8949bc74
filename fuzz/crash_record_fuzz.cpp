// The record a crashed run leaves for the next start, on arbitrary bytes: taking it gives a
// signal and an XI string of one line or nothing, always removes the file, and the bug
// report address made from it is one https address of URL-safe characters.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "llib/gui/crash_report_offer.h"
#include "llib/unix/crash_signals.h"

namespace {

std::string gRecord;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The record lives in the user's cache folder: a private one, never the real user's.
  char folder[] = "/tmp/qm-crash-record-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  setenv("XDG_CACHE_HOME", folder, 1);
  gRecord = std::string(folder) + "/qumara-crash-record.txt";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fopen(gRecord.c_str(), "wb");
  if (file == nullptr) abort();
  const bool whole = fwrite(data, 1, size, file) == size;
  fclose(file);
  if (!whole) return 0;
  LCrashRecord record;
  const bool taken = LDebugTakeCrashRecord(record);
  if (access(gRecord.c_str(), F_OK) == 0) abort();
  if (!taken) return 0;
  if (record.signal <= 0 || record.xi.find_first_of("\r\n") != std::string::npos) abort();
  const std::string address = LBugReportAddress("1.0", record.xi.c_str());
  if (address.rfind("https://", 0) != 0 || address.find_first_of(" \"<>\r\n") != std::string::npos)
    abort();
  return 0;
}
