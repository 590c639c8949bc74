// QMCacheVideoWriter: writes the file pair of a preview-cache entry, frame by frame: the
// data first, then its record, then the write context, so that a reader in this process
// never loads a record whose data is not on disk yet. Both files are held under shared
// locks while open, which keeps the cache clearing away from them.
#pragma once

#include "engine/cache_file.h"
#include "engine/cache_video_context.h"
#include "llib/media/video_format.h"
#include "llib/unix/open_file.h"

class QMCacheVideoWriter {
public:
  QMCacheVideoWriter() = default;
  ~QMCacheVideoWriter();
  QMCacheVideoWriter(const QMCacheVideoWriter&) = delete;
  QMCacheVideoWriter& operator=(const QMCacheVideoWriter&) = delete;

  // Replaces the entry's files with a header of no frames.
  bool Init(const QMCacheFile& entry, const LVideoFormat& format, int horizontalBorder, int verticalBorder);
  // colourLength + alphaLength bytes of one frame at position (ms from the entry's start).
  bool WriteData(const unsigned char* bytes, unsigned colourLength, unsigned alphaLength, int position);
  // The final header at the end and at offset 0; the files are closed.
  bool Finalize();
  void Close();

  const QMCacheVideoMainHeader& GetHeader() const { return header_; }

private:
  QMCacheVideoMainHeader header_;
  LSharedWriteFile index_;
  LSharedWriteFile data_;
  QMCacheFile entry_;
};
