/*
 * Small writes gather in one buffer, and Flush hands it to the stream when the next piece does not
 * fit. The end of the output is flushed_ + used_, so every path that accepts bytes must move one
 * of the two by the same amount. Restart drops buffered bytes and can set failed_, but it does not
 * clear it.
 */
#include "llib/media/multiplexer_output.h"

#include <cstring>

LMultiplexerOutput::LMultiplexerOutput(LOutputStreamFileNotify& stream)
    : stream_(stream), buffer_(kBufferSize) {
  Restart();
}

void LMultiplexerOutput::Restart() {
  used_ = 0;
  int64_t at = stream_.IsOpen() ? stream_.Tell64() : -1;
  flushed_ = at < 0 ? 0 : at;
  if (at < 0) failed_ = true;
}

bool LMultiplexerOutput::Write(const void* bytes, size_t count) {
  if (failed_) return false;
  // Subtracting here cannot overflow, as count + used_ could. Past this test a piece of buffer
  // size or more meets an empty buffer, so writing it directly keeps the byte order.
  if (count > buffer_.size() - used_ && !Flush()) return false;
  if (count >= buffer_.size()) {
    if (stream_.WriteBase(bytes, count) != count) return Fail();
    flushed_ += int64_t(count);
    return true;
  }
  if (count) memcpy(buffer_.data() + used_, bytes, count);
  used_ += count;
  return true;
}

bool LMultiplexerOutput::WriteZeros(size_t count) {
  while (count > 0 && !failed_) {
    if (used_ == buffer_.size() && !Flush()) break;
    size_t piece = buffer_.size() - used_ < count ? buffer_.size() - used_ : count;
    memset(buffer_.data() + used_, 0, piece);
    used_ += piece;
    count -= piece;
  }
  return !failed_;
}

bool LMultiplexerOutput::Patch(int64_t position, const void* bytes, size_t count) {
  if (failed_) return false;
  if (position < 0 || position + int64_t(count) > GetPosition()) return Fail();
  const uint8_t* from = static_cast<const uint8_t*>(bytes);
  // The part that is in the file already, then the part still in the buffer.
  if (position < flushed_) {
    // With flushed_ 1000, position 990 and count 30, 10 bytes go to the file and 20 to buffer
    // offset 0.
    size_t inFile = size_t(flushed_ - position) < count ? size_t(flushed_ - position) : count;
    if (stream_._WriteAt(position, from, inFile) != inFile) return Fail();
    from += inFile;
    position += int64_t(inFile);
    count -= inFile;
  }
  if (count) memcpy(buffer_.data() + (position - flushed_), from, count);
  return true;
}

bool LMultiplexerOutput::Flush() {
  if (failed_) return false;
  if (used_ == 0) return true;
  if (stream_.WriteBase(buffer_.data(), used_) != used_) return Fail();
  flushed_ += int64_t(used_);
  used_ = 0;
  return true;
}

bool LMultiplexerOutput::Close() {
  bool ok = Flush();
  stream_.Close();
  return ok;
}
