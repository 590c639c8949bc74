// LMultiplexerOutput: how the own multiplexers write their file. Bytes are gathered and
// written in large pieces (a transport packet is 192 bytes, a pack 2048), the file
// position is counted here, bytes written earlier can be patched in place (headers,
// navigation packs, sizes), and every failure sticks: once a write, a patch or a flush
// came up short, every later call fails too, so a multiplexer only has to ask at the end
// of a packet whether all of it reached the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "llib/unix/file_stream.h"

class LMultiplexerOutput {
public:
  static constexpr size_t kBufferSize = size_t(1) << 18;

  // Writes at the stream's current position; a closed stream fails from the start.
  explicit LMultiplexerOutput(LOutputStreamFileNotify& stream);
  LMultiplexerOutput(const LMultiplexerOutput&) = delete;
  LMultiplexerOutput& operator=(const LMultiplexerOutput&) = delete;

  bool Write(const void* bytes, size_t count);
  bool WriteZeros(size_t count);
  // Over bytes already written: position + count must not pass GetPosition().
  bool Patch(int64_t position, const void* bytes, size_t count);
  bool Flush();
  // Flushes and closes the stream's file; false when anything failed.
  bool Close();
  // Begins again at the start of a file the stream has opened since Close.
  void Restart();

  // Where the next byte goes.
  int64_t GetPosition() const { return flushed_ + int64_t(used_); }
  bool IsFailed() const { return failed_; }
  // Marks the output failed (a step of the format itself went wrong); returns false.
  bool Fail() {
    failed_ = true;
    return false;
  }

private:
  LOutputStreamFileNotify& stream_;
  std::vector<uint8_t> buffer_;
  size_t used_ = 0;
  int64_t flushed_ = 0;  // the file position of the buffer's first byte
  bool failed_ = false;
};
