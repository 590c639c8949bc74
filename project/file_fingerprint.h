// The fingerprint of a media file in render states and cache keys: its name, size and
// modification time, so that a file replaced or changed on disk changes the identity of
// everything rendered from it.
#pragma once

#include <memory>

#include "llib/gen/string_long.h"

// Appends "&filename=%s&filesize=%llu&filemodifiedtime=%u" with the last path component,
// the size in 64 bits and the modification time (s); nothing for a file that cannot be
// opened. No time-zone offset: every key would change when daylight saving does.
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
