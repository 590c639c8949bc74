// The fingerprint of a media file in render states and cache keys: its path, size and
// modification time, so that a file replaced or changed on disk changes the identity of
// everything rendered from it.
#pragma once

#include "llib/gen/string_long.h"

// Appends "&filename=%s&filesize=%u&filemodifiedtime=%u"; 0 and 0 for a file that is not
// there.
void QMAppendFileFingerprint(LStringLongTemplate<char>& text, const char* path);
