// LVideoEncoder: what the own writers feed frames into and take encoded packets from.
// For each frame: Encode, then GetNextPacket until it is false; at the end Flush, then
// GetNextPacket until it is false. Encoders that write DVD subpictures as well are
// given the sink's subtitle container (not owned) before InitSubtitles.
#pragma once

#include "llib/media/media_packet.h"
#include "llib/media/subtitle_container.h"
#include "llib/media/video_frame.h"

class LVideoEncoder {
public:
  LVideoEncoder() = default;
  LVideoEncoder(const LVideoEncoder&) = delete;
  LVideoEncoder& operator=(const LVideoEncoder&) = delete;
  virtual ~LVideoEncoder() = default;

  // A frame whose time is not after the last one encoded is skipped (true).
  virtual bool Encode(const LVideoFrame& frame) = 0;
  virtual bool Flush() = 0;
  virtual bool GetNextPacket(LMediaPacket& packet) = 0;
  // At most one subpicture of stream index whose time has come at position (ms).
  virtual bool EncodeSubtitle(int index, int position, LMediaPacket& packet) {
    (void)index;
    (void)position;
    (void)packet;
    return false;
  }
  virtual bool InitSubtitles() { return false; }

  LSubtitleContainer* subtitles = nullptr;
};
