/*
 * Allocates one packet at the first copy and reuses it, letting go of its old data before taking
 * the new.
 */
#include "llib/media/transcode_packet.h"

#include "llib/media/ffmpeg_shims.h"

LTranscodePacket::~LTranscodePacket() {
  if (packet_) lff::av_packet_free(&packet_);
}

bool LTranscodePacket::CopyFrom(const AVPacket& source, int32_t framePosition) {
  if (!packet_ && !(packet_ = lff::av_packet_alloc())) return false;
  lff::av_free_packet(packet_);
  position = framePosition;
  return lff::av_copy_packet(packet_, &source) >= 0;
}
