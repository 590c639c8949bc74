// The fingerprint of a media file in render states and cache keys: its path, size and
// modification time, so that a file replaced or changed on disk changes the identity of
// everything rendered from it.
#pragma once

#include <memory>

#include "llib/gen/string_long.h"

// Appends "&filename=%s&filesize=%u&filemodifiedtime=%u"; 0 and 0 for a file that is not
// there.
void QMAppendFileFingerprint(LStringLongTemplate<char>& text, const char* path);

// While one lives on a thread, each file is looked at once there: the state of a sequence
// names the same few files thousands of times, and is one moment's view of them. Scopes
// inside an outer one share its look-ups.
class QMFileFingerprintScope {
public:
  QMFileFingerprintScope();
  ~QMFileFingerprintScope();
  QMFileFingerprintScope(const QMFileFingerprintScope&) = delete;
  QMFileFingerprintScope& operator=(const QMFileFingerprintScope&) = delete;

  struct Seen;

private:
  std::unique_ptr<Seen> seen_;  // only in the outermost scope
};
