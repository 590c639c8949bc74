// QMTrackClip: clip kind 7, a project clip placed on a track of a sequence. The document
// finds track clips through their sequences and hands them out as such; what a track clip
// holds (the clip it shows, its offset, its transition and fade-in) is declared with the
// track clip's own operations.
#pragma once

#include "project/clip.h"

class QMTrackClip : public QMClip {
protected:
  QMTrackClip() : QMClip(kQMClipTrackClip) {}
  QMTrackClip(const QMTrackClip& other) = default;
};
