// QMGUIVideoCacheRegion: a stretch of a clip that the preview cache covers, in ms.
#pragma once

#include "llib/gen/owning_list.h"

class QMGUIVideoCacheRegion : public LListable {
public:
  QMGUIVideoCacheRegion(int startMs = 0, int endMs = 0) : start(startMs), end(endMs) {}
  int start;
  int end;
};
