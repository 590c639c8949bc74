// The AIFF, AU and headerless sound readers and the MIDI tempo map on arbitrary files, given
// through memory files: headers, chunk sizes and rates must give an error source or a
// reader, never a read out of bounds, a division by zero or a hang. Headerless files are
// read under every codec, mono and stereo. The MIDI map's length and seeks stay finite.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/read_sound_around.h"
#include "llib/media/aif_file.h"
#include "llib/media/au_file.h"
#include "llib/media/midi_tempo_map.h"
#include "llib/media/raw_file.h"

namespace {

constexpr int kMostFrames = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("sound", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    ReadSoundAround(LAifFile::OpenSource(path), kMostFrames);
    ReadSoundAround(LAuFile::OpenSource(path), kMostFrames);
    // Headerless: a few codecs each run, chosen by the first byte so that all are reached.
    const int first = size > 0 ? data[0] : 0;
    for (int codec : {first % 9, (first / 9) % 9}) {
      LRawSettings settings;
      settings.codec = codec;
      settings.channels = static_cast<unsigned char>(1 + (first & 1));
      settings.sampleRate = 8000;
      ReadSoundAround(LRawFile::OpenSource(path, settings), kMostFrames);
    }
    LMIDITempoMap map;
    if (map.Read(path)) {
      const double beats = map.GetLengthInBeats();
      const double seconds = map.GetSecondsForBeats(beats);
      if (!(beats >= 0) || std::isnan(seconds)) abort();
      for (double at : {0.0, seconds / 2, seconds}) map.GetTickForSeconds(at);
    }
  }
  close(fd);
  return 0;
}
