// The video sink and the sound sink of the library writer (ffmpeg_sink_manager.h): each
// holds the writer, hands it what the conversion loop writes and finishes it; the last
// of them to go finishes the file if nobody did.
#pragma once

#include "llib/media/ffmpeg_sink_manager.h"

class LFFMPEGVideoSinkBase : public LVideoSinkBase {
public:
  LFFMPEGVideoSinkBase(const LVideoFormat& accepted, const LFFMPEGSinkManager::Handle& manager);

  // The writer's WriteFrame at the frame's position; after it the subtitles due then.
  bool WriteFrame(const LVideoFrame& frame) override;
  bool Finish() override;
  // The writer's subtitles when disc authoring gave it some, else the sink's own.
  LSubtitleContainer& GetSubtitles() override;
  // Failed with the writer's write error code once the system refused it a write, with
  // kLVideoErrorFormatLimit once its container refused a packet as too large.
  bool Error() const override { return LVideoSinkBase::Error() || WriteErrorCode() != 0 || IsBeyondFormat(); }
  unsigned char GetErrorCode() const override {
    if (const unsigned char code = WriteErrorCode(); code != 0) return code;
    return IsBeyondFormat() ? kLVideoErrorFormatLimit : LVideoSinkBase::GetErrorCode();
  }

private:
  unsigned char WriteErrorCode() const { return manager_ ? manager_->WriteErrorCode() : 0; }
  bool IsBeyondFormat() const { return manager_ && manager_->IsBeyondFormat(); }

  LFFMPEGSinkManager::Handle manager_;
};

class LFFMPEGSoundSinkBase : public LSoundSinkBase {
public:
  LFFMPEGSoundSinkBase(int sampleRate, unsigned char channels,
                       const LFFMPEGSinkManager::Handle& manager);

  // Fails the sink once the writer has failed.
  void Write(const int* samples, int frames) override;
  bool Finish() override;

private:
  LFFMPEGSinkManager::Handle manager_;
};
