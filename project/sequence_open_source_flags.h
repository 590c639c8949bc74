// QMSequenceOpenSourceFlags: the options with which a sequence becomes a video source;
// the defaults are those of a sequence opened with no options.
#pragma once

#include <cstdint>

struct QMSequenceOpenSourceFlags {
  bool subtitles = true;          // drawn only when the sequence shows its subtitles too
  bool useCache = true;           // clips may play from the preview cache; nested sequences inherit it
  bool startCaching = true;       // tracks queue preview-cache jobs for what the cache lacks
  bool region = true;             // cut to the sequence's in..out; else its full length
  int32_t subtitleAreaWidth = 0;  // pixels of the centred subtitle area; 0: the frame's
  int32_t subtitleAreaHeight = 0;
  int32_t stereoMode = 0;         // the clips' stereoscopic output mode
  bool keepStereoFormat = true;   // clips of stereoscopic format 6 or 7 keep it
  bool readAhead = false;         // a read-ahead thread per track, background effect rendering
};
