// QMClipOpenSourceFlags: the options with which the engine opens a clip as a video source.
// A null pointer in their place means no options.
#pragma once

#include <cstdint>

struct QMClipOpenSourceFlags {
  bool useCache = false;             // a video clip may play from its fully rendered preview cache
  bool nestedUseCache = false;       // handed to a nested sequence as its use-cache option
  bool clipSpeed = false;            // a track clip applies its own speed change
  bool reverse = false;              // a negative speed plays backwards, else its magnitude is used
  int32_t stereoMode = 0;            // the stereoscopic output mode
  bool keepStereoFormat = false;     // a clip whose own stereoscopic format is 6 or 7 keeps it
  bool backgroundRendering = false;  // for the effect stage, and a nested sequence's read-ahead
};
