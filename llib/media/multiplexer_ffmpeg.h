// LMultiplexerFFMPEG: the library's MP4 (also the PSP and iPod forms), MOV, FLV and
// Matroska muxers used as plain multiplexers for the own sink manager: our encoders'
// H.264 and AAC packets go in unchanged, and the library's bytes go through our
// callbacks into the manager's output stream. The container's header waits for the
// first packet, so that the H.264 decoder configuration, known only once a picture has
// been encoded, is in the header of the formats that write it there.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "llib/media/ffmpeg_types.h"
#include "llib/media/multiplexer.h"
#include "llib/media/video_format.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/file_stream.h"

template <class Stream>
class LMultiplexerFFMPEG : public LMultiplexer<Stream> {
public:
  static constexpr int kIOBufferSize = 32768;

  // Settings and stream are not owned. Without an output format for the settings every
  // later call fails.
  LMultiplexerFFMPEG(const LVideoOutputSettings& settings, Stream& stream, const char* path);
  ~LMultiplexerFFMPEG() override;

  // The library's format name for the settings, null when it has none.
  static const char* FormatName(const LVideoOutputSettings& settings);

  // Stream numbers: 0 for the first stream added, 1 for the second; -1 on failure.
  int AddVideoStream(const LVideoFormat& format);
  int AddSoundStream(int sampleRate, int channels);
  void SetExtraDataVideo(const uint8_t* bytes, int size);
  void SetExtraDataSound(const uint8_t* bytes, int size);
  bool HasExtraDataVideo() const;

  bool Init() override;
  // Packets in their own time base; an empty one is accepted and not written. False on
  // any failure of the library or the file, after which everything is refused.
  bool WritePacket(const LMediaPacket& packet, int stream) override;
  bool Finish() override;

  // The I/O callbacks, over the output stream.
  static int write_packet(void* opaque, uint8_t* bytes, int size);
  static int64_t seek(void* opaque, int64_t offset, int whence);

private:
  bool WriteHeader();
  bool WriteOne(const LMediaPacket& packet, AVStream* target);
  static int read_packet(void* opaque, uint8_t* bytes, int size);
  static int64_t seek_read(void* opaque, int64_t offset, int whence);
  static int OpenFromMuxer(AVFormatContext* context, AVIOContext** pb, const char* url, int flags,
                           AVDictionary** options);
  static int CloseFromMuxer(AVFormatContext* context, AVIOContext* pb);
  void SetExtraData(AVStream* stream, const uint8_t* bytes, int size);

  const LVideoOutputSettings& settings_;
  LVideoOutputSettings::tagCodecData codecData_{};
  const AVOutputFormat* format_ = nullptr;
  AVFormatContext* context_ = nullptr;
  AVIOContext* io_ = nullptr;
  AVIOContext* readBack_ = nullptr;
  int64_t readPosition_ = 0;
  int64_t size_ = 0;
  int64_t position_ = 0;
  AVStream* video_ = nullptr;
  AVStream* sound_ = nullptr;
  int videoStream_ = -1;
  int soundStream_ = -1;
  int soundFrameSize_ = 0;
  int64_t soundPackets_ = 0;
  int64_t lastSoundTime_ = INT64_MIN;
  bool initialised_ = false;
  bool headerWritten_ = false;
  bool failed_ = false;
  bool finished_ = false;
  bool finishResult_ = false;
  AVPacket* packet_ = nullptr;
  std::deque<LMediaPacket> held_;
  std::vector<uint8_t> padded_;  // one payload with the library's zero padding
};

extern template class LMultiplexerFFMPEG<LOutputStreamFileNotify>;
