/*
 * Connects a multiplexer's byte output to an atomic save. Open installs the callbacks, the library
 * then drives Write and Seek through its buffer, and Close flushes, detaches and either commits or
 * abandons the file. Write and Seek share position_ and size_, while reading back has its own
 * readPosition_ and so never moves the write position. Once failed_ is set it stays set until the
 * next Open, and Close then refuses to commit.
 */
#include "llib/media/ffmpeg_output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "llib/media/ffmpeg_byte_io.h"
#include "llib/media/ffmpeg_shims.h"

constexpr int kBufferSize = 1 << 16;

bool LFFMPEGOutputFile::Open(AVFormatContext* context, const char* path) {
  if (!context || io_ || !file_.Open(path)) return false;
  io_ = LFFMPEGMakeByteIO(this, kBufferSize, true, nullptr, &Write, &Seek);
  if (!io_) {
    // The save has already started here, so it is dropped before reporting failure.
    file_.Abandon();
    return false;
  }
  context_ = context;
  context->pb = io_;
  context->flags |= AVFMT_FLAG_CUSTOM_IO;
  // The file callbacks receive only the context and find this object again through opaque.
  context->opaque = this;
  context->io_open = &OpenFromMuxer;
  context->io_close2 = &CloseFromMuxer;
  position_ = size_ = 0;
  failed_ = false;
  return true;
}

bool LFFMPEGOutputFile::Close(bool commit) {
  if (!io_) return false;
  if (commit) {
    // The flush runs Write for the last buffered bytes, so failed_ is final only after it.
    lff::avio_flush(io_);
    if (io_->error < 0) failed_ = true;
  }
  LFFMPEGFreeByteIO(readBack_);
  LFFMPEGFreeByteIO(io_);
  if (context_) {
    context_->pb = nullptr;
    // The file callbacks stay installed on the context; a null opaque makes them refuse later
    // calls.
    context_->opaque = nullptr;
    context_ = nullptr;
  }
  if (commit && !failed_) return file_.Commit();
  file_.Abandon();
  return false;
}

size_t LFFMPEGOutputFile::ReadWritten(int64_t position, void* data, size_t size) {
  if (!io_ || position < 0) return 0;
  lff::avio_flush(io_);
  if (position >= size_) return 0;
  // Clipped to the written end: with size_ 100, position 90 and size 20, 10 bytes are asked for.
  return file_._ReadAt(position, data, size_t(std::min<int64_t>(int64_t(size), size_ - position)));
}

bool LFFMPEGOutputFile::Overwrite(int64_t position, const void* data, size_t size) {
  if (!io_ || failed_ || position < 0) return false;
  lff::avio_flush(io_);
  if (position + int64_t(size) > size_) return false;
  // Writes at an explicit position, so the multiplexer's position_ is unaffected.
  if (file_._WriteAt(position, data, size) != size) failed_ = true;
  return !failed_;
}

int64_t LFFMPEGOutputFile::NewPosition(int64_t position, int64_t size, int64_t offset, int whence) {
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      return offset;
    case SEEK_CUR:
      return position + offset;
    case SEEK_END:
      return size + offset;
    default:
      return -1;
  }
}

int LFFMPEGOutputFile::Write(void* opaque, uint8_t* data, int size) {
  auto* self = static_cast<LFFMPEGOutputFile*>(opaque);
  if (self->failed_) return AVERROR(EIO);
  // Cleared so that a short write that sets no errno is reported as EIO, not as a stale error.
  errno = 0;
  size_t done = self->file_._WriteAt(self->position_, data, size_t(size));
  if (done != size_t(size)) {
    self->failed_ = true;
    return AVERROR(errno != 0 ? errno : EIO);
  }
  self->position_ += size;
  // Rewriting a header after seeking back must not shrink the size.
  if (self->position_ > self->size_) self->size_ = self->position_;
  return size;
}

int64_t LFFMPEGOutputFile::Seek(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<LFFMPEGOutputFile*>(opaque);
  // A size query, which must leave the position alone.
  if (whence == AVSEEK_SIZE) return self->size_;
  int64_t position = NewPosition(self->position_, self->size_, offset, whence);
  if (position < 0) return AVERROR(EINVAL);
  self->position_ = position;
  return position;
}

int LFFMPEGOutputFile::ReadBack(void* opaque, uint8_t* data, int size) {
  auto* self = static_cast<LFFMPEGOutputFile*>(opaque);
  size_t done = self->file_._ReadAt(self->readPosition_, data, size_t(size));
  // The library expects an end-of-file code here, not a count of 0.
  if (done == 0) return AVERROR_EOF;
  self->readPosition_ += int64_t(done);
  return int(done);
}

int64_t LFFMPEGOutputFile::SeekBack(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<LFFMPEGOutputFile*>(opaque);
  if (whence == AVSEEK_SIZE) return self->size_;
  int64_t position = NewPosition(self->readPosition_, self->size_, offset, whence);
  if (position < 0) return AVERROR(EINVAL);
  self->readPosition_ = position;
  return position;
}

// The multiplexer may read back what it wrote; any other file it would open (segments,
// play lists) is refused: no output kind of ours writes more than its one file.
int LFFMPEGOutputFile::OpenFromMuxer(AVFormatContext* context, AVIOContext** pb, const char*,
                                     int flags, AVDictionary**) {
  auto* self = static_cast<LFFMPEGOutputFile*>(context->opaque);
  // One read-back at a time, and never for writing.
  if (!self || !pb || (flags & AVIO_FLAG_WRITE) || self->readBack_) return AVERROR(EPERM);
  // What is still buffered must be in the file before it is read.
  lff::avio_flush(self->io_);
  self->readBack_ = LFFMPEGMakeByteIO(self, kBufferSize, false, &ReadBack, nullptr, &SeekBack);
  if (!self->readBack_) return AVERROR(ENOMEM);
  self->readPosition_ = 0;
  *pb = self->readBack_;
  return 0;
}

int LFFMPEGOutputFile::CloseFromMuxer(AVFormatContext* context, AVIOContext* pb) {
  auto* self = static_cast<LFFMPEGOutputFile*>(context->opaque);
  if (!self || pb != self->readBack_) return AVERROR(EINVAL);
  LFFMPEGFreeByteIO(self->readBack_);
  return 0;
}
