// Where the children of a preview pane go, from the bottom up: the control panel, the ruler,
// the thumbnail strip or the small waveform, the view-region bar, and the picture area above
// (the waveform for sound, else the main picture with the previous and next frames beside
// it while stopped).
#pragma once

#include "llib/gen/rectangle.h"

struct QMClipPreviewLayoutInput {
  int kind;
  int width, height;
  bool sound;           // the active clip is of type 5
  bool prevNext;        // this kind's previous-and-next-frames setting
  bool playing;
};

struct QMClipPreviewPlace {
  bool shown = false;
  LRectangle rect;  // x, y, x + width, y + height
};

struct QMClipPreviewLayout {
  QMClipPreviewPlace panel, ruler, strip, smallWave, viewRegionBar, wave, main, previous, next;
};

QMClipPreviewLayout QMLayoutClipPreview(const QMClipPreviewLayoutInput& in);
