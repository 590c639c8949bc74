// The process-wide command-usage table: how often each command was used, kept in the
// usage-count file and summed up as one random sample for the usage statistics that
// go with web requests. The table belongs to the main thread.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/unix/file.h"

struct LOptionsCountPair {
  uint32_t commandId;  // 0: a free pair
  uint32_t count;
};

// Used pairs come first; the first free pair ends them.
extern LVector<LOptionsCountPair> CmdCounts;

// One more use of a command (0 is ignored). The table starts with 64 pairs and doubles
// when full.
void LOptionsCount(unsigned short commandId);

// "QumaraCounts.txt" in the temporary folder.
bool LOptionsBuildFilePath(LFilePathBuffer& path);
// "&usage=" and one used pair picked at random (LRandomNumber) among the first 256, as
// four hex digits of the command and two of its count (at most 255); empty when none is
// used. buffer: 260 bytes.
void LOptionsCountBuildString(char* buffer);
// The file: a 32-bit little-endian count N of pairs, then N pairs (command, count), each
// 32-bit little-endian. Saving writes the whole table, replacing the file only when
// complete. Loading reads at most 256 pairs over the first pairs of the table (made that
// large, anew, when smaller); a missing file, N = 0 or a file shorter than its N pairs
// changes nothing.
bool LOptionsCountSave();
bool LOptionsCountLoad();
// Deletes the usage-count file.
void LOptionsCountRemove();
