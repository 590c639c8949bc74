// The grey masks of the mask transitions: for every pixel the moment it turns from
// clip A to clip B, dark first. Drawn on an opaque BGRA picture with the grey in every
// colour byte; wipes and splits are painted, fans, radials and shapes computed per pixel,
// dissolves and squares drawn from an LRandFast.
#pragma once

#include "llib/graphics/image_buffer.h"

// False for a type whose mask is a shipped picture or that has no mask, and for a
// picture that is not BGRA.
bool LDrawVideoTransitionMask(int type, LImageBuffer& picture);
// True for a type whose mask is drawn in less time than a cached copy of it loads: the
// nested shapes.
bool LIsVideoTransitionMaskQuickToDraw(int type);
