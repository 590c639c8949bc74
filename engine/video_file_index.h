// LVideoFileIndex: for every packet of a file's main video stream its decode and
// presentation time stamps and whether it is a key frame, in decode order, followed by
// the presentation times of reordered frames that come after every decode time. The
// render cache keeps it as a chunk file of type 15, so that every later opening of the
// file seeks to the exact frame without reading the file through again.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/gen/process_interface.h"

#pragma pack(push, 1)
struct LVideoFileIndexEntry {
  int64_t timeStamp = 0;              // decode time in the stream's time base
  int64_t presentationTimeStamp = 0;  // INT64_MIN when the packet had none
  uint8_t keyFrame = 0;
};
#pragma pack(pop)
static_assert(sizeof(LVideoFileIndexEntry) == 17, "entries are stored as they lie in memory");

constexpr uint32_t kVideoFileIndexFileType = 15;
// What earlier versions wrote: the bytes "xdvl".
constexpr uint32_t kVideoFileIndexLegacyFileType = 0x6C766478;

class LVideoFileIndex {
public:
  LVideoFileIndex() = default;
  LVideoFileIndex(const LVideoFileIndex&) = delete;
  LVideoFileIndex& operator=(const LVideoFileIndex&) = delete;

  void Clear();
  void CopyFrom(const LVideoFileIndex& other);
  // 2 when the file cannot be made or written; a file left behind by a failed write
  // never replaces the one there.
  LProcessResult SaveToFile(LProcessInterface& process, const char* path) const;
  // 0, 1 when stopped, 2 for a file that is missing, damaged, of another version or
  // whose entries do not match its count (the index is then empty).
  LProcessResult LoadFromFile(LProcessInterface& process, const char* path);

  // Room for at least n entries; new ones zero. False, the index unchanged, when memory
  // is short.
  bool Reserve(size_t n);
  // Room only for count entries.
  void Shrink();
  size_t GetCapacity() const { return entries.GetSize(); }

  int count = 0;
  int duration = 0;  // ms
  LVector<LVideoFileIndexEntry> entries;
};
