// LSinkManager: the own writer of one output file. It owns one video encoder, one sound
// encoder and one multiplexer, chosen from the output settings: our AVI multiplexer for
// H.264 in AVI, the library's MP4, MOV, FLV and Matroska muxers for other H.264 kinds,
// our program-stream multiplexer for DVD titles and our transport-stream multiplexer
// for M2TS. The file facade asks IsSupported first and uses the library writer where
// the answer is no, or where Init fails.
//
// Order of use: construct, GetVideoSink, GetSoundSink, optionally SetSubtitleContainer,
// Init, then frames and samples in any interleaving through the two sinks, then Finish
// through either sink (or the last release, which finishes as well as it can). A file
// whose finish failed is removed. A DVD title goes whole, every part of it, when its
// finish fails and when it is released without one: it was cancelled or failed on the way.
#pragma once

#include <memory>
#include <string>

#include "llib/gen/counted_ptr.h"
#include "llib/media/multiplexer.h"
#include "llib/media/sound_encoder.h"
#include "llib/media/sound_sink.h"
#include "llib/media/subtitle_container.h"
#include "llib/media/video_encoder.h"
#include "llib/media/video_output_settings.h"
#include "llib/media/video_sink.h"
#include "llib/unix/file_stream.h"

template <class Stream>
class LMultiplexerFFMPEG;
class LMultiplexerMPEG2;

template <class Stream>
class LSinkManager : public LCountable {
public:
  using Handle = LCountedPtr<LSinkManager>;

  enum Kind : int { kKindNone = -1, kKindAVI = 0, kKindLibrary = 1, kKindProgram = 2, kKindTransport = 3 };

  // Opens the file at path for writing and chooses the multiplexer. multiThreaded has
  // no effect.
  LSinkManager(const LVideoOutputSettings& settings, const char* path, bool multiThreaded);
  virtual ~LSinkManager();
  LSinkManager(const LSinkManager&) = delete;
  LSinkManager& operator=(const LSinkManager&) = delete;

  static bool IsSupported(const LVideoOutputSettings& settings);
  static Kind ChooseKind(const LVideoOutputSettings& settings);

  // An error sink without a multiplexer or when the encoder or stream cannot be made.
  LVideoSink GetVideoSink(const Handle& self, const LVideoFormat& format);
  LSoundSink GetSoundSink(const Handle& self, int sampleRate, unsigned char channels);
  void SetSubtitleContainer(LSubtitleContainer* subtitles);
  bool Init();

  // What the sinks call.
  bool WriteFrame(const LVideoFrame& frame);
  bool Write(const int* samples, int frames);
  // Drains the encoders (a DVD title gets its second of black first), completes the
  // container and closes the file: true when all of it and every write before worked.
  // Runs once; later calls give the same answer.
  bool Finish();

  Kind GetKind() const { return kind_; }
  // The H.264 encoder codes video-range 4:2:0 from 32-bit pictures: it takes such
  // pictures of its size as they are.
  bool TakesPlanar420() const { return planar420_; }
  // Why the system refused a write of the file (LVideoWriteErrorCode), 0 when it did not.
  unsigned char WriteErrorCode() const { return LVideoWriteErrorCode(stream_.GetWriteError()); }

private:
  bool WriteVideoPackets();
  bool DrainSound();
  bool AppendBlackTail();
  // Ends an unfinished DVD title without its tail, dropping its files.
  void Abandon();

  LVideoOutputSettings settings_;
  Kind kind_ = kKindNone;
  std::string path_;
  Stream stream_;
  bool opened_ = false;
  std::unique_ptr<LVideoEncoder> videoEncoder_;
  std::unique_ptr<LSoundEncoder> soundEncoder_;
  bool planar420_ = false;
  std::unique_ptr<LMultiplexer<Stream>> multiplexer_;
  LMultiplexerFFMPEG<Stream>* library_ = nullptr;  // the multiplexer, for kind 1
  LMultiplexerMPEG2* program_ = nullptr;           // the multiplexer, for kind 2
  int videoStream_ = -1;
  int soundStream_ = -1;
  // Sound frames left out at the start, where the encoder's decoded sound lags its input.
  int soundLead_ = 0;
  int soundChannels_ = 0;
  bool started_ = false;
  bool failed_ = false;
  int lastPosition_ = 0;
  LVideoFormat programFormat_;
  LMediaPacket packet_;
  bool finished_ = false;
  bool finishResult_ = false;
};

extern template class LSinkManager<LOutputStreamFileNotify>;

class LSinkManagerFile : public LSinkManager<LOutputStreamFileNotify> {
public:
  LSinkManagerFile(const LVideoOutputSettings& settings, const char* path, bool multiThreaded)
      : LSinkManager(settings, path, multiThreaded) {}
};

template <class Stream>
class LSinkManagerVideoBase : public LVideoSinkBase {
public:
  LSinkManagerVideoBase(const typename LSinkManager<Stream>::Handle& manager, const LVideoFormat& format);
  bool WriteFrame(const LVideoFrame& frame) override;
  bool Finish() override;
  bool TakesPlanar420() const override { return manager_ && manager_->TakesPlanar420(); }
  // Failed with the manager's write error code once the system refused it a write.
  bool Error() const override { return LVideoSinkBase::Error() || WriteErrorCode() != 0; }
  unsigned char GetErrorCode() const override {
    const unsigned char code = WriteErrorCode();
    return code != 0 ? code : LVideoSinkBase::GetErrorCode();
  }

private:
  unsigned char WriteErrorCode() const { return manager_ ? manager_->WriteErrorCode() : 0; }

  typename LSinkManager<Stream>::Handle manager_;
};

template <class Stream>
class LSinkManagerSoundBase : public LSoundSinkBase {
public:
  LSinkManagerSoundBase(const typename LSinkManager<Stream>::Handle& manager, int sampleRate,
                        unsigned char channels);
  // A write the manager refuses fails the sink.
  void Write(const int* samples, int frames) override;
  bool Finish() override;

private:
  typename LSinkManager<Stream>::Handle manager_;
};
