// The writing side shared by the writers of stored samples (WAVE PCM, float and G.711
// data): engine samples are converted, saturating, into the stored type and written in
// pieces of at most 8192 frames, whatever the size of the request. A write that the file
// does not take whole (a full disk, a file size limit) fails the sink, which then writes
// nothing more; so does a file that could not be opened.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "llib/media/sample_codecs.h"
#include "llib/media/sound_sink.h"
#include "llib/unix/open_file.h"

class LSampleFileSinkBase : public LSoundSinkBase {
public:
  void Write(const int* buffer, int frames) override;

  int GetBytesPerFrame() const { return bytesPerFrame_; }

protected:
  LSampleFileSinkBase(int sampleRate, unsigned char channels, int bytesPerSample);

  // Takes an opened file over; a file that did not open, or is no plain file, fails the sink.
  void AdoptFile(LFileOwner<LWriteFileRef>&& file);
  LFileOwner<LWriteFileRef>& File() { return file_; }
  // Writes at offset; false (and the sink failed) when the file did not take it whole.
  bool WriteAt(int64_t offset, const void* bytes, size_t n);
  // Cuts the file at offset.
  void CutAt(int64_t offset);

  // Stores the bytes of the next frames; false when the file did not take them whole.
  virtual bool WriteData(const uint8_t* bytes, size_t n) = 0;
  // Converts frames into the piece buffer and returns it.
  virtual const uint8_t* ConvertOut(const int* samples, int frames) = 0;
  int GetPieceFrames() const { return pieceFrames_; }

private:
  LFileOwner<LWriteFileRef> file_;
  int bytesPerFrame_;
  int pieceFrames_;
};

// The conversion of one stored sample type, over one of the bases above.
template <class T, class Base>
class LSampleFileSinkConverter : public Base {
public:
  template <class... Args>
  explicit LSampleFileSinkConverter(Args&&... args) : Base(std::forward<Args>(args)...) {
    if (!this->IsFailed()) buffer_.resize(size_t(this->GetPieceFrames()) * this->GetChannels());
  }

protected:
  const uint8_t* ConvertOut(const int* samples, int frames) override {
    ConvertSamplesOut(buffer_.data(), samples, frames * this->GetChannels());
    return reinterpret_cast<const uint8_t*>(buffer_.data());
  }

private:
  static_assert(alignof(T) == 1, "stored samples are bytes");
  std::vector<T> buffer_;
};
