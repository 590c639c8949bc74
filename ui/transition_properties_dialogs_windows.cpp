/*
 * Forwards every opener of the transition properties interface to the free function that builds
 * and runs the matching window dialog. Arguments pass through unchanged and the function's bool
 * comes back as it is. The settings and the duration are references, so what a dialog writes lands
 * directly in the caller's variables. The object keeps nothing between calls.
 */
#include "ui/transition_properties_dialogs_windows.h"

#include "ui/transition_dialogs.h"
#include "ui/transition_slide_dialogs.h"

bool QMTransitionPropertiesDialogsWindows::BaseOpen(LWindow* parent, int& duration, int maximum) {
  return LVideoTransitionPropertiesDialogBaseOpen(parent, duration, maximum);
}

bool QMTransitionPropertiesDialogsWindows::BlindsOpen(LWindow* parent, bool& horizontal, uint32_t& count,
                                                      int& duration, int maximum) {
  return LVideoTransitionPropertiesDialogBlindsOpen(parent, horizontal, count, duration, maximum);
}

bool QMTransitionPropertiesDialogsWindows::DoorsOpen(LWindow* parent, bool& sideDoors, bool& zoom, bool& closing,
                                                     int& duration, int maximum) {
  return LVideoTransitionPropertiesDialogDoorsOpen(parent, sideDoors, zoom, closing, duration, maximum);
}

bool QMTransitionPropertiesDialogsWindows::CubeSpinOpen(LWindow* parent, float& distance, int& direction,
                                                        bool& sineCurve, int& duration, int maximum) {
  return LVideoTransitionPropertiesDialogCubeSpinOpen(parent, distance, direction, sineCurve, duration, maximum);
}

bool QMTransitionPropertiesDialogsWindows::TileFlipOpen(LWindow* parent, uint32_t& columns, uint32_t& rows,
                                                        uint32_t& order, bool& jitter, bool& perspective,
                                                        int& duration, int maximum) {
  return LVideoTransitionPropertiesDialogTileFlipOpen(parent, columns, rows, order, jitter, perspective, duration,
                                                      maximum);
}

bool QMTransitionPropertiesDialogsWindows::ZoomOpen(LWindow* parent, LVideoTransitionZoomProperties& properties,
                                                    int& duration, int maximum) {
  return LVideoTransitionPropertiesDialogZoomOpen(parent, properties, duration, maximum);
}

// False does not mean an untouched record: the ease list writes easeMode into properties as soon
// as an item is chosen, so a caller that needs the old value after a cancel has to pass a copy.
bool QMTransitionPropertiesDialogsWindows::SlideOpen(LWindow* parent, LVideoTransitionSlideProperties& properties,
                                                     int& duration, int maximum, int decimals) {
  return LVideoTransitionPropertiesDialogSlideOpen(parent, properties, duration, maximum, decimals);
}

// properties.easeMode becomes 0 when the dialog is set up, whatever the answer, while bounces is
// written on OK only, from a slider that runs from 1 to 5.
bool QMTransitionPropertiesDialogsWindows::BounceOpen(LWindow* parent, LVideoTransitionSlideProperties& properties,
                                                      int& bounces, int& duration, int maximum, int decimals) {
  return LVideoTransitionPropertiesDialogBounceOpen(parent, properties, bounces, duration, maximum, decimals);
}
