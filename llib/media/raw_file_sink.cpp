/*
 * Writes sample data behind a header whose size is learned by writing it once at opening. Every
 * data offset is that size plus whole frames, and the destructor writes the header again with the
 * final counts.
 */
#include "llib/media/raw_file_sink.h"

#include <algorithm>

LRawFileDataSoundSinkBase::LRawFileDataSoundSinkBase(const char* path, int sampleRate,
                                                     unsigned char channels, int bytesPerSample,
                                                     HeaderFunction header, int64_t startFrame)
    : LSampleFileSinkBase(sampleRate, channels, bytesPerSample), header_(header) {
  AdoptFile(LSharedWriteFile(path));
  if (IsFailed()) return;
  headerSize_ = header_(*this, false);
  // Needs headerSize_, so the header must be written first.
  int64_t held =
      (static_cast<int64_t>(File().GetFileSizeBytes64()) - headerSize_) / GetBytesPerFrame();
  int64_t start = std::clamp<int64_t>(startFrame, 0, std::max<int64_t>(held, 0));
  SetFramesWritten(start);
  CutAt(headerSize_ + start * GetBytesPerFrame());
}

bool LRawFileDataSoundSinkBase::WriteData(const uint8_t* bytes, size_t n) {
  // With a 44-byte header and 4 bytes a frame, frame 100 lands at byte 444.
  return WriteAt(headerSize_ + GetFramesWritten() * GetBytesPerFrame(), bytes, n);
}

void LRawFileDataSoundSinkBase::Seek(int64_t frame) {
  if (IsFailed() || frame > GetFramesWritten()) return;
  frame = std::max<int64_t>(frame, 0);
  SetFramesWritten(frame);
  CutAt(headerSize_ + frame * GetBytesPerFrame());
}

LRawFileDataSoundSinkBase::~LRawFileDataSoundSinkBase() {
  // Runs while the base class still holds the file open.
  if (File().IsOpen()) header_(*this, true);
}
