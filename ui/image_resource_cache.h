// The process-wide cache of numbered pictures of the program's resources (the effects
// browser's), so that each loads once a run however many browsers open. A picture that
// does not load is cached as invalid too. Main thread only.
#pragma once

#include "llib/graphics/image_buffer.h"

struct QMImageResourceCache {
  QMImageResourceCache* next = nullptr;
  LImageBuffer picture;
  int number = 0;
};

// The cached PNG picture of that number, loaded on a miss; callers test it for validity.
// The reference lasts until the cache is emptied.
const LImageBuffer& QMImageResourceCacheListLoadResource(int number);
// Empties the cache (at exit; a test with its own resources folder).
void QMImageResourceCacheListClear();
