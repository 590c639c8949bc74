/*
 * Keeps an entry's index and data files in step while frames are appended. Init writes an empty
 * header and registers the write context; each WriteData then adds a frame and its record and
 * republishes the header, and Finalize writes the finished header twice. All of them depend on
 * Init having succeeded, and a failed Init leaves the writer closed.
 */
#include "engine/cache_video_writer.h"

#include "engine/cache_manager.h"

QMCacheVideoWriter::~QMCacheVideoWriter() { Close(); }

bool QMCacheVideoWriter::Init(const QMCacheFile& entry, const LVideoFormat& format, int horizontalBorder,
                              int verticalBorder) {
  // Must come before entry_ is replaced, because Close finds the earlier entry's context by the
  // path still in entry_.
  Close();
  entry_ = entry;
  QMCacheManager::DeleteCacheFile(entry_);
  if (!index_.Open(entry_.indexFilePath.GetString()) || !data_.Open(entry_.dataFilePath.GetString())) {
    Close();
    return false;
  }
  header_ = QMCacheVideoMainHeader();
  header_.SetSignature();
  header_.startPosition = entry_.GetStart();
  header_.width = format.imageFormat.width;
  header_.height = format.imageFormat.height;
  header_.horizontalBorder = horizontalBorder;
  header_.verticalBorder = verticalBorder;
  unsigned char bytes[kQMCacheVideoMainHeaderSize];
  header_.Write(bytes);
  if (index_._Write(bytes, sizeof bytes) != sizeof bytes) {
    Close();
    return false;
  }
  QMCacheVideoContextAdd(entry_.indexFilePath.GetString(), header_);
  return true;
}

bool QMCacheVideoWriter::WriteData(const unsigned char* bytes, unsigned colourLength, unsigned alphaLength,
                                   int position) {
  if (!index_.IsOpen() || !data_.IsOpen() || !bytes) return false;
  // Added in 64 bits, as the sum of two 32-bit lengths can wrap.
  const uint64_t length = uint64_t(colourLength) + alphaLength;
  QMCacheVideoFrameHeader record;
  const int64_t end = data_.SeekEnd() ? data_.Tell64() : -1;
  record.offset = end < 0 ? 0 : uint64_t(end);
  record.position = position;
  record.colourLength = colourLength;
  record.alphaLength = alphaLength;
  if (data_._Write(bytes, size_t(length)) != length) return false;
  unsigned char recordBytes[kQMCacheVideoFrameHeaderSize];
  record.Write(recordBytes);
  if (index_._Write(recordBytes, sizeof recordBytes) != sizeof recordBytes) return false;
  ++header_.frameCount;
  // Frames may come out of order: after positions 80 and 40 the last position stays 80.
  if (position > header_.lastPosition) header_.lastPosition = position;
  QMCacheVideoContextUpdate(entry_.indexFilePath.GetString(), header_);
  return true;
}

bool QMCacheVideoWriter::Finalize() {
  if (!index_.IsOpen() || !data_.IsOpen()) return false;
  unsigned char bytes[kQMCacheVideoMainHeaderSize];
  header_.Write(bytes);
  const bool atEnd = index_.SeekEnd() && index_._Write(bytes, sizeof bytes) == sizeof bytes;
  // Overwrites in place the header of no frames that Init put there.
  const bool atStart = index_._WriteAt(0, bytes, sizeof bytes) == sizeof bytes;
  Close();
  return atEnd && atStart;
}

void QMCacheVideoWriter::Close() {
  if (!entry_.indexFilePath.IsEmpty()) QMCacheVideoContextDelete(entry_.indexFilePath.GetString());
  index_.Close();
  data_.Close();
  // GetHeader gives an empty header from here on, also after Finalize.
  header_ = QMCacheVideoMainHeader();
}
