// Subtitle files damaged at random: the input is read as SRT and as an SSA or ASS script
// (for a preview of 576 lines and of none), and what was read is written out as both.
// Nothing may crash, hang, overflow or leak; a read that fails leaves the track as it was,
// one that succeeds adds as many subtitles as it counts, none running backwards.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/subtitle_track.h"

namespace {

// Written where a save costs no disk: tmpfs when there is one; gone when the run ends.
// Never destroyed, as the clean-up at exit still needs it.
const std::string& Folder() {
  static const std::string* folder = [] {
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    auto* path = new std::string(base + "/subtitle_read_fuzz." + std::to_string(getpid()));
    mkdir(path->c_str(), 0700);
    std::atexit([] {
      for (const char* name : {"/out.srt", "/out.ssa"}) unlink((Folder() + name).c_str());
      rmdir(Folder().c_str());
    });
    return path;
  }();
  return *folder;
}

void Check(QMSubtitleTrack& track, bool read, int count, size_t before) {
  const size_t after = track.clips.GetCount();
  if (read ? (count <= 0 || after != before + size_t(count)) : (count != 0 || after != before)) std::abort();
  for (const QMSubtitleClip& clip : track.clips) {
    if (clip.GetDuration(false) < 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  QMSubtitleTrack track;
  int count = -1, skipped = -1;
  bool read = track.LoadFromSRTText(text.c_str(), count, &skipped);
  Check(track, read, count, 0);
  for (int frameHeight : {576, 0}) {
    const size_t before = track.clips.GetCount();
    read = track.LoadFromSSAText(text.c_str(), frameHeight, count, &skipped);
    Check(track, read, count, before);
  }
  if (!track.clips.IsEmpty()) {
    track.SaveToSRTFile((Folder() + "/out.srt").c_str());
    track.SaveToSSAFile((Folder() + "/out.ssa").c_str(), 720, 576, "title", "author");
  }
  return 0;
}
