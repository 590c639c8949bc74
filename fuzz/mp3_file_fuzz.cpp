// The MP3 stream reader on arbitrary files, given through memory files: damaged headers,
// ID3 sizes, Xing, Info, VBRI and LAME tags and side information must give an error or
// a stream, never a read out of bounds, a hang or a table sized by a tag's claim. What
// opens is repositioned around its start and end and walked frame by frame with every
// frame's side information, reservoir and scalefactors loaded.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "llib/media/mp3_shared_data.h"
#include "llib/media/mp3_stream.h"

namespace {

constexpr int kMostFrames = 3000;

void Walk(LMP3Stream& stream, int64_t first) {
  LMP3SharedData data;
  if (!stream.MoveToFrame(first)) return;
  for (int i = 0; i < kMostFrames && stream.DecodeHeader(); ++i) {
    data.header = stream.GetCurrentHeader();
    if (LMP3DecodeSideInformation(data, stream.GetFile())) LMP3DecodeFrameScaleFactors(data);
    stream.GetFile().SetPosition(stream.GetNextFrameOffset());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("mp3", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    for (bool scan : {false, true}) {
      LMP3Stream stream;
      if (stream.Open(path, scan, true) != 0) continue;
      int64_t count = stream.GetFrameCount();
      for (int64_t at : {int64_t(0), count / 2, count - 1, count + 3}) Walk(stream, at);
      stream.GetEndSample();
    }
  }
  close(fd);
  return 0;
}
