// QMVideoFileManagerOpenSourceParams: what a clip asks of the engine's shared media opener
// when it opens its file as a picture: the file, the output format, the length for stills,
// the picture's rotation, forced display and crop aspects and flips, and for stereoscopic
// sources their format, output mode and view stretch. The default values change nothing.
#pragma once

#include <cstdint>

#include "llib/gen/aspect_ratio.h"
#include "llib/gen/string_long.h"
#include "llib/media/video_format.h"

struct QMVideoFileManagerOpenSourceParams {
  LStringLongTemplate<char> filePath;
  LVideoFormat format;
  int32_t duration = 0;  // ms
  int32_t rotation = 0;  // degrees
  LAspectRatio stretch;  // 0:0 none
  LAspectRatio crop;     // 0:0 none
  bool flipHorizontal = false;
  bool flipVertical = false;
  int32_t stereoFormat = 0;
  int32_t stereoMode = 0;
  bool stereoStretch = false;
};
