// QMSubtitleClip: one subtitle of a sequence's subtitle track, a text clip (kind 4) shown
// from its start offset on the sequence's timeline for its duration (out - in, with the
// in point kept at 0). What the sequence reads of a subtitle is its timing and render
// state; its text, style, record and picture come with the subtitle editor's kinds.
#pragma once

#include <cstdint>

#include "project/clip.h"

class QMSubtitleClip : public QMClip {
public:
  // The full length and the out point both.
  int SetDuration(int value) override {
    QMClip::SetDuration(value);
    return SetOut(value);
  }
  int64_t GetOffsetEnd() const { return int64_t(startOffset) + GetDuration(false); }

  int32_t startOffset = 0;  // ms on the sequence's timeline

protected:
  QMSubtitleClip() : QMClip(kQMClipText) {}
  QMSubtitleClip(const QMSubtitleClip& other) = default;
};
