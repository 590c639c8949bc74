/*
 * Reads GSM audio from WAVE data or raw frame files as a seekable sample source, and writes it to
 * WAVE files. The shared source class maps sample positions to fixed-size blocks, decodes them in
 * sequence and supplies silence outside the data; its two subclasses only settle where the data
 * starts and how long it is. The sink gathers samples into 320-sample blocks, and Finish pads the
 * last one and writes the header again with the real size.
 */
#include "llib/media/gsm_file.h"

#include <algorithm>
#include <cstring>

#include "llib/media/sample_codecs.h"
#include "llib/media/wave_headers.h"

namespace {

// Data sizes from here up are not believed, and the length is taken from the file instead.
// kOpenDataSize lies in this range, so a file whose sink never finished can still be read.
constexpr uint32_t kUnfinishedDataSize = 0xFFFFFF01u;
// Makes the RIFF size read 0xFFFFFFFF while the file is unfinished.
constexpr uint32_t kOpenDataSize = 0xFFFFFFD7u;
constexpr int kRawRate = 8000;

}  // namespace

// readIndex_ equal to blockSamples_ marks block_ as used up, so the first read decodes a new
// block.
LGSMBlockSource::LGSMBlockSource(int sampleRate, int blockBytes, int blockSamples)
    : LSoundSourceBase(sampleRate, 1, kLGSMMaxSample),
      blockBytes_(blockBytes),
      blockSamples_(blockSamples),
      bytes_(size_t(blockBytes)),
      block_(size_t(blockSamples)),
      readIndex_(blockSamples) {}

// Expects the file to be positioned at dataStart already. Only whole blocks count: 200 bytes of
// WAVE data give 200 / 65 = 3 blocks, or 960 samples.
void LGSMBlockSource::Start(LSharedReadFile& file, int64_t dataStart, int64_t dataBytes) {
  file_ = std::move(file);
  dataStart_ = dataStart;
  end_ = std::max<int64_t>(dataBytes, 0) / blockBytes_ * blockSamples_;
}

void LGSMBlockSource::ReadBlock(int* out) {
  size_t got = file_.IsOpen() ? file_._Read(bytes_.data(), bytes_.size()) : 0;
  std::fill(bytes_.begin() + std::ptrdiff_t(got), bytes_.end(), 0);
  DecodeBlock(bytes_.data(), out);
}

// Drains block_, decodes whole blocks straight into out, then keeps the unused end of a last
// block. With 160-sample blocks, readIndex_ 100 and count 500, that is 60 + 320 + 120 samples,
// leaving readIndex_ at 120.
void LGSMBlockSource::NextSamples(int* out, int count) {
  int fromBlock = std::min(count, blockSamples_ - readIndex_);
  std::memcpy(out, block_.data() + readIndex_, size_t(fromBlock) * sizeof(int));
  readIndex_ += fromBlock;
  out += fromBlock;
  count -= fromBlock;
  for (; count >= blockSamples_; count -= blockSamples_, out += blockSamples_) ReadBlock(out);
  if (count > 0) {
    ReadBlock(block_.data());
    std::memcpy(out, block_.data(), size_t(count) * sizeof(int));
    readIndex_ = count;
  }
}

void LGSMBlockSource::Read(int* buffer, int frames) {
  if (frames <= 0) return;
  int64_t start = position_;
  position_ += frames;
  if (position_ <= 0 || Error()) {
    ClearAudioBuffer(buffer, frames);
    return;
  }
  // Positions before 0 play as silence: start -100 with 250 frames gives 100 silent frames and
  // then 150 from sample 0. Since position_ is positive here, -start is below frames and fits an
  // int.
  int lead = start < 0 ? int(-start) : 0;
  ClearAudioBuffer(buffer, lead);
  int64_t from = std::max<int64_t>(start, 0);
  int rest = frames - lead;
  int available = int(std::clamp<int64_t>(end_ - from, 0, rest));
  if (available > 0) NextSamples(buffer + lead, available);
  ClearAudioBuffer(buffer + lead + available, rest - available);
}

// The decoder's history belongs to the old position, so it is reset and the target block is
// decoded from a fresh state. Its samples can therefore differ from those of an uninterrupted
// read.
void LGSMBlockSource::Seek(int64_t frame) {
  decoder_.Reset();
  readIndex_ = blockSamples_;
  position_ = frame;
  if (!file_.IsOpen()) return;
  if (frame <= 0) {
    file_.Seek64(dataStart_);
  } else if (frame >= end_) {
    file_.Seek64(dataStart_ + end_ / blockSamples_ * blockBytes_);
  } else {
    // With 320-sample blocks, frame 1000 lies in block 3, at byte 195 of the data, and at sample
    // 40 within it.
    file_.Seek64(dataStart_ + frame / blockSamples_ * blockBytes_);
    ReadBlock(block_.data());
    readIndex_ = int(frame % blockSamples_);
  }
}

LGSMWaveSource::LGSMWaveSource(LSharedReadFile& file, uint32_t dataSize, int sampleRate)
    : LGSMBlockSource(sampleRate, kLGSMWaveBytes, kLGSMWaveSamples) {
  if (!file.IsOpen()) {
    SetErrorCode(kLSoundErrorUnreadable);
    return;
  }
  int64_t start = std::max<int64_t>(file.Tell64(), 0);
  int64_t bytes = dataSize;
  if (dataSize >= kUnfinishedDataSize) bytes = int64_t(file.GetFileSizeBytes64()) - start;
  Start(file, start, bytes);
}

LGSMFileSource::LGSMFileSource(LSharedReadFile& file)
    : LGSMBlockSource(kRawRate, kLGSMFrameBytes, kLGSMFrameSamples) {
  if (!file.IsOpen()) {
    SetErrorCode(kLSoundErrorUnreadable);
    return;
  }
  int64_t bytes = int64_t(file.GetFileSizeBytes64());
  file.Seek64(0);
  Start(file, 0, bytes);
}

LGSMWaveSink::LGSMWaveSink(const char* path, int sampleRate) : LSoundSinkBase(sampleRate, 1) {
  if (!file_.Open(path) ||
      !LWaveFileFormat::WriteGSMHeader(file_, 1, sampleRate, kOpenDataSize) ||
      !file_.Seek64(kLWaveGSMHeaderSize))
    SetFailed();
}

LGSMWaveSink::~LGSMWaveSink() { Finish(); }

void LGSMWaveSink::Append(const int* samples) {
  unsigned char block[kLGSMWaveBytes];
  encoder_.EncodeWave(samples, block);
  if (file_._Write(block, sizeof block) != sizeof block) SetFailed();
  bytesWritten_ += kLGSMWaveBytes;
}

void LGSMWaveSink::Write(const int* buffer, int frames) {
  if (frames <= 0 || finished_) return;
  AddFramesWritten(frames);
  if (IsFailed()) return;
  if (buffered_ > 0) {
    int take = std::min(frames, kLGSMWaveSamples - buffered_);
    std::memcpy(buffer_ + buffered_, buffer, size_t(take) * sizeof(int));
    buffered_ += take;
    buffer += take;
    frames -= take;
    // A block still short here means that all frames were taken, so nothing is left to write.
    if (buffered_ < kLGSMWaveSamples) return;
    Append(buffer_);
    buffered_ = 0;
  }
  for (; frames >= kLGSMWaveSamples; frames -= kLGSMWaveSamples, buffer += kLGSMWaveSamples)
    Append(buffer);
  std::memcpy(buffer_, buffer, size_t(frames) * sizeof(int));
  buffered_ = frames;
}

bool LGSMWaveSink::Finish() {
  // A repeated call, such as the destructor's after an explicit Finish, only reports the earlier
  // result.
  if (finished_) return !IsFailed();
  finished_ = true;
  if (!IsFailed()) {
    if (buffered_ > 0) {
      // A block is stored whole, so 100 leftover samples are followed by 220 zeros, which readers
      // will count as part of the sound.
      std::fill(buffer_ + buffered_, buffer_ + kLGSMWaveSamples, 0);
      Append(buffer_);
      buffered_ = 0;
    }
    if (!LWaveFileFormat::WriteGSMHeader(file_, 1, GetSampleRate(), bytesWritten_)) SetFailed();
  }
  file_.Close();
  return !IsFailed();
}

LSoundSource LGSMWaveOpenSource(LSharedReadFile& file, uint32_t dataSize, int sampleRate) {
  return LSoundSource(new LGSMWaveSource(file, dataSize, sampleRate));
}

LSoundSource LGSMWaveOpenSource(const LWaveDataInfo& data) {
  if (data.channels != 1) return LSoundSource(kLSoundErrorNeedsDecoder);
  return LGSMWaveOpenSource(*data.file, data.dataSize, data.sampleRate);
}

LSoundSink LGSMWaveOpenSink(const char* path, int sampleRate) {
  return LSoundSink(new LGSMWaveSink(path, sampleRate));
}

LSoundSource LGSMFile::OpenSource(const char* path) {
  LSharedReadFile file;
  if (!file.Open(path) || !file.IsRegularFile()) return LSoundSource(kLSoundErrorUnreadable);
  return LSoundSource(new LGSMFileSource(file));
}
