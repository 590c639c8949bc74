/*
 * Creates and releases an AVIOContext together with its buffer, which the library does not free
 * along with the context.
 */
#include "llib/media/ffmpeg_byte_io.h"

#include "llib/media/ffmpeg_shims.h"

AVIOContext* LFFMPEGMakeByteIO(void* opaque, int bufferSize, bool write, int (*read)(void*, uint8_t*, int),
                               int (*writer)(void*, uint8_t*, int), int64_t (*seek)(void*, int64_t, int)) {
  auto* buffer = static_cast<unsigned char*>(lff::av_malloc(size_t(bufferSize)));
  if (!buffer) return nullptr;
  AVIOContext* io = lff::avio_alloc_context(buffer, bufferSize, write ? 1 : 0, opaque, read, writer, seek);
  if (!io) lff::av_free(buffer);
  return io;
}

void LFFMPEGFreeByteIO(AVIOContext*& io) {
  if (!io) return;
  // Taken from the context because the library may have replaced the buffer allocated at creation.
  lff::av_freep(&io->buffer);
  lff::avio_context_free(&io);
  io = nullptr;
}
