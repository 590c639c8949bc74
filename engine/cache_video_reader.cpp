/*
 * Turns the index file of a cache entry into an array of frame records and hands out the data
 * file's bytes record by record. Init has to succeed first; Seek and ReadNextData then work on the
 * records loaded so far and call ProcessAvailableFrames to pick up what the writer has added.
 * frameCount_ is the count claimed, loaded_ the records read and checked, readIndex_ the next one
 * to deliver.
 */
#include "engine/cache_video_reader.h"

#include <algorithm>

namespace {

// No preview is larger; a header claiming more is damage, not a picture.
constexpr int32_t kMaxSide = 16384;

}  // namespace

bool QMCacheVideoReader::Init(const QMCacheFile& entry, int& width, int& height, int& horizontalBorder,
                              int& verticalBorder) {
  Close();
  entry_ = entry;
  if (!index_.Open(entry_.indexFilePath.GetString()) || !data_.Open(entry_.dataFilePath.GetString())) return false;
  unsigned char bytes[kQMCacheVideoMainHeaderSize];
  if (index_._ReadAt(0, bytes, sizeof bytes) != sizeof bytes) return false;
  QMCacheVideoMainHeader header;
  header.Read(bytes);
  if (!header.IsValid() || header.width < 1 || header.height < 1 || header.width > kMaxSide ||
      header.height > kMaxSide)
    return false;
  QMCacheVideoMainHeader current;
  frameCount_ = 0;
  if (QMCacheVideoContextGet(entry_.indexFilePath.GetString(), current) && current.frameCount > 0)
    frameCount_ = uint32_t(current.frameCount);
  if (frameCount_ == 0) return false;
  width = header.width;
  height = header.height;
  horizontalBorder = header.horizontalBorder;
  verticalBorder = header.verticalBorder;
  // Eight bytes a pixel for colour and alpha together: 160 x 96 allows 122880. Must be set before
  // the first records are loaded, as IsPlausible measures them against it.
  maxFrameBytes_ = uint64_t(header.width) * uint64_t(header.height) * 8;
  ProcessAvailableFrames();
  return true;
}

bool QMCacheVideoReader::IsPlausible(const QMCacheVideoFrameHeader& record) const {
  // Widened before adding, since two 32-bit lengths can wrap: 0xFFFFFFFF + 2 would pass as 1.
  const uint64_t length = uint64_t(record.colourLength) + record.alphaLength;
  return record.colourLength > 0 && record.alphaLength > 0 && length <= maxFrameBytes_ &&
         record.offset <= UINT64_MAX - length;
}

void QMCacheVideoReader::ProcessAvailableFrames() {
  if (damaged_ || !index_.IsOpen()) return;
  QMCacheVideoMainHeader current;
  if (QMCacheVideoContextGet(entry_.indexFilePath.GetString(), current) && current.frameCount > 0 &&
      uint32_t(current.frameCount) > frameCount_)
    frameCount_ = uint32_t(current.frameCount);
  // A count the index file cannot hold is bounded by the records it does hold.
  const uint64_t fileSize = index_.GetFileSizeBytes64();
  // The closing header of a finished index counts as records here: 10 frames make 44 + 200 + 44
  // bytes, so present is 12, and it is frameCount_ that keeps wanted at 10.
  const uint64_t present =
      fileSize > kQMCacheVideoMainHeaderSize ? (fileSize - kQMCacheVideoMainHeaderSize) / kQMCacheVideoFrameHeaderSize : 0;
  const uint32_t wanted = uint32_t(std::min<uint64_t>(frameCount_, present));
  if (wanted > records_.GetSize()) {
    records_.SetSizeLarge(std::max<size_t>(wanted, std::min<size_t>(present, records_.GetSize() * 2)));
    if (records_.GetSize() < wanted) {
      frameCount_ = loaded_ = 0;
      return;
    }
  }
  while (loaded_ < wanted) {
    unsigned char bytes[kQMCacheVideoFrameHeaderSize];
    const int64_t at = int64_t(kQMCacheVideoMainHeaderSize) + int64_t(loaded_) * kQMCacheVideoFrameHeaderSize;
    // A short read is not damage; the next call tries the same record again.
    if (index_._ReadAt(at, bytes, sizeof bytes) != sizeof bytes) return;
    QMCacheVideoFrameHeader record;
    record.Read(bytes);
    if (!IsPlausible(record)) {
      damaged_ = true;
      // Cutting the count makes IsUsedUp true after the last good record, and damaged_ keeps later
      // calls from raising it again.
      frameCount_ = loaded_;
      return;
    }
    records_[loaded_++] = record;
  }
}

bool QMCacheVideoReader::Seek(int position) {
  ProcessAvailableFrames();
  if (loaded_ == 0) return false;
  uint32_t found = 0;
  // The last match in file order wins: 1010 with frames 40 ms apart finds record 25 at 1000.
  for (uint32_t i = 0; i < loaded_; ++i) {
    if (records_[i].position <= position) found = i;
  }
  readIndex_ = found;
  position_ = records_[found].position;
  return true;
}

bool QMCacheVideoReader::ReadNextData(LSizedArray<unsigned char>& buffer, int& position, unsigned& alphaLength) {
  if (readIndex_ >= frameCount_ || readIndex_ >= loaded_) {
    ProcessAvailableFrames();
    if (readIndex_ >= frameCount_ || readIndex_ >= loaded_) return false;
  }
  const QMCacheVideoFrameHeader& record = records_[readIndex_];
  const size_t length = size_t(uint64_t(record.colourLength) + record.alphaLength);
  if (buffer.GetCapacity() < length) {
    buffer.SetArrayCapacityLarge(length);
    if (!buffer.GetData()) return false;
  }
  // On failure readIndex_ stays, so the entry does not count as used up.
  if (data_._ReadAt(int64_t(record.offset), buffer.GetData(), length) != length) return false;
  buffer.SetSize(length);
  position = record.position;
  alphaLength = record.alphaLength;
  position_ = record.position;
  if (readIndex_ < frameCount_) ++readIndex_;
  return true;
}

void QMCacheVideoReader::Close() {
  index_.Close();
  data_.Close();
  frameCount_ = loaded_ = readIndex_ = 0;
  position_ = 0;
  damaged_ = false;
}
