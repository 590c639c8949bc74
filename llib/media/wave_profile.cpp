/*
 * Reduces a range of sound to one positive and one negative peak byte per column, for drawing a
 * waveform. GenerateWaveProfile reads the samples themselves and can be stopped on the way, while
 * GenerateWaveProfileGrf takes ready-made peaks from a file and asks the source only for its
 * channel count. Both merge all channels into one pair and spread the fractional column width so
 * that rounding errors do not add up.
 */
#include "llib/media/wave_profile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "llib/media/sound_peaks_sink.h"
#include "llib/unix/open_file.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kReadFrames = 8192;
constexpr int kStopCheckColumns = 64;
// Peak records are read through a window of this size, far above the 1024 bytes a column's
// piece needs, so a long range costs few reads.
constexpr size_t kPeakWindowBytes = 64 * 1024;

// A read-only view of a peak file through a window of bytes.
class PeakFileWindow {
public:
  explicit PeakFileWindow(const char* path) {
    if (path && file_.Open(path) && !file_.IsRegularFile()) file_.Close();
  }
  // The bytes at offset that the file holds, up to n; their count in got.
  const unsigned char* Bytes(int64_t offset, size_t n, size_t& got) {
    // A request not wholly inside the window reloads it from the request's own offset: with bytes
    // 0 to 65535 loaded, 1024 bytes at 65000 would end at 66024 and cause a read. The returned
    // pointer holds only until the next call, which may overwrite or move the window.
    if (offset < start_ || offset + int64_t(n) > start_ + int64_t(length_)) {
      window_.resize(std::max(n, kPeakWindowBytes));
      start_ = offset;
      length_ = file_._ReadAt(offset, window_.data(), window_.size());
    }
    got = size_t(std::clamp<int64_t>(start_ + int64_t(length_) - offset, 0, int64_t(n)));
    return window_.data() + (offset - start_);
  }

private:
  LSharedReadFile file_;
  std::vector<unsigned char> window_;
  int64_t start_ = 0;
  size_t length_ = 0;
};

bool ZeroedForEmptyRange(unsigned char* positive, unsigned char* negative, int columns,
                         int64_t start, int64_t end) {
  // Tested before the memsets, where a negative count would turn into a huge size; the arrays stay
  // untouched.
  if (columns <= 0) return true;
  if (end > start) return false;
  std::memset(positive, 0, size_t(columns));
  std::memset(negative, 0, size_t(columns));
  return true;
}

}  // namespace

int LWaveControl::GenerateWaveProfile(LProcessInterface& process, const LSoundSource& source,
                                      unsigned char* positive, unsigned char* negative, int columns,
                                      int64_t start, int64_t end) {
  if (ZeroedForEmptyRange(positive, negative, columns, start, end)) return kLProcessCompleted;
  // Moves the caller's source, although it is passed as const.
  source.SeekSample(start);
  int channels = source.GetChannels();
  std::vector<int> buffer(size_t(kReadFrames) * channels, 0);
  double step = double(end - start) / columns;
  double carry = 0;
  for (int i = 0; i < columns; ++i) {
    // A stop leaves this column and those after it unwritten.
    if (i % kStopCheckColumns == 0 && process.IsToStop()) return kLProcessStopped;
    double d = carry + step;
    int64_t frames = static_cast<int64_t>(d);
    // The fraction left over goes to the next column: a step of 2.5 frames gives columns of 2, 3,
    // 2, 3.
    carry = d - double(frames);
    int maximum = 0, minimum = 0;
    while (frames > 0) {
      int piece = static_cast<int>(std::min<int64_t>(frames, kReadFrames));
      source.Get()->Read(buffer.data(), piece);
      for (size_t s = 0, n = size_t(piece) * channels; s < n; ++s) {
        maximum = std::max(maximum, buffer[s]);
        minimum = std::min(minimum, buffer[s]);
      }
      frames -= piece;
    }
    positive[i] = LPeakByte(maximum);
    // Widened before the negation, since the lowest int has no positive counterpart.
    negative[i] = LPeakByte(-int64_t(minimum));
  }
  return kLProcessCompleted;
}

int LWaveControl::GenerateWaveProfile(const LSoundSource& source, unsigned char* positive,
                                      unsigned char* negative, int columns, int64_t start,
                                      int64_t end) {
  LProcessInterfaceVoid never;
  return GenerateWaveProfile(never, source, positive, negative, columns, start, end);
}

// Uses start and end only for the length of the range, so byteOffset must already point at the
// peak record of the first frame.
void LWaveControl::GenerateWaveProfileGrf(const LSoundSource& source, unsigned char* positive,
                                          unsigned char* negative, int columns, int64_t start,
                                          int64_t end, const char* peakFilePath,
                                          int64_t byteOffset) {
  if (ZeroedForEmptyRange(positive, negative, columns, start, end)) return;
  int64_t channels = source.GetChannels();
  int64_t recordBytes = channels * 2;
  // The largest piece whose records fit 1024 bytes.
  int64_t pieceFrames = (512 / channels) * kLPeakBlockFrames - kLPeakBlockFrames;
  PeakFileWindow file(peakFilePath);
  int64_t remaining = end - start;
  int64_t consumed = 0;
  double step = double(remaining) / columns;
  for (int i = 0; i < columns; ++i) {
    unsigned char maximum = 0, minimum = 0;
    // Measures from what is consumed so far to this column's end, as whole blocks overshoot it.
    // With columns 1.5 blocks wide, the first takes 2 blocks, the second needs only 1 to reach 3,
    // and the third takes 2 again.
    auto want = static_cast<int64_t>(double(i) * step + step - double(consumed));
    while (want > 0 && remaining > 0) {
      int64_t blocks =
          (std::min({remaining, want, pieceFrames}) + kLPeakBlockFrames - 1) / kLPeakBlockFrames;
      size_t got = 0;
      const unsigned char* bytes =
          file.Bytes(byteOffset + consumed / kLPeakBlockFrames * recordBytes,
                     size_t(blocks * recordBytes), got);
      // Both bytes of a pair are magnitudes, so each side takes a maximum. Where the file ends
      // early, the absent records add nothing and the peaks stay as they are.
      for (size_t b = 0; b + 1 < got; b += 2) {
        maximum = std::max(maximum, bytes[b]);
        minimum = std::max(minimum, bytes[b + 1]);
      }
      // Counting whole blocks keeps consumed a multiple of the block size, so the record offset
      // above divides exactly. It may take remaining and want below 0, which ends the loop.
      consumed += blocks * kLPeakBlockFrames;
      remaining -= blocks * kLPeakBlockFrames;
      want -= blocks * kLPeakBlockFrames;
    }
    positive[i] = maximum;
    negative[i] = minimum;
  }
}
