/*
 * Builds the fixed-size WAVE headers and computes where sample data lie once a file has more than
 * one "data" chunk. A small appender lays the fields out in order in an array of the header's
 * size. The PCM header goes back to the caller, while the G.711 and GSM ones are written to the
 * file here. In each header the RIFF size is the data size plus the header's size less 8.
 */
#include "llib/media/wave_headers.h"

#include <algorithm>
#include <cstring>

#include "llib/media/raw_file_sink.h"

namespace {

// Little-endian fields appended in order.
template <size_t N>
class HeaderBytes {
public:
  // Copies four characters without a terminator. Nothing checks at_ against N, so the fields of a
  // chain must not add up to more than N bytes.
  HeaderBytes& Id(const char* id) {
    std::memcpy(bytes_.data() + at_, id, 4);
    at_ += 4;
    return *this;
  }
  HeaderBytes& U16(uint32_t v) { return Put(v, 2); }
  HeaderBytes& U32(uint32_t v) { return Put(v, 4); }
  // Refers into the builder, which is a temporary in the chains here, so the array must be copied
  // within the same statement, as auto and a return by value do.
  const std::array<uint8_t, N>& Done() const { return bytes_; }

private:
  HeaderBytes& Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_[at_++] = uint8_t(v >> (8 * i));
    return *this;
  }
  std::array<uint8_t, N> bytes_{};
  size_t at_ = 0;
};

uint32_t Saturated32(int64_t v) {
  return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 0xFFFFFFFF));
}

}  // namespace

int64_t LWaveDataFileOffset(int64_t dataIndex) {
  if (dataIndex <= kLWaveFirstChunkMaxBytes) return kLWavePCMHeaderSize + dataIndex;
  // Counts the further chunks begun, rounded up, at 8 header bytes each. An index 1 past the first
  // chunk's limit gives 1, and so does one 0xFFFFFFFF past it, because a boundary lies before the
  // next header.
  int64_t further = (dataIndex - kLWaveFirstChunkMaxBytes + kLWaveFurtherChunkMaxBytes - 1) /
                    kLWaveFurtherChunkMaxBytes;
  return kLWavePCMHeaderSize + dataIndex + 8 * further;
}

std::array<uint8_t, kLWavePCMHeaderSize> LWavePCMHeader(uint16_t tag, unsigned char channels,
                                                        int sampleRate, int bytesPerSample,
                                                        uint32_t firstChunkBytes) {
  uint32_t rate = static_cast<uint32_t>(sampleRate);
  return HeaderBytes<kLWavePCMHeaderSize>()
      .Id("RIFF")
      .U32(firstChunkBytes + 38)
      .Id("WAVE")
      .Id("fmt ")
      .U32(18)
      .U16(tag)
      .U16(channels)
      .U32(rate)
      .U32(channels * rate * uint32_t(bytesPerSample * 8) / 8)
      .U16(channels * uint32_t(bytesPerSample))
      .U16(uint32_t(bytesPerSample) * 8)
      .U16(0)
      .Id("data")
      .U32(firstChunkBytes)
      .Done();
}

int WriteHeaderWaveG711(LRawFileDataSoundSinkBase& sink, uint16_t tag, bool final) {
  int64_t frames = final ? sink.GetFramesWritten() : 0;
  uint32_t channels = sink.GetChannels();
  uint32_t rate = static_cast<uint32_t>(sink.GetSampleRate());
  // Sizes beyond 32 bits are held at the largest the fields take.
  uint32_t dataBytes = Saturated32(std::min<int64_t>(frames * channels, 0xFFFFFFFF - 50));
  // The cap on dataBytes keeps the RIFF size from wrapping. The "fact" field counts frames, not
  // bytes: 1000 stereo frames give 2000 data bytes but 1000 there.
  auto header = HeaderBytes<kLWaveG711HeaderSize>()
                    .Id("RIFF")
                    .U32(dataBytes + 50)
                    .Id("WAVE")
                    .Id("fmt ")
                    .U32(18)
                    .U16(tag)
                    .U16(channels)
                    .U32(rate)
                    .U32(rate * channels)
                    .U16(channels)
                    .U16(8)
                    .U16(0)
                    .Id("fact")
                    .U32(4)
                    .U32(Saturated32(frames))
                    .Id("data")
                    .U32(dataBytes)
                    .Done();
  sink.WriteHeaderBytes(header.data(), header.size());
  return kLWaveG711HeaderSize;
}

int WriteHeaderWaveG711ALAW(LRawFileDataSoundSinkBase& sink, bool final) {
  return WriteHeaderWaveG711(sink, 6, final);
}
int WriteHeaderWaveG711MULAW(LRawFileDataSoundSinkBase& sink, bool final) {
  return WriteHeaderWaveG711(sink, 7, final);
}

bool LWaveFileFormat::WriteGSMHeader(LFileRef& file, unsigned char channels, int sampleRate,
                                     uint32_t dataBytes) {
  uint32_t rate = static_cast<uint32_t>(sampleRate);
  // The format chunk takes 20 bytes because 2 extra ones carry the 320 samples of a block. A block
  // is 65 bytes, so a rate of 8000 gives 8000 * 65 / 320 = 1625 bytes per second.
  auto header = HeaderBytes<kLWaveGSMHeaderSize>()
                    .Id("RIFF")
                    .U32(dataBytes + 40)
                    .Id("WAVE")
                    .Id("fmt ")
                    .U32(20)
                    .U16(49)
                    .U16(channels)
                    .U32(rate)
                    .U32(rate * 65 / 320)
                    .U16(65)
                    .U16(0)
                    .U16(2)
                    .U16(320)
                    .Id("data")
                    .U32(dataBytes)
                    .Done();
  return file._WriteAt(0, header.data(), header.size()) == header.size();
}
