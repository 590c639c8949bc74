// QMCacheVideoReader: reads the frames of a preview-cache entry, also while the writer is
// still at it: the frame count comes from the write context while there is one, and
// records are loaded lazily as far as the count. Both files are open without a lock, so
// the caller holds them in a file locker. A record that cannot be right (a length past
// what a frame of the header's size can take, data beyond the data file) ends the
// delivery from the entry there.
#pragma once

#include <cstdint>

#include "engine/cache_file.h"
#include "engine/cache_video_context.h"
#include "llib/gen/arrays.h"
#include "llib/unix/open_file.h"

class QMCacheVideoReader {
public:
  QMCacheVideoReader() = default;
  QMCacheVideoReader(const QMCacheVideoReader&) = delete;
  QMCacheVideoReader& operator=(const QMCacheVideoReader&) = delete;

  // False for a header that is not valid or a count of 0.
  bool Init(const QMCacheFile& entry, int& width, int& height, int& horizontalBorder, int& verticalBorder);
  void ProcessAvailableFrames();
  // To the last record at or before position (ms from the entry's start), or the first.
  bool Seek(int position);
  // The next frame's bytes, exactly, into buffer.
  bool ReadNextData(LSizedArray<unsigned char>& buffer, int& position, unsigned& alphaLength);
  int GetPosition() const { return position_; }
  bool IsUsedUp() const { return readIndex_ >= frameCount_; }
  uint32_t GetLoadedCount() const { return loaded_; }
  void Close();

private:
  bool IsPlausible(const QMCacheVideoFrameHeader& record) const;

  LSharedReadFile index_;
  LSharedReadFile data_;
  QMCacheFile entry_;
  uint64_t maxFrameBytes_ = 0;
  uint32_t frameCount_ = 0;
  uint32_t loaded_ = 0;
  uint32_t readIndex_ = 0;
  int position_ = 0;
  bool damaged_ = false;
  LVector<QMCacheVideoFrameHeader> records_;
};
