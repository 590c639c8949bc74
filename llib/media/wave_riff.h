// Walking the chunks of a RIFF WAVE file as its readers do: the "RIFF" ... "WAVE" header
// (after any leading block of another id), the "fmt " chunk and the "data" chunk after it.
// Every other chunk is passed over with its pad byte. Sizes come from the file and are
// only ever used to move on, so a damaged file ends the walk, never a read out of bounds.
#pragma once

#include <array>
#include <cstdint>

#include "llib/media/wave_headers.h"
#include "llib/unix/file_ref.h"

constexpr uint16_t kLWaveTagPCM = 0x0001;
constexpr uint16_t kLWaveTagADPCM = 0x0002;
constexpr uint16_t kLWaveTagFloat = 0x0003;
constexpr uint16_t kLWaveTagALaw = 0x0006;
constexpr uint16_t kLWaveTagMuLaw = 0x0007;
constexpr uint16_t kLWaveTagIMA = 0x0011;
constexpr uint16_t kLWaveTagTrueSpeech = 0x0022;
constexpr uint16_t kLWaveTagGSM = 0x0031;
constexpr uint16_t kLWaveTagG726 = 0x0045;
constexpr uint16_t kLWaveTagMP3 = 0x0055;
constexpr uint16_t kLWaveTagExtensible = 0xFFFE;

// The WAVEFORMATEX fields of a "fmt " chunk.
struct LWaveFormatBlock : LWaveFileFormat {
  uint16_t extraSize = 0;  // 0 when the chunk is 16 or 17 bytes long
  // The sub-format GUID of an extensible block whose chunk holds one.
  bool hasSubFormat = false;
  std::array<uint8_t, 16> subFormat{};
};

class LWaveChunkReader {
public:
  explicit LWaveChunkReader(const LFileRef& file) : file_(file) {}

  // The header and the "fmt " chunk, whose body must be 16 to 8192 bytes long and present
  // whole; false when the file has none of them.
  bool ReadFormat(LWaveFormatBlock& format);
  // After ReadFormat: the next "data" chunk's size field and the offset of its first byte.
  bool FindData(uint32_t& size, int64_t& offset);

private:
  // The header at the current offset, which moves past it; false when cut short.
  bool ReadChunkHeader(char (&id)[4], uint32_t& size);

  LFileRef file_;
  int64_t offset_ = 0;
};

// The tag that decides the reader: an extensible block with a known sub-format stands for
// that format (PCM, float, A-law, mu-law, ADPCM); any other block keeps its own tag.
uint16_t LWaveResolveFormatTag(const LWaveFormatBlock& format);
