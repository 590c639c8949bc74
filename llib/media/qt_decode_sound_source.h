// Sound files that no reader of ours understands, decoded by the media libraries: the
// first sound stream of the file, as 16-bit interleaved samples delivered at the engine's
// 20-bit scale, its length the stream's duration in frames. The rate and channel count
// are those the file opened with: later blocks in another layout or rate are converted
// to them. A seek restarts the decoder a
// few packets before the target and throws away what lies before it. The opener of
// sound files opens such a source on a thread of its own, which it can cancel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/media/ffmpeg_types.h"
#include "llib/media/sound_frame_converter.h"
#include "llib/media/sound_source.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"

class LQTDecodeSoundSourceBase : public LSoundSourceBase {
public:
  // 44100 Hz mono until opened; error 2 when the file has no decodable sound, 3 without
  // a rate or channel count. stop, while opening, can end a slow probe.
  explicit LQTDecodeSoundSourceBase(const char* path, LProcessInterface* stop = nullptr);
  ~LQTDecodeSoundSourceBase() override;

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return end_; }
  void Seek(int64_t frame) override;

private:
  bool OpenSource(LProcessInterface* stop);
  void CloseSource();
  // Refills the decoded buffer; false at the end of the stream.
  bool ReadFrame();
  // The first frame of the block just decoded; -1 when it has no time.
  int64_t FrameOfDecoded(const AVFrame& frame) const;

  std::string path_;
  AVFormatContext* format_ = nullptr;
  // The opener's stop, asked only while the file opens: the libraries keep the interrupt
  // callback they were given for the whole reading, so it points here, never at the opener.
  LProcessInterface* openStop_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  std::unique_ptr<LSoundFrameConverter> converter_;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_ = -1;
  std::vector<uint8_t> decoded_;  // 16-bit values
  size_t fill_ = 0;   // values
  size_t index_ = 0;  // values
  int64_t decodedFrame_ = -1;  // first frame of the decoded block, -1 unknown
  bool endOfStream_ = false;
  bool draining_ = false;
  int64_t position_ = 0;
  int64_t end_ = 0;
};

class LQTDecode {
public:
  LQTDecode() = delete;

  static LSoundSource OpenSource(const char* path);

  // Opens the source on its own thread and then sets openedEvent; source is written before.
  class OpenSourceThread : public LThread {
  public:
    explicit OpenSourceThread(const char* path) : path(path ? path : "") {}
    ~OpenSourceThread() override;

    LSoundSource source;  // an error source of code 1 until opened
    std::string path;
    LSignalObject openedEvent;

  private:
    void ThreadFunction() override;
  };
};
