// Typed streams over open files: LInputStreamFile reads through the 8192-byte buffered
// reading file, LOutputStreamFile writes to a write file with positions and seeks on the
// descriptor itself (formats patch header fields after the data), and
// LOutputStreamFileNotify reports the bytes written to a queued-notification handler.
#pragma once

#include <cerrno>
#include <cstdint>

#include "llib/gen/input_stream.h"
#include "llib/gen/output_stream.h"
#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/open_file.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/read_file_buffered.h"

// The base of a file input stream: the file itself, with the source operations.
template <class File>
class LInputStreamFileBase : public File {
public:
  using File::File;

  size_t ReadBase(void* destination, size_t count) { return this->Read(destination, count); }
  // Reads, then moves back to where it started.
  size_t Peek(void* destination, size_t count) {
    size_t got = this->Read(destination, count);
    this->SeekOffset64(-static_cast<int64_t>(got));
    return got;
  }
  uint64_t GetSize64() const { return this->GetFileSizeBytes64(); }
};

class LInputStreamFile : public LInputStream<LInputStreamFileBase<LReadFileBuffered>> {
public:
  using LInputStream<LInputStreamFileBase<LReadFileBuffered>>::LInputStream;
};

// The base of a file output stream: the file itself, with the sink operation.
template <class File>
class LOutputStreamFileBase : public File {
public:
  using File::File;

  // Every write is a system call: writers of many small pieces gather them first.
  static constexpr bool kWritesAreSystemCalls = true;

  size_t WriteBase(const void* bytes, size_t count) { return Noted(this->_Write(bytes, count), count); }
  // At position, leaving the file's own position where it is; the count written.
  size_t WriteAt(int64_t position, const void* bytes, size_t count) {
    return Noted(this->_WriteAt(position, bytes, count), count);
  }
  // Why the first write that came up short did (an errno value), 0 while none did.
  int GetWriteError() const { return writeError_; }

private:
  size_t Noted(size_t done, size_t count) {
    if (done < count && writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
    return done;
  }

  int writeError_ = 0;
};

class LOutputStreamFile : public LOutputStream<LOutputStreamFileBase<LWriteFile>> {
public:
  using LOutputStream<LOutputStreamFileBase<LWriteFile>>::LOutputStream;
};

// The same over a save that replaces its target only on Commit.
class LOutputStreamAtomicFile : public LOutputStream<LOutputStreamFileBase<LAtomicFileWriter>> {
public:
  using LOutputStream<LOutputStreamFileBase<LAtomicFileWriter>>::LOutputStream;
};

// A file opened for shared writing that counts what it writes and, when a handler is set,
// posts notification kNotifyBytesWritten with the 8-byte count each time the count has
// grown by 1 MiB since the last report.
class LOutputStreamFileNotifyBase : public LSharedWriteFile {
public:
  static constexpr unsigned kNotifyBytesWritten = 500;
  static constexpr uint64_t kReportStep = 1048576;

  LOutputStreamFileNotifyBase() = default;
  explicit LOutputStreamFileNotifyBase(const char* path, LQueuedNotifyDataHandler* handler = nullptr)
    : LSharedWriteFile(path), handler_(handler) {}

  void SetNotifyHandler(LQueuedNotifyDataHandler* handler) { handler_ = handler; }
  uint64_t GetBytesWritten() const { return written_; }

  size_t WriteBase(const void* bytes, size_t count) {
    size_t done = LSharedWriteFile::_Write(bytes, count);
    NoteShortWrite(done, count);
    written_ += done;
    if (handler_ != nullptr && written_ - reported_ >= kReportStep) {
      reported_ = written_;
      handler_->PostNotifyFromSender(kNotifyBytesWritten, &written_, sizeof written_);
    }
    return done;
  }
  // Every write goes through the count.
  size_t _Write(const void* bytes, size_t count) { return WriteBase(bytes, count); }
  size_t Write(const void* bytes, size_t count) { return WriteBase(bytes, count); }
  size_t _WriteAt(int64_t position, const void* bytes, size_t count) {
    size_t done = LSharedWriteFile::_WriteAt(position, bytes, count);
    NoteShortWrite(done, count);
    return done;
  }
  // Why the first write that came up short did (an errno value), 0 while none did.
  int GetWriteError() const { return writeError_; }

private:
  void NoteShortWrite(size_t done, size_t count) {
    if (done < count && writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
  }

  LQueuedNotifyDataHandler* handler_ = nullptr;
  int writeError_ = 0;
  uint64_t written_ = 0;
  uint64_t reported_ = 0;
};

class LOutputStreamFileNotify : public LOutputStream<LOutputStreamFileNotifyBase> {
public:
  using LOutputStream<LOutputStreamFileNotifyBase>::LOutputStream;
};
