// The transition properties dialogs the program installs for the model's openers: each
// runs the window dialog of its type.
#pragma once

#include "llib/effects/transition_dialogs.h"

// Lets code that knows only the LVideoTransitionPropertiesDialogs interface open window dialogs,
// with no dependency on the dialog classes. Each setting is a reference that holds the starting
// value on entry and can receive the user's choice, while maximum and decimals go in by value. It
// adds no data members, so an object has no state to set up first.
class QMTransitionPropertiesDialogsWindows : public LVideoTransitionPropertiesDialogs {
public:
  bool BaseOpen(LWindow* parent, int& duration, int maximum) override;
  bool BlindsOpen(LWindow* parent, bool& horizontal, uint32_t& count, int& duration, int maximum) override;
  bool DoorsOpen(LWindow* parent, bool& sideDoors, bool& zoom, bool& closing, int& duration, int maximum) override;
  bool CubeSpinOpen(LWindow* parent, float& distance, int& direction, bool& sineCurve, int& duration,
                    int maximum) override;
  bool TileFlipOpen(LWindow* parent, uint32_t& columns, uint32_t& rows, uint32_t& order, bool& jitter,
                    bool& perspective, int& duration, int maximum) override;
  bool ZoomOpen(LWindow* parent, LVideoTransitionZoomProperties& properties, int& duration, int maximum) override;
  bool SlideOpen(LWindow* parent, LVideoTransitionSlideProperties& properties, int& duration, int maximum,
                 int decimals) override;
  bool BounceOpen(LWindow* parent, LVideoTransitionSlideProperties& properties, int& bounces, int& duration,
                  int maximum, int decimals) override;
};
