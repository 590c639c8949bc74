// QMVideoFileManagerOpenSourceParams: what a clip asks of the engine's shared media opener
// when it opens its file as a picture: the file, the output format, the length for stills,
// the picture's rotation, forced display and crop aspects and flips, and for stereoscopic
// sources their format, output mode and view stretch. The default values change nothing:
// a stereo format of -1 adds no stereoscopic stage at all.
#pragma once

#include <cstdint>
#include <cstring>

#include "llib/gen/aspect_ratio.h"
#include "llib/gen/string_long.h"
#include "llib/media/video_format.h"

struct QMVideoFileManagerOpenSourceParams {
  // False opens a video file directly, without its frame-accurate index.
  bool useIndex = true;
  LStringLongTemplate<char> filePath;
  LVideoFormat format;
  int32_t duration = 0;  // ms
  int32_t rotation = 0;  // degrees
  LAspectRatio stretch;  // 0:0 none
  LAspectRatio crop;     // 0:0 none
  bool flipHorizontal = false;
  bool flipVertical = false;
  int32_t stereoFormat = -1;
  int32_t stereoMode = -1;
  bool stereoStretch = false;

  // Whether a source opened for one serves the other: the frame rate plays no part, since
  // the stages deliver any rate asked of them; the path is compared with case.
  bool operator==(const QMVideoFileManagerOpenSourceParams& other) const {
    const LImageFormat& a = format.imageFormat;
    const LImageFormat& b = other.format.imageFormat;
    return useIndex == other.useIndex && format.aspectRatio == other.format.aspectRatio &&
           a.width == b.width && a.height == b.height && a.pf == b.pf && rotation == other.rotation &&
           stretch == other.stretch && crop == other.crop && flipHorizontal == other.flipHorizontal &&
           flipVertical == other.flipVertical && stereoFormat == other.stereoFormat &&
           stereoMode == other.stereoMode && stereoStretch == other.stereoStretch &&
           duration == other.duration && std::strcmp(filePath.GetString(), other.filePath.GetString()) == 0;
  }
};
