// LFFMPEGOutputFile: the file a library multiplexer writes, as its byte output: a save
// beside the target (atomic_file_writer.h) that takes the target's place only when the
// file is complete. Seekable, and a multiplexer that reads its output back (MP4's
// "faststart" moving the index to the front) is given the same file to read; it may
// open no other file. Every failed write is kept, so a file with a hole never commits.
#pragma once

#include <cstdint>

#include "llib/media/ffmpeg_types.h"
#include "llib/unix/atomic_file_writer.h"

class LFFMPEGOutputFile {
public:
  LFFMPEGOutputFile() = default;
  LFFMPEGOutputFile(const LFFMPEGOutputFile&) = delete;
  LFFMPEGOutputFile& operator=(const LFFMPEGOutputFile&) = delete;
  // Detaches from the context it was given and drops the unfinished file.
  ~LFFMPEGOutputFile() { Close(false); }

  // Starts the save of path and makes it the byte output of context (which must outlive
  // this object's use of it); false when the save cannot be started.
  bool Open(AVFormatContext* context, const char* path);
  // Flushes what the context buffers, detaches and frees the byte output, and with
  // commit puts the file in the target's place; true when that all succeeded after
  // every write did. Without commit the target stays as it was.
  bool Close(bool commit);
  bool HasFailed() const { return failed_; }
  // What was written from a position, after what the context buffers went to the file; the
  // count read.
  size_t ReadWritten(int64_t position, void* data, size_t size);
  // Bytes already written are replaced (a header field the multiplexer leaves wrong); a
  // short write counts as a failed one.
  bool Overwrite(int64_t position, const void* data, size_t size);
  // Why the first write that came up short did (an errno value), 0 while none did.
  int GetWriteError() const { return file_.GetWriteError(); }

private:
  static int Write(void* opaque, uint8_t* data, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);
  static int ReadBack(void* opaque, uint8_t* data, int size);
  static int64_t SeekBack(void* opaque, int64_t offset, int whence);
  static int OpenFromMuxer(AVFormatContext* context, AVIOContext** pb, const char* url, int flags,
                           AVDictionary** options);
  static int CloseFromMuxer(AVFormatContext* context, AVIOContext* pb);
  static int64_t NewPosition(int64_t position, int64_t size, int64_t offset, int whence);

  LAtomicFileWriter file_;
  AVFormatContext* context_ = nullptr;
  AVIOContext* io_ = nullptr;
  AVIOContext* readBack_ = nullptr;
  int64_t position_ = 0;
  int64_t size_ = 0;
  int64_t readPosition_ = 0;
  bool failed_ = false;
};
