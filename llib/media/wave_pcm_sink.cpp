/*
 * Writes PCM or float samples to a growing WAVE file and can resume or cut back one that exists.
 * The constructor writes the placeholder header and cuts the file at the start frame, WriteData
 * appends and begins a further chunk when one is full, and the destructor puts in the true sizes.
 * All of them derive their file positions from the count of frames written.
 */
#include "llib/media/wave_pcm_sink.h"

#include <algorithm>

#include "llib/media/wave_headers.h"

namespace {

// The data bytes a file of our layout holds: its size less the header and the headers of
// its further chunks.
int64_t DataBytesInFile(int64_t fileSize) {
  int64_t bytes = fileSize - kLWavePCMHeaderSize;
  if (bytes <= kLWaveFirstChunkMaxBytes) return std::max<int64_t>(bytes, 0);
  // Undoes the mapping of LWaveDataFileOffset. A chunk header without data counts as none: 108
  // bytes after the first chunk hold 100 data bytes, 5 bytes hold 0.
  int64_t rest = bytes - kLWaveFirstChunkMaxBytes;
  int64_t chunk = 8 + kLWaveFurtherChunkMaxBytes;
  return kLWaveFirstChunkMaxBytes + rest / chunk * kLWaveFurtherChunkMaxBytes +
         std::max<int64_t>(rest % chunk - 8, 0);
}

}  // namespace

LSNKPCMFileBase::LSNKPCMFileBase(const char* path, int sampleRate, unsigned char channels,
                                 int bytesPerSample, uint16_t formatTag, int64_t startFrame)
    : LSampleFileSinkBase(sampleRate, channels, bytesPerSample),
      formatTag_(formatTag),
      bytesPerSample_(bytesPerSample) {
  AdoptFile(LSharedReadWriteFile(path));
  if (IsFailed()) return;
  // Frames the file does not hold cannot be continued from.
  int64_t held =
      DataBytesInFile(static_cast<int64_t>(File().GetFileSizeBytes64())) / GetBytesPerFrame();
  // The division above drops a partial last frame: 1002 data bytes at 4 per frame hold 250 frames,
  // so a start of 300 becomes 250.
  int64_t start = std::clamp<int64_t>(startFrame, 0, held);
  WriteHeader(kLWavePlaceholderDataSize);
  SetFramesWritten(start);
  CutAt(LWaveDataFileOffset(start * GetBytesPerFrame()));
}

void LSNKPCMFileBase::WriteHeader(uint32_t firstChunkBytes) {
  auto header =
      LWavePCMHeader(formatTag_, GetChannels(), GetSampleRate(), bytesPerSample_, firstChunkBytes);
  WriteAt(0, header.data(), header.size());
}

bool LSNKPCMFileBase::WriteData(const uint8_t* bytes, size_t n) {
  int64_t written = GetFramesWritten() * GetBytesPerFrame();
  int64_t room;
  if (written <= kLWaveFirstChunkMaxBytes) {
    room = kLWaveFirstChunkMaxBytes - written;
  } else {
    int64_t used = (written - kLWaveFirstChunkMaxBytes) % kLWaveFurtherChunkMaxBytes;
    // A further chunk filled exactly leaves no room, so the new data begin with another chunk
    // header.
    room = used == 0 ? 0 : kLWaveFurtherChunkMaxBytes - used;
  }
  int64_t at = LWaveDataFileOffset(written);
  if (int64_t(n) <= room) return WriteAt(at, bytes, n);
  // The next chunk's size reads 0 until the file is closed, which readers take as growing.
  static const uint8_t kNextChunk[8] = {'d', 'a', 't', 'a', 0, 0, 0, 0};
  // With 4 bytes of room and 12 to write, 4 go to at, the header to at + 4 and the other 8 to at +
  // 12. The split is by bytes, not frames: 0xFFFFFFFF is odd, so a 16-bit sample may straddle two
  // chunks.
  size_t first = static_cast<size_t>(room);
  return WriteAt(at, bytes, first) && WriteAt(at + room, kNextChunk, sizeof kNextChunk) &&
         WriteAt(at + room + 8, bytes + first, n - first);
}

void LSNKPCMFileBase::Seek(int64_t frame) {
  if (IsFailed() || frame > GetFramesWritten()) return;
  frame = std::max<int64_t>(frame, 0);
  SetFramesWritten(frame);
  // On a chunk boundary this cuts off the next chunk's header as well, and WriteData then writes
  // it again.
  CutAt(LWaveDataFileOffset(frame * GetBytesPerFrame()));
}

LSNKPCMFileBase::~LSNKPCMFileBase() {
  if (!File().IsOpen()) return;
  int64_t total = GetFramesWritten() * GetBytesPerFrame();
  int64_t first = std::min(total, kLWaveFirstChunkMaxBytes);
  auto header =
      LWavePCMHeader(formatTag_, GetChannels(), GetSampleRate(), bytesPerSample_, uint32_t(first));
  // Written even after a failed write, as far as the file takes it.
  File()._WriteAt(0, header.data(), header.size());
  int64_t at = kLWavePCMHeaderSize + first;
  // Going front to back, the last chunk gets its size last, so a reader that comes in between
  // still finds a 0 there and takes the file as growing.
  for (int64_t rest = total - first; rest > 0;) {
    int64_t size = std::min(rest, kLWaveFurtherChunkMaxBytes);
    uint8_t chunk[8] = {'d',
                        'a',
                        't',
                        'a',
                        uint8_t(size),
                        uint8_t(size >> 8),
                        uint8_t(size >> 16),
                        uint8_t(size >> 24)};
    File()._WriteAt(at, chunk, sizeof chunk);
    at += 8 + size;
    rest -= size;
  }
}
