// The properties dialogs of transitions, as the model runs them. The window
// layer installs the dialogs themselves (LVideoTransitionPropertiesDialogs);
// until it does, every dialog answers "cancelled" and nothing changes. The
// openers turn a transition's settings text into dialog values and back and
// split the confirmed duration; they run on the main thread.
#pragma once

#include <cstdint>

#include "llib/effects/transition.h"
#include "llib/effects/transition_settings.h"

class LWindow;

// Each runs its modal dialog over the parent and answers true on OK; the
// values it is given by reference are written only then. Durations are ms,
// up to the maximum; decimals is the number of digits the duration shows.
class LVideoTransitionPropertiesDialogs {
public:
  virtual ~LVideoTransitionPropertiesDialogs() = default;

  virtual bool BaseOpen(LWindow* parent, int& duration, int maximum);
  virtual bool BlindsOpen(LWindow* parent, bool& horizontal, uint32_t& count, int& duration, int maximum);
  virtual bool DoorsOpen(LWindow* parent, bool& sideDoors, bool& zoom, bool& closing, int& duration, int maximum);
  virtual bool CubeSpinOpen(LWindow* parent, float& distance, int& direction, bool& sineCurve, int& duration,
                            int maximum);
  virtual bool TileFlipOpen(LWindow* parent, uint32_t& columns, uint32_t& rows, uint32_t& order, bool& jitter,
                            bool& perspective, int& duration, int maximum);
  virtual bool ZoomOpen(LWindow* parent, LVideoTransitionZoomProperties& properties, int& duration, int maximum);
  virtual bool SlideOpen(LWindow* parent, LVideoTransitionSlideProperties& properties, int& duration, int maximum,
                         int decimals);
  virtual bool BounceOpen(LWindow* parent, LVideoTransitionSlideProperties& properties, int& bounces, int& duration,
                          int maximum, int decimals);
};

// The dialogs every opener runs from then on; null brings back the ones that
// answer "cancelled". The caller keeps them alive while installed.
void LVideoTransitionSetPropertiesDialogs(LVideoTransitionPropertiesDialogs* dialogs);
LVideoTransitionPropertiesDialogs& LVideoTransitionGetPropertiesDialogs();

// The openers of the types with settings of their own: the settings text
// and the duration are changed only when the dialog is confirmed.
bool QMTransitionPropertiesDialogZoomOpen(LWindow* parent, QMTransitionBase& transition, int maximum);
bool QMTransitionPropertiesDialogSlideOpen(LWindow* parent, QMTransitionBase& transition, int maximum);
bool QMTransitionPropertiesDialogBounceOpen(LWindow* parent, QMTransitionBase& transition, int maximum);
bool QMTransitionPropertiesDialogDoorsOpen(LWindow* parent, QMTransitionBase& transition, int maximum);
bool QMTransitionPropertiesDialogBlindsOpen(LWindow* parent, QMTransitionBase& transition, int maximum);
bool QMTransitionPropertiesDialogCubeSpinOpen(LWindow* parent, QMTransitionBase& transition, int maximum);
bool QMTransitionPropertiesDialogTileFlipOpen(LWindow* parent, QMTransitionBase& transition, int maximum);
