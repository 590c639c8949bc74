#include "project/file_fingerprint.h"

#include <cstdint>

#include "llib/gen/formatter.h"
#include "llib/unix/file.h"

void QMAppendFileFingerprint(LStringLongTemplate<char>& text, const char* path) {
  const char* file = path ? path : "";
  long modified = 0;
  if (!LFile::GetFileModifiedTime(modified, file)) modified = 0;
  tsprintfappend(text, "&filename=%s&filesize=%u&filemodifiedtime=%u", file,
                 uint32_t(LFile::GetFileSizeBytes64(file)), uint32_t(modified));
}
