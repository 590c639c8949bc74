// The headers our WAVE writers put at the start of their files, and where their sample
// data lies. PCM and float files have a 46-byte header whose sizes read as the placeholder
// while the file grows; past 0xFFFFFFD8 bytes the data go on in further "data" chunks of
// at most 0xFFFFFFFF bytes each, without pad bytes and outside the RIFF size. G.711 files
// carry a "fact" chunk (58 bytes in all), GSM 6.10 files a 48-byte header.
#pragma once

#include <array>
#include <cstdint>

#include "llib/unix/file_ref.h"

class LRawFileDataSoundSinkBase;

// The data size of an unfinished PCM file: the RIFF size then reads 0xFFFFFFFF.
constexpr uint32_t kLWavePlaceholderDataSize = 0xFFFFFFD9u;
constexpr int64_t kLWaveFirstChunkMaxBytes = 0xFFFFFFD8;
constexpr int64_t kLWaveFurtherChunkMaxBytes = 0xFFFFFFFF;
constexpr int kLWavePCMHeaderSize = 46;
constexpr int kLWaveG711HeaderSize = 58;
constexpr int kLWaveGSMHeaderSize = 48;

// The file offset of data byte i of a PCM file: at a chunk boundary, where the next
// chunk's header goes.
int64_t LWaveDataFileOffset(int64_t dataIndex);

// A format asked of the writers (WAVEFORMATEX without its extra size); they use the tag,
// the low byte of the channel count, the rate and the bits per sample.
struct LWaveFileFormat {
  uint16_t formatTag = 1;
  uint16_t channels = 2;
  uint32_t sampleRate = 44100;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 16;

  // The 48-byte GSM 6.10 header at offset 0; true when it was written whole.
  static bool WriteGSMHeader(LFileRef& file, unsigned char channels, int sampleRate,
                             uint32_t dataBytes);
};

// The PCM (tag 1) or float (tag 3) header with the first chunk's data size.
std::array<uint8_t, kLWavePCMHeaderSize> LWavePCMHeader(uint16_t tag, unsigned char channels,
                                                        int sampleRate, int bytesPerSample,
                                                        uint32_t firstChunkBytes);

// The G.711 header (tag 6 A-law, 7 mu-law) of a sink at offset 0: the frames written when
// final, else 0; returns its size, where the samples begin.
int WriteHeaderWaveG711(LRawFileDataSoundSinkBase& sink, uint16_t tag, bool final);
int WriteHeaderWaveG711ALAW(LRawFileDataSoundSinkBase& sink, bool final);
int WriteHeaderWaveG711MULAW(LRawFileDataSoundSinkBase& sink, bool final);
