/*
 * Breaks each write request into pieces, has the derived class convert a piece and store it, and
 * counts its frames once it is stored. The failed state ties the methods together: a file
 * operation that falls short sets it, and later writes and cuts then return without touching the
 * file.
 */
#include "llib/media/sample_file_sink.h"

#include <algorithm>

namespace {

constexpr int kPieceFrames = 8192;
constexpr int kPieceBytesLimit = 1 << 20;

}  // namespace

LSampleFileSinkBase::LSampleFileSinkBase(int sampleRate, unsigned char channels, int bytesPerSample)
    : LSoundSinkBase(sampleRate, channels) {
  bytesPerFrame_ = bytesPerSample * GetChannels();
  // A frame of 6 bytes gives 174762, held to 8192; one of 1020 bytes gives 1028, so the piece
  // stays within 1 MiB.
  pieceFrames_ = std::clamp(kPieceBytesLimit / bytesPerFrame_, 1, kPieceFrames);
}

void LSampleFileSinkBase::AdoptFile(LFileOwner<LWriteFileRef>&& file) {
  file_ = std::move(file);
  if (!file_.IsRegularFile()) {
    file_.Close();
    SetFailed();
  }
}

bool LSampleFileSinkBase::WriteAt(int64_t offset, const void* bytes, size_t n) {
  if (IsFailed()) return false;
  if (file_._WriteAt(offset, bytes, n) == n) return true;
  SetFailed();
  return false;
}

void LSampleFileSinkBase::CutAt(int64_t offset) {
  if (IsFailed()) return;
  if (!file_.Seek64(offset) || file_.Truncate() != 0) SetFailed();
}

void LSampleFileSinkBase::Write(const int* buffer, int frames) {
  unsigned char channels = GetChannels();
  while (frames > 0 && !IsFailed()) {
    int piece = std::min(frames, pieceFrames_);
    const uint8_t* bytes = ConvertOut(buffer, piece);
    if (!WriteData(bytes, size_t(piece) * size_t(bytesPerFrame_))) return;
    AddFramesWritten(piece);
    buffer += size_t(piece) * channels;
    frames -= piece;
  }
}
