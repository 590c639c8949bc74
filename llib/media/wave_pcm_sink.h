// The writers of PCM and float WAVE files, one per stored sample type. The file is
// readable at every moment while it grows: the header carries the placeholder size until
// the last handle is let go, when the true sizes go in. Beyond 0xFFFFFFD8 data bytes the
// samples continue in further "data" chunks (wave_headers.h).
#pragma once

#include <type_traits>

#include "llib/media/sample_file_sink.h"

class LSNKPCMFileBase : public LSampleFileSinkBase {
public:
  // Puts the final sizes into the header and closes the file.
  ~LSNKPCMFileBase() override;

  // Back to an earlier frame, discarding everything after it; a frame beyond those written
  // is ignored, a negative one counts as 0.
  void Seek(int64_t frame) override;

protected:
  // Opens the file for shared reading and writing, creating it or keeping what it holds
  // up to startFrame (as far as it holds frames), and writes the placeholder header.
  LSNKPCMFileBase(const char* path, int sampleRate, unsigned char channels, int bytesPerSample,
                  uint16_t formatTag, int64_t startFrame);

  bool WriteData(const uint8_t* bytes, size_t n) override;

private:
  void WriteHeader(uint32_t firstChunkBytes);

  uint16_t formatTag_;
  int bytesPerSample_;
};

template <class T>
class LSNKPCMFile : public LSampleFileSinkConverter<T, LSNKPCMFileBase> {
public:
  // Float (tag 3) for LSFF32, PCM (tag 1) for the integer types.
  LSNKPCMFile(const char* path, int sampleRate, unsigned char channels, int64_t startFrame)
      : LSampleFileSinkConverter<T, LSNKPCMFileBase>(
            path, sampleRate, channels, static_cast<int>(sizeof(T)),
            std::is_same_v<T, LSFF32> ? uint16_t(3) : uint16_t(1), startFrame) {}
};
