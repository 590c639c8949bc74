// LVideoIndexSource: a video file read through its video file index, so that a seek
// lands on the exact frame: from the key frame at or before it (one further back when
// that key frame shows later than the target, as in open GOPs), decoding forward; and
// without a library seek when no key frame lies between the frame decoded last and the
// one wanted. One reader thread at a time.
#pragma once

#include <cstdint>

#include "engine/video_file_index.h"
#include "llib/media/ffmpeg_source_manager_video_base.h"
#include "llib/media/video_source.h"

class LVideoIndexSourceBase : public LFFMPEGSourceManagerVideoBase {
public:
  LVideoIndexSourceBase();
  ~LVideoIndexSourceBase() override;

  bool ReadFrame(LProcessInterface& process, const LFFMPEGManagerHandle& self, LVideoFrame& frame,
                 unsigned timeout) override;
  bool Seek(int milliseconds) override;
  bool PrepareFrame(unsigned timeout, bool keyFramesOnly, LTranscodePacket* packet) override;

  bool Open(const char* path, const LVideoFileIndex& index);
  // Video packets handed to the decoder since opening.
  int GetDecodedPacketCount() const { return decodedPackets_; }
  bool Init();

  // Mode 0: the last entry whose time stamp is not above t; 1: the key frame at or
  // before it; 2: the next key frame after it. Always a valid entry (0 without any).
  int GetPacketIndex(int64_t t, int mode) const;

private:
  // The next picture of the video stream; false at the end. Pictures that show before
  // skipBefore (index time) and that no other picture needs are not decoded.
  bool DecodeNextFrame(int64_t skipBefore = AV_NOPTS_VALUE);
  bool SeekToEntry(int entry, bool readPast = true);
  int64_t EntryMs(int entry) const;
  // The decode time of a packet in the index's time stamps.
  int64_t IndexTime(int64_t dts) const;

  int indexDuration_ = 0;
  LVideoFileIndex entries_;
  bool frameDecoded_ = false;
  int64_t lastTimeStamp_ = AV_NOPTS_VALUE;
  // The decode time (index time) of the key frame a library seek was asked for, until its
  // packet is read.
  int64_t readPast_ = AV_NOPTS_VALUE;
  int readPastEntry_ = 0;
  int packetsReadPast_ = 0;
  int decodedPackets_ = 0;
  int32_t wantedTime_ = -1;
  AVPacket* packet_ = nullptr;
  // The last picture before the target on the final attempt, taken when it overshoots.
  AVFrame* savedPicture_ = nullptr;
  int32_t savedTime_ = 0;
  bool hasSaved_ = false;
  bool firstPacketRead_ = false;
};

class LVideoIndexSource {
public:
  // Upright (turned by the file's rotation); an error source when the file cannot be
  // opened or decoded.
  static LVideoSource OpenSource(const char* path, const LVideoFileIndex& index);
};
