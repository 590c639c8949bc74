// Views of an open file: LFileRef carries only the descriptor (-1 when none) and owns
// nothing; LReadFileRef adds line and little-endian reads, LWriteFileRef text and number
// writes. The low-level opens behind the owning classes of open_file.h live here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <type_traits>

#include "llib/gen/string_long.h"

class LFileRef {
public:
  LFileRef() = default;
  explicit LFileRef(int fd) : fd_(fd) {}

  int GetDescriptor() const { return fd_; }
  bool IsOpen() const { return fd_ != -1; }

  // Count transferred; 0 on error or when no file is open. Interrupted and partial
  // transfers are resumed, so a short count means the end of the file or an error.
  size_t _Read(void* buffer, size_t n);
  size_t _Write(const void* data, size_t n);
  size_t Read(void* buffer, size_t n) { return _Read(buffer, n); }
  size_t Write(const void* data, size_t n) { return _Write(data, n); }
  // At position, leaving the descriptor's own position where it is; 0 for a negative one.
  size_t _ReadAt(int64_t position, void* buffer, size_t n);
  size_t _WriteAt(int64_t position, const void* data, size_t n);

  // Positions of the descriptor itself; -1 (or false) when no file is open or on error.
  int64_t Tell64() const;
  bool Seek64(int64_t position);
  bool SeekOffset64(int64_t delta);
  bool SeekEnd();

  // Cuts the file at the current position; 0 on success, -1 on error or with no file.
  int Truncate();
  // Makes what was written durable (fsync); false on error.
  bool Flush();
  uint64_t GetFileSizeBytes64() const;
  // A plain file, not a folder, pipe or device.
  bool IsRegularFile() const;
  time_t GetFileModifiedTime() const;
  // Sets the modification time (microseconds 0), keeping the access time's seconds.
  bool SetFileModifiedTime(time_t seconds);

  // The opens behind the owning classes; each returns the descriptor or -1. Every
  // descriptor is close-on-exec. Untimed forms fail at once when another open holds a
  // conflicting lock; timed forms retry for up to ms (flocktimed). Writing forms create
  // missing files with mode 0644 under the user's umask and truncate only once the lock
  // is held, so a refused open never touches the file.
  static int _OpenRead(const char* path);
  static int _OpenRead(const char* path, unsigned ms);
  static int _OpenWrite(const char* path);
  static int _OpenWrite(const char* path, unsigned ms);
  static int _OpenWriteNew(const char* path);
  static int _OpenReadWrite(const char* path);
  static int _OpenReadWrite(const char* path, unsigned ms);
  static int _OpenReadShared(const char* path);
  static int _OpenWriteShared(const char* path);
  static int _OpenReadWriteShared(const char* path);
  static int _OpenAppendAlways(const char* path);
  static int _OpenAppend(const char* path, unsigned ms);
  static void _Close(int fd);

protected:
  int fd_ = -1;
};

class LReadFileRef : public LFileRef {
public:
  using LFileRef::LFileRef;

  // One line without its end: CR, LF, CR LF or LF CR. At most size - 1 characters are
  // kept (the rest of a longer line is consumed) and a zero is added. False at the end of
  // the file with nothing read.
  bool ReadLine(char* buffer, size_t size);
  bool ReadLine(LStringLongTemplate<char>& line);

  // A little-endian value; bytes missing at the end of the file read as 0.
  template <typename T>
    requires std::is_integral_v<T>
  T ReadIntLE() {
    unsigned char bytes[sizeof(T)] = {};
    _Read(bytes, sizeof(T));
    std::make_unsigned_t<T> value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<std::make_unsigned_t<T>>(bytes[i]) << (8 * i);
    return static_cast<T>(value);
  }

private:
  // Reads one byte; false at the end of the file.
  bool ReadByte(char& c) { return _Read(&c, 1) == 1; }
  template <typename Store> bool ReadLineInto(Store store);
};

// Writing views also read: every writing class opens its file for both.
class LWriteFileRef : public LReadFileRef {
public:
  using LReadFileRef::LReadFileRef;

  bool WriteString(const char* text);
  // The text, then the line end; each returns the count written by its last write.
  size_t WriteLineCRLF(const char* text);
  size_t WriteLineLF(const char* text);
  size_t WriteLineUTF8(const char* text) { return WriteLineLF(text); }

  // Failures are not reported.
  template <typename T>
    requires std::is_integral_v<T>
  void WriteIntLE(T value) {
    unsigned char bytes[sizeof(T)];
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    _Write(bytes, sizeof(T));
  }
  template <typename T>
    requires std::is_integral_v<T>
  void WriteIntBE(T value) {
    unsigned char bytes[sizeof(T)];
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[sizeof(T) - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    _Write(bytes, sizeof(T));
  }
};
