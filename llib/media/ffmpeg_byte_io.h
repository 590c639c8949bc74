// A library byte context over callbacks of ours (a file the library writes or reads back
// through us), its buffer from the library's allocator; and its release, buffer included.
#pragma once

#include <cstdint>

#include "llib/media/ffmpeg_types.h"

// Null when the buffer or the context cannot be had.
AVIOContext* LFFMPEGMakeByteIO(void* opaque, int bufferSize, bool write, int (*read)(void*, uint8_t*, int),
                               int (*writer)(void*, uint8_t*, int), int64_t (*seek)(void*, int64_t, int));
// Sets io to null; nothing for a null one.
void LFFMPEGFreeByteIO(AVIOContext*& io);
