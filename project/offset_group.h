// QMOffsetGroup: the track clips that closing a gap moves by one offset together. It
// refers to them and owns none.
#pragma once

#include "llib/gen/ref_list.h"
#include "project/track_clip.h"

class QMOffsetGroup : public LRefList<QMTrackClip> {};
