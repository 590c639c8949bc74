// One MPEG audio Layer III frame header (MPEG-1, MPEG-2 and MPEG-2.5) and the search for
// the next one in a stream. Layer I and II, free-format frames and reserved fields are
// no headers here. CRCs are read over and never checked.
#pragma once

#include <cstdint>

class LMP3ReadFile;

struct LMP3Header {
  int32_t version = 0;         // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
  int32_t protection = 1;      // as stored: 1 = no CRC follows the header
  int32_t bitRate = 0;         // bit/s
  int32_t sampleRateIndex = 0; // 0..2
  int32_t padding = 0;
  int32_t mode = 0;            // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
  int32_t modeExtension = 0;
  int32_t skipped = 0;         // bytes passed over before this header (junk, ID3v2 tags)

  // MPEG-1 rates; MPEG-2 and 2.5 shift them right by the version index.
  static const int SampleRateTable[3];
  // kbit/s by [version != MPEG-1][index]; indices 0 (free format) and 15 hold 0.
  static const int BitRateTable[2][16];
  // The header's two version bits 00, 01, 10, 11 to the version index (3: reserved).
  static const int VersionTable[4];

  // Finds and parses the next header from the file's position, skipping ID3v2 tags, and
  // leaves the file after it (and after its CRC). False at the end of the data or after
  // 65,535 bytes without a header. With refuseOtherLayers, also false on meeting a
  // Layer I or II frame followed by another: a stream of those holds no Layer III frames,
  // whatever its bytes look like further on.
  bool ReadHeader(LMP3ReadFile& file, bool refuseOtherLayers = false);
  // Parses four header bytes; false when they are not a header this decoder accepts.
  bool Parse(const unsigned char* bytes);
  // The length of the Layer I or II frame these four bytes begin; 0 when they begin none.
  static int OtherLayerFrameLength(const unsigned char* bytes);

  int GetSampleRate() const { return SampleRateTable[sampleRateIndex] >> version; }
  int GetSamplesPerFrame() const { return version == 0 ? 1152 : 576; }
  bool IsSingleChannel() const { return mode == 3; }
  bool HasCRC() const { return protection == 0; }
  // 17 or 32 (MPEG-1 single channel or not), 9 or 17 (MPEG-2 and 2.5).
  int GetSideInfoLength() const;
  // The whole frame in bytes, header included.
  uint16_t GetFrameLength() const;
  // The frame after its header, CRC and side information.
  int GetMainDataLength() const;
  // Same version, sample-rate index and single channel or not: a frame of that stream.
  bool Matches(const LMP3Header& first) const {
    return version == first.version && sampleRateIndex == first.sampleRateIndex &&
           IsSingleChannel() == first.IsSingleChannel();
  }
};
