/*
 * Describes a video format as one line of text, with the ratio in brackets only when both its
 * terms are set.
 */
#include "llib/media/video_format.h"

#include "llib/gen/formatter.h"
#include "llib/graphics/pixel_format.h"

namespace {

const char* PixelFamily(int32_t pf) {
  // The range test relies on the packed RGB constants being consecutive; the -1 of an invalid
  // format falls below it and ends as "Unsupported".
  if (pf >= LPF_B8G8R8A8 && pf <= LPF_R8G8B8A8) return "RGB";
  if (pf == LPF_YUYV422) return "YUV";
  if (pf == LPF_YUV420P) return "IYUV";
  return "Unsupported";
}

}  // namespace

char* LVideoFormat::GetAsString(char* buffer) const {
  const LImageFormat& f = imageFormat;
  if (aspectRatio.num != 0 && aspectRatio.den != 0) {
    char ratio[260];
    aspectRatio.GetName(ratio);
    tplsnprintf(buffer, 260, "%d x %d [%s], %.2lf fps, %s", f.width, f.height, ratio, frameRate, PixelFamily(f.pf));
  } else {
    tplsnprintf(buffer, 260, "%d x %d, %.2lf fps, %s", f.width, f.height, frameRate, PixelFamily(f.pf));
  }
  return buffer;
}
