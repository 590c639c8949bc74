// Sun/NeXT AU files as sound sources: the 24-byte header names where the samples start,
// how many bytes they take and their coding; the headerless-data readers
// (raw_file_source.h) read them.
#pragma once

#include "llib/media/sound_source.h"

class LAuFile {
public:
  LAuFile() = delete;
  // Errors: 3 damaged header, 4 the file cannot be opened, 5 an encoding other than
  // mu-law (1), 8-bit (2) and 16-bit (3) linear and A-law (27).
  static LSoundSource OpenSource(const char* path);
};
