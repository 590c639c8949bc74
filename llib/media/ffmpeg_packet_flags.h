// The flags of an encoded video packet as the writers read them (key, and the picture
// type intra, predicted or bidirectional) from a packet of the library's encoders,
// whose statistics side data carries the picture type.
#pragma once

#include <cstdint>

#include "llib/media/ffmpeg_types.h"

int32_t LFFMPEGGetVideoPacketFlags(const AVPacket* packet);
