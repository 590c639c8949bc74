// Media files of arbitrary bytes through the decoding manager, as the media file facade
// opens them: the demultiplexer chooses streams and durations, the decoded video and
// sound sources are pulled and sought, and the stream-copy reader hands out raw packets.
// Every read must end, within bounds, whatever the file claims; FFmpeg itself is not
// instrumented, our side of it is.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/ffmpeg_source_manager.h"
#include "llib/media/ffmpeg_stream_copy_header.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr unsigned kReadTimeoutMs = 5000;

void PullSources(const char* path) {
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  if (!manager.Open(path)) return;
  for (int ordinal = -1; ordinal < manager.GetNumberOfSoundStreams(); ++ordinal) {
    manager.GetSoundStreamIndex(ordinal, true);
    manager.GetSoundDuration(ordinal);
  }
  LVideoSource video = manager.GetVideoSource(handle);
  LSoundSource sound = manager.GetSoundSource(handle, -1, false);
  if (!manager.Init()) return;
  LProcessInterfaceVoid process;
  const int channels = sound.Error() ? 0 : sound.GetChannels();
  std::vector<int> samples(size_t(channels > 0 ? channels : 1) * 4096);
  for (int pass = 0; pass < 2; ++pass) {
    LVideoFrame frame;
    for (int frames = 0; frames < 12 && video.ReadFrame(process, frame, kReadTimeoutMs); ++frames) {
      if (!frame.IsValid()) continue;
      // Every row the frame claims to have is there.
      volatile unsigned sum = 0;
      for (int y = 0; y < frame.image.GetHeight(); ++y) sum = sum + frame.image.GetPictureRow(y)[0];
    }
    for (int blocks = 0; channels > 0 && blocks < 8; ++blocks) {
      int64_t ready = sound.GetEndSample() - sound.GetPositionSample();
      if (ready <= 0) break;
      sound.Get()->Read(samples.data(), int(ready < 4096 ? ready : 4096));
    }
    video.Seek(pass == 0 ? 400 : 0);
  }
}

void CopyPackets(const char* path) {
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  if (!manager.Open(path)) return;
  LVideoSource video = manager.GetVideoSource(handle);
  LFFMPEGStreamCopyHeader header;
  if (video.Error() || !manager.InitVideoTranscode(header, nullptr)) return;
  LTranscodePacket packet;
  for (int count = 0; count < 16 && manager.ReadVideoPacket(packet); ++count) {}
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lff::av_log_set_level(AV_LOG_QUIET);
  // One decoding thread: what a run finds does not depend on the scheduler.
  LFFMPEGManager::iThreadsCount = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  int fd = memfd_create("media", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    PullSources(path);
    CopyPackets(path);
  }
  close(fd);
  return 0;
}
