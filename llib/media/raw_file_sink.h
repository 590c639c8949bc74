// Writers of headerless sample data behind a header that a function of the file's format
// writes: once when the file opens (from the state then, 0 frames) and again, final, when
// the last handle is let go. The WAVE G.711 files are written this way (wave_headers.h).
#pragma once

#include "llib/media/sample_file_sink.h"

class LRawFileDataSoundSinkBase : public LSampleFileSinkBase {
public:
  // Writes the header at offset 0; returns its size in bytes.
  using HeaderFunction = int (*)(LRawFileDataSoundSinkBase& sink, bool final);

  // Writes the final header and closes the file.
  ~LRawFileDataSoundSinkBase() override;

  // Back to an earlier frame, discarding everything after it; a frame beyond those written
  // is ignored, a negative one counts as 0.
  void Seek(int64_t frame) override;

  // For the header function: the header at offset 0, also after a failed write; false
  // (the sink failed) when the file did not take it whole.
  bool WriteHeaderBytes(const void* bytes, size_t n) {
    if (File()._WriteAt(0, bytes, n) == n) return true;
    SetFailed();
    return false;
  }

protected:
  // Creates the file or cuts it to nothing, then writes the header; startFrame counts only
  // as far as the file holds frames, so a new file starts at 0.
  LRawFileDataSoundSinkBase(const char* path, int sampleRate, unsigned char channels,
                            int bytesPerSample, HeaderFunction header, int64_t startFrame);

  bool WriteData(const uint8_t* bytes, size_t n) override;

private:
  HeaderFunction header_;
  int headerSize_ = 0;
};

template <class T>
class LRawFileDataSoundSink : public LSampleFileSinkConverter<T, LRawFileDataSoundSinkBase> {
public:
  LRawFileDataSoundSink(const char* path, int sampleRate, unsigned char channels,
                        LRawFileDataSoundSinkBase::HeaderFunction header, int64_t startFrame)
      : LSampleFileSinkConverter<T, LRawFileDataSoundSinkBase>(
            path, sampleRate, channels, static_cast<int>(sizeof(T)), header, startFrame) {}
};
