/*
 * Serves reads from a position that Seek and Read move, turning it into a data byte offset and
 * then, through the region list, into a file offset. The derived class gives the regions; until it
 * does, the end is 0 and reads are silent. While the end is unknown, Refresh runs first and the
 * end follows the file's present size.
 */
#include "llib/media/sample_file_source.h"

#include <algorithm>

namespace {

constexpr int kPieceFrames = 8192;
// Keeps the piece buffer small whatever the channel count and sample size.
constexpr int64_t kPieceBytesLimit = int64_t(1) << 20;

}  // namespace

LSampleFileSourceBase::LSampleFileSourceBase(LSharedReadFile& file, int sampleRate,
                                             unsigned char channels, int maxSample,
                                             int bytesPerSample)
    : LSoundSourceBase(sampleRate, channels, maxSample), file_(std::move(file)) {
  if (!file_.IsOpen())
    SetErrorCode(kLSoundErrorUnreadable);
  else
    startOffset_ = std::max<int64_t>(file_.Tell64(), 0);
  bytesPerFrame_ = bytesPerSample * GetChannels();
  if (bytesPerFrame_ <= 0) {
    SetErrorCode(kLSoundErrorBadFormat);
    // The size must be nonzero even after the error, since the division below and those that find
    // the end use it.
    bytesPerFrame_ = 2;
  }
  pieceFrames_ =
      static_cast<int>(std::clamp<int64_t>(kPieceBytesLimit / bytesPerFrame_, 1, kPieceFrames));
}

void LSampleFileSourceBase::SetRegions(std::vector<LWavDataHeaderPosition> regions,
                                       bool lastIsOpen) {
  regions_ = std::move(regions);
  endKnown_ = !(lastIsOpen && !regions_.empty());
  if (endKnown_) {
    // Data offsets run on across regions, so the last region alone gives the total: offset 4000
    // and size 1000 make 5000 bytes, or 1250 frames of 4 bytes. The division drops a partial last
    // frame.
    int64_t bytes = regions_.empty() ? 0 : regions_.back().dataOffset + regions_.back().size;
    end_ = bytes / bytesPerFrame_;
  }
}

int64_t LSampleFileSourceBase::DataBytesPresent() {
  if (regions_.empty()) return 0;
  const LWavDataHeaderPosition& last = regions_.back();
  int64_t inFile = static_cast<int64_t>(file_.GetFileSizeBytes64()) - last.startOffset;
  // A last region at data offset 1000 and file offset 1100 gives 1000 + 2000 in a file of 3100
  // bytes. A file that ends before the region adds 0 instead of lowering the total.
  return last.dataOffset + std::clamp<int64_t>(inFile, 0, last.size);
}

int64_t LSampleFileSourceBase::GetEndSample() {
  if (!endKnown_) Refresh();
  return endKnown_ ? end_ : DataBytesPresent() / bytesPerFrame_;
}

size_t LSampleFileSourceBase::ReadData(int64_t dataOffset, void* to, size_t n) {
  auto* bytes = static_cast<unsigned char*>(to);
  // Finds the first region that starts after the offset; the one before it is where the offset
  // falls. An offset equal to a region's start picks that region.
  auto region = std::upper_bound(
      regions_.begin(), regions_.end(), dataOffset,
      [](int64_t at, const LWavDataHeaderPosition& r) { return at < r.dataOffset; });
  if (region == regions_.begin()) return 0;
  --region;
  size_t done = 0;
  for (; done < n && region != regions_.end(); ++region) {
    int64_t inside = dataOffset + int64_t(done) - region->dataOffset;
    if (inside >= region->size) continue;
    size_t take = static_cast<size_t>(std::min<int64_t>(int64_t(n - done), region->size - inside));
    size_t got = file_._ReadAt(region->startOffset + inside, bytes + done, take);
    done += got;
    // Going on after a short read would put the next region's bytes where the missing ones belong.
    if (got < take) break;
  }
  return done;
}

void LSampleFileSourceBase::Read(int* buffer, int frames) {
  if (frames <= 0) return;
  unsigned char channels = GetChannels();
  if (Error()) {
    ClearAudioBuffer(buffer, frames, channels);
    position_ += frames;
    return;
  }
  if (!endKnown_) Refresh();
  int64_t end = endKnown_ ? end_ : DataBytesPresent() / bytesPerFrame_;
  while (frames > 0) {
    int piece = std::min(frames, pieceFrames_);
    int* out = buffer;
    int left = piece;
    int64_t at = position_;
    // With position -100 and a piece of 256, 100 frames are silent and the other 156 are read from
    // frame 0.
    if (at < 0) {
      int silent = static_cast<int>(std::min<int64_t>(left, -at));
      ClearAudioBuffer(out, silent, channels);
      out += size_t(silent) * channels;
      left -= silent;
      at += silent;
    }
    if (left > 0) {
      int wanted = static_cast<int>(std::clamp<int64_t>(end - at, 0, left));
      int got = wanted > 0 ? ReadFrames(out, at * bytesPerFrame_, wanted) : 0;
      ClearAudioBuffer(out + size_t(got) * channels, left - got, channels);
    }
    position_ += piece;
    buffer += size_t(piece) * channels;
    frames -= piece;
  }
}
