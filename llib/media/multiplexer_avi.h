// LMultiplexerAVI: AVI files of one H.264 video stream and an optional MP3 sound stream.
// Up to about 1 GB the file is AVI 1.0 with its legacy index (idx1); beyond that it turns
// OpenDML: the first RIFF "AVI " is closed with its idx1, the rest goes into RIFF "AVIX"
// parts of up to about 2 GB, and the streams are indexed by standard indexes (ix00,
// ix01) among the movie data and super indexes (indx) in the header. The header's space
// is reserved at the start and filled in by Finish. Video and sound packets may come
// from two threads.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/rational.h"
#include "llib/media/multiplexer.h"
#include "llib/media/multiplexer_output.h"
#include "llib/unix/file_stream.h"
#include "llib/unix/lock_object.h"

class LMultiplexerAVI : public LMultiplexer<LOutputStreamFileNotify> {
public:
  // The stream numbers AddVideoStream and AddSoundStream hand out.
  enum : int { kStreamVideo = 0, kStreamSound = 1 };

  // Where the file changes form; tests make small files cross them.
  struct Limits {
    // The first RIFF with its idx1 stays within this many bytes.
    int64_t legacyIndexBytes = 1000000000;
    // An AVIX part is closed once it has grown beyond this.
    int64_t riffBytes = 2000000000;
    int standardIndexEntries = 15000;
  };

  // The 40 bytes of a BITMAPINFOHEADER that the file carries.
  struct BitmapInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0;  // the four characters in file order
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
  };

  explicit LMultiplexerAVI(LOutputStreamFileNotify& stream) : LMultiplexerAVI(stream, Limits()) {}
  LMultiplexerAVI(LOutputStreamFileNotify& stream, const Limits& limits);
  ~LMultiplexerAVI() override;

  // kStreamVideo, or -1 with a video stream already there, a rate below 0.01 or after Init.
  int AddVideoStream(const BitmapInfoHeader& header, double frameRate);
  // A WAVEFORMATEX with its cbSize extra bytes, little-endian as in the file: kStreamSound,
  // or -1 with a sound stream already there, a cut-short format or after Init. MPEG layer
  // 3 (tag 0x0055) is re-cut into chunks of its nBlockSize.
  int AddSoundStream(const uint8_t* waveFormat, size_t size);
  // The MPEG layer-3 format of a constant bit rate (kbit/s): 30 bytes, nBlockSize the
  // whole bytes of one frame.
  static std::vector<uint8_t> MakeMP3WaveFormat(int channels, int sampleRate, int bitrate);

  // Reserves the header; false without a video stream, when done already or when the
  // output has failed.
  bool Init() override;
  // A packet without payload is accepted and not written.
  bool WritePacket(const LMediaPacket& packet, int stream) override;
  bool Finish() override;

private:
  struct StandardIndexEntry {
    uint32_t offset;
    uint32_t size;  // bit 31: not a key frame
  };
  struct SuperIndexEntry {
    uint64_t offset;
    uint32_t size;
    uint32_t duration;
  };
  struct StreamIndex {
    std::vector<SuperIndexEntry> super;
    std::vector<StandardIndexEntry> entries;
    int64_t baseOffset = 0;
    int64_t bytes = 0;  // sound bytes the current standard index holds
  };
  struct LegacyIndexEntry {
    uint32_t id, flags, offset, size;
  };
  struct SizePatch {
    int64_t position;
    uint32_t size;
  };

  int64_t HeaderSize() const;
  uint16_t SoundField16(size_t at) const;
  uint32_t SoundField32(size_t at) const;

  bool WriteVideo(const LMediaPacket& packet);
  bool WriteSound(const LMediaPacket& packet);
  bool WriteChunk(int stream, const uint8_t* data, uint32_t size, bool key);
  bool AddIndexEntry(int stream, uint32_t size, bool key);
  bool CompleteCurrentIndices();
  bool WriteLegacyIndex();
  bool BeginAVIX();
  bool WriteHeader(bool singleRiff);

  LMultiplexerOutput out_;
  Limits limits_;
  LLockObject lock_;

  BitmapInfoHeader video_;
  std::vector<uint8_t> soundFormat_;
  bool initialised_ = false;
  bool hasVideo_ = false;
  bool hasSound_ = false;
  bool stopped_ = false;
  bool finished_ = false;
  bool finishResult_ = true;

  LRational videoTimeBase_ = {1, 30};  // dwScale / dwRate
  int64_t frameDuration100ns_ = 333333;
  // Pictures are written in decoding order: with reordering, a picture's slot is its
  // decoding time moved by the first picture's reorder delay.
  bool delayKnown_ = false;
  int64_t reorderDelay_ = 0;

  int64_t fileStart_ = 0;
  int64_t riffStart_ = 0;
  std::vector<SizePatch> riffSizes_;
  StreamIndex indexes_[2];
  std::vector<LegacyIndexEntry> legacy_;
  bool legacyActive_ = true;
  uint32_t legacyChunkSize_ = 0;
  std::vector<int64_t> standardIndexPositions_;

  int64_t videoChunks_ = 0;
  uint32_t videoBufferSize_ = 0;
  uint32_t soundBufferSize_ = 0;
  int64_t soundBytes_ = 0;
  uint32_t soundRate_ = 48000;
  uint32_t mp3BlockSize_ = 0;
  std::vector<uint8_t> mp3Block_;
  size_t mp3Fill_ = 0;
  int64_t soundPosition_ = 0;  // samples, of the last sound packet
  bool soundSinceIndex_ = false;
};
