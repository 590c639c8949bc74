// Clip records as project files hold them, damaged at random: each clip kind reads the
// line, writes its record and reads that again. Nothing may crash, hang or leak, and every
// record written is one line.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"

namespace {

template <class Kind>
void RoundTrip(const char* line) {
  Kind clip;
  clip.Unmarshal(line);
  LStringLongTemplate<char> record;
  clip.Marshal(record);
  const char* text = record.GetString();
  const char* end = std::strchr(text, '\n');
  if (!end || end[1] != 0) std::abort();
  Kind again;
  again.Unmarshal(text);
  (void)again.GetThumbPosition();
  (void)again.GetDuration(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  RoundTrip<QMClipBlank>(line.c_str());
  RoundTrip<QMClipText>(line.c_str());
  RoundTrip<QMClipImage>(line.c_str());
  RoundTrip<QMClipVideo>(line.c_str());
  RoundTrip<QMClipSound>(line.c_str());
  return 0;
}
