// The usage-count file on arbitrary bytes: loading it never reads past the file or the
// table, and the sample made from it is one "&usage=" of hex digits (the command's, at
// least four, and two of its count) or nothing. Counting, saving and loading again keep
// the table.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "llib/unix/command_usage_counts.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The file lives in the user's cache folder: a private one, never the real user's.
  char folder[] = "/tmp/qm-usage-counts-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  setenv("XDG_CACHE_HOME", folder, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LFilePathBuffer path;
  if (!LOptionsBuildFilePath(path)) abort();
  FILE* file = fopen(path, "wb");
  if (file == nullptr) abort();
  const bool whole = fwrite(data, 1, size, file) == size;
  fclose(file);
  if (!whole) return 0;
  CmdCounts.SetSize(0);
  LOptionsCountLoad();
  char sample[260];
  LOptionsCountBuildString(sample);
  if (sample[0] != 0 && (strncmp(sample, "&usage=", 7) != 0 || strlen(sample) < 13 ||
                         strspn(sample + 7, "0123456789ABCDEF") != strlen(sample + 7)))
    abort();
  LOptionsCount(static_cast<unsigned short>(size % 0xFFFF + 1));
  std::vector<LOptionsCountPair> before(CmdCounts.GetData(),
                                        CmdCounts.GetData() + CmdCounts.GetSize());
  if (LOptionsCountSave() && LOptionsCountLoad()) {
    for (size_t i = 0; i < before.size() && i < 256; ++i)
      if (CmdCounts[i].commandId != before[i].commandId || CmdCounts[i].count != before[i].count)
        abort();
  }
  LOptionsCountRemove();
  return 0;
}
