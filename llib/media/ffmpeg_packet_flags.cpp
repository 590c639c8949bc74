/*
 * Derives a video packet's flags from its key flag and the encoder's picture type. Without at
 * least 5 bytes of statistics, a key packet counts as intra and others get no type.
 */
#include "llib/media/ffmpeg_packet_flags.h"

#include "llib/media/ffmpeg_shims.h"
#include "llib/media/media_packet.h"

int32_t LFFMPEGGetVideoPacketFlags(const AVPacket* packet) {
  const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
  size_t size = 0;
  const uint8_t* stats = lff::av_packet_get_side_data(packet, AV_PKT_DATA_QUALITY_STATS, &size);
  // Quality (4 bytes), then the picture type.
  int type =
      stats && size >= 5 ? int(stats[4]) : int(key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE);
  // Key and type are independent bits: an intra picture need not be key.
  int32_t flags = key ? kLMediaPacketKeyFrame : 0;
  if (type == AV_PICTURE_TYPE_I) flags |= kLMediaPacketIntra;
  if (type == AV_PICTURE_TYPE_P) flags |= kLMediaPacketPredicted;
  if (type == AV_PICTURE_TYPE_B) flags |= kLMediaPacketBidirectional;
  return flags;
}
