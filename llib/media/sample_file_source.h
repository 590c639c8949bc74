// The reading side shared by the readers of stored samples (WAVE PCM and float data, raw
// sample files, G.711 data): frames are read at their position from one or more regions
// of the file (the "data" chunks of a WAVE file beyond 4 GiB), the last of which may still
// be growing while a writer works. Frames before the start, past the end or not yet in the
// file read as silence, and every read advances the position by the whole request, of any
// size; the file is read in pieces of at most 8192 frames.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "llib/media/sample_codecs.h"
#include "llib/media/sound_source.h"
#include "llib/unix/open_file.h"

// One stretch of sample data in the file: the body of one WAVE "data" chunk, or the whole
// data of a raw file.
struct LWavDataHeaderPosition {
  int64_t startOffset;  // its first byte in the file
  int64_t dataOffset;   // its first byte counted in the data
  int64_t size;         // bytes; for an open last region, how many it may come to hold
};

constexpr int64_t kLSampleRegionUnlimited = INT64_MAX / 2;

class LSampleFileSourceBase : public LSoundSourceBase {
public:
  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override;
  void Seek(int64_t frame) override { position_ = frame; }

protected:
  // Takes the file over (the caller's object is left closed); error 4 when it is not open,
  // error 3 (and 2 bytes per frame) when the frames have no bytes.
  LSampleFileSourceBase(LSharedReadFile& file, int sampleRate, unsigned char channels,
                        int maxSample, int bytesPerSample);

  // The data's layout. With lastIsOpen the end is unknown: the last region holds what the
  // file holds of it, up to its size.
  void SetRegions(std::vector<LWavDataHeaderPosition> regions, bool lastIsOpen);
  bool IsEndKnown() const { return endKnown_; }
  int GetBytesPerFrame() const { return bytesPerFrame_; }
  int64_t GetStartOffset() const { return startOffset_; }
  LSharedReadFile& File() { return file_; }

  // Asked while the end is unknown before every read and length query, so a reader whose
  // layout changes as its writer works can take in the new one.
  virtual void Refresh() {}
  // Reads and converts frames at the data byte offset; the whole frames the file held.
  virtual int ReadFrames(int* out, int64_t dataOffset, int frames) = 0;
  // Fills to with the data bytes from dataOffset; the count the file held.
  size_t ReadData(int64_t dataOffset, void* to, size_t n);
  int GetPieceFrames() const { return pieceFrames_; }

private:
  int64_t DataBytesPresent();

  LSharedReadFile file_;
  int64_t startOffset_ = 0;
  int bytesPerFrame_;
  int pieceFrames_;
  int64_t position_ = 0;
  std::vector<LWavDataHeaderPosition> regions_;
  bool endKnown_ = true;
  int64_t end_ = 0;
};

// The conversion of one stored sample type, over one of the bases above.
template <class T, class Base>
class LSampleFileConverter : public Base {
public:
  template <class... Args>
  explicit LSampleFileConverter(Args&&... args) : Base(std::forward<Args>(args)...) {
    size_t bytes = size_t(this->GetPieceFrames()) * size_t(this->GetBytesPerFrame());
    buffer_.resize((bytes + sizeof(T) - 1) / sizeof(T));
  }

protected:
  int ReadFrames(int* out, int64_t dataOffset, int frames) override {
    int bytesPerFrame = this->GetBytesPerFrame();
    size_t got = this->ReadData(dataOffset, buffer_.data(), size_t(frames) * size_t(bytesPerFrame));
    int whole = static_cast<int>(got / size_t(bytesPerFrame));
    ConvertSamplesIn(out, buffer_.data(), whole * this->GetChannels());
    return whole;
  }

private:
  static_assert(sizeof(T) >= 1 && alignof(T) == 1, "stored samples are bytes");
  std::vector<T> buffer_;
};
