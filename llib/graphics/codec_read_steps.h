// Pieces the still-image codecs share: progress reported in hundredths with a stop check,
// the bytes a stream has left, a chunked byte reader for decoders that take one byte at a
// time, and the packed source a writer reads its pixels from.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_format_convert.h"

// Reports progress and asks to stop whenever the fraction grew by a hundredth.
class LCodecProgressSteps {
public:
  explicit LCodecProgressSteps(LProcessInterface& process) : process_(process) {}
  // false when a stop was asked for.
  bool At(double fraction) {
    if (fraction - last_ < 0.01) return true;
    last_ = fraction;
    if (process_.IsToStop()) return false;
    process_.SetProgress(fraction);
    return true;
  }

private:
  LProcessInterface& process_;
  double last_ = 0;
};

// The stream's bytes from here to its end.
template <class S>
uint64_t LCodecRemainingBytes(S& stream) {
  int64_t at = stream.Tell64();
  uint64_t size = stream.GetSize64();
  return at < 0 || uint64_t(at) > size ? 0 : size - uint64_t(at);
}

// Reads the stream ahead in chunks: a byte-wise decoder then costs no call per byte.
// The stream ends up past what was used.
template <class S>
class LCodecByteReader {
public:
  explicit LCodecByteReader(S& stream) : stream_(stream) {}

  // -1 at the end of the data.
  int Peek() {
    if (at_ == end_ && !Fill()) return -1;
    return buffer_[at_];
  }
  int Get() {
    if (at_ == end_ && !Fill()) return -1;
    return buffer_[at_++];
  }
  // The count delivered.
  size_t Read(uint8_t* destination, size_t count) {
    size_t done = 0;
    while (done < count) {
      if (at_ == end_) {
        // Large reads go straight to their destination.
        if (count - done >= kSize) {
          size_t got = stream_.ReadBase(destination + done, count - done);
          return done + got;
        }
        if (!Fill()) return done;
      }
      size_t take = std::min(count - done, end_ - at_);
      memcpy(destination + done, buffer_.get() + at_, take);
      at_ += take;
      done += take;
    }
    return done;
  }
  // Bytes read ahead but not yet used.
  size_t Buffered() const { return end_ - at_; }

private:
  static constexpr size_t kSize = 65536;
  bool Fill() {
    if (!buffer_) buffer_.reset(new (std::nothrow) uint8_t[kSize]);
    if (!buffer_) return false;
    at_ = 0;
    end_ = stream_.ReadBase(buffer_.get(), kSize);
    return end_ != 0;
  }

  S& stream_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
};

// Drops a picture that was not read to its end, unless Keep was called: a failed or
// stopped load leaves nothing behind.
class LCodecDropUnfinished {
public:
  explicit LCodecDropUnfinished(LImageBuffer& image) : image_(image) {}
  ~LCodecDropUnfinished() {
    if (!keep_) image_.Destroy();
  }
  LCodecDropUnfinished(const LCodecDropUnfinished&) = delete;
  LCodecDropUnfinished& operator=(const LCodecDropUnfinished&) = delete;
  void Keep() { keep_ = true; }

private:
  LImageBuffer& image_;
  bool keep_ = false;
};

// The image itself when it is B8G8R8 or B8G8R8A8, else a B8G8R8A8 copy in temporary;
// null when the copy cannot be made.
inline const LImageBuffer* LCodecPackedSource(const LImageBuffer& image, LImageBuffer& temporary) {
  if (image.GetPixelFormat() == LPF_B8G8R8 || image.GetPixelFormat() == LPF_B8G8R8A8) return &image;
  temporary.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, image.GetWidth(), image.GetHeight()));
  if (!temporary.IsValid()) return nullptr;
  LConvertPixelFormat(temporary, image);
  return &temporary;
}
