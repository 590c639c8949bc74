// LVideoError: the error part of every video source and sink: one code, 0 when
// the object works. A failed object keeps its code and fails every later call.
#pragma once

#include <cerrno>
#include <cstdint>

class LVideoError {
public:
  virtual bool Error() const { return errorCode != 0; }
  virtual unsigned char GetErrorCode() const { return errorCode; }

protected:
  LVideoError() = default;
  LVideoError(const LVideoError&) = delete;
  LVideoError& operator=(const LVideoError&) = delete;
  virtual ~LVideoError() = default;

  unsigned char errorCode = 0;
};

// An empty or closed source handle.
constexpr unsigned char kLVideoErrorNoSource = 1;
// A sink error object; also a compositor that cannot make a frame.
constexpr unsigned char kLVideoErrorSink = 2;
// A writer whose file found no room left on its disk.
constexpr unsigned char kLVideoErrorDiskFull = 3;
// A writer whose format cannot hold what it was given (a picture larger than its packets).
constexpr unsigned char kLVideoErrorFormatLimit = 4;
// A writer whose file grew beyond what its file system (or the process) allows one file.
constexpr unsigned char kLVideoErrorFileTooLarge = 5;

// The writer's code for why the system refused one of its writes (errno): no room on the
// disk (or the user's quota), the file beyond its size limit; 0 for any other reason.
inline unsigned char LVideoWriteErrorCode(int error) {
  return error == ENOSPC || error == EDQUOT ? kLVideoErrorDiskFull : error == EFBIG ? kLVideoErrorFileTooLarge : 0;
}
