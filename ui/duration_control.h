// QMDurationControl: the in-to-out length of a preview's clip, shown as "(00:00:04.000)";
// never clickable.
#pragma once

#include "ui/video_position_control.h"

class QMDurationControl : public LVideoPositionControl {
public:
  void Prepaint(LPaintContext& ctx) override;
  // The colour the text is drawn in: grey while disabled, the highlight colour when
  // highlighted, the button text colour otherwise.
  LGuiColorRef TextColour() const;
  // "(%s)" of the time.
  void GetDurationText(char* text) const;

  bool highlight = false;
};
