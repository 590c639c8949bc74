#include "llib/effects/transition_dialogs.h"

#include <algorithm>
#include <atomic>

namespace {

// The digits of the duration the Slide and Bounce dialogs show.
constexpr int kSlideDecimals = 3;

// Used while nothing is installed, so callers get a usable reference and need no null test.
LVideoTransitionPropertiesDialogs cancelled;
// Atomic, so one thread can install dialogs while another looks them up. This covers the pointer
// alone: the object is not owned here and must outlive every dialog opened through it.
std::atomic<LVideoTransitionPropertiesDialogs*> installed{nullptr};

// Reads the settings, runs the dialog on them and the duration, and only
// when it is confirmed writes both back.
template <class Settings, class Run>
bool EditWith(QMTransitionBase& transition, int maximum, Run run) {
  Settings settings(transition.GetCustomData());
  // The dialog starts within its limit: 3000 ms with a maximum of 2000 opens at 2000.
  int duration = std::min(transition.GetDuration(), maximum);
  // The dialog has worked on local copies, so leaving here discards all edits.
  if (!run(settings, duration)) return false;
  // The settings text with its ending zero has to fit in these 260 bytes.
  char text[260];
  settings.GetCustomData(text);
  transition.SetCustomData(text);
  // Keeps a transition that lies wholly before the cut on that side.
  transition.SplitDuration(duration);
  return true;
}

}  // namespace

// These defaults leave their arguments alone and return false, which the callers read as
// cancelled.
bool LVideoTransitionPropertiesDialogs::BaseOpen(LWindow*, int&, int) { return false; }
bool LVideoTransitionPropertiesDialogs::BlindsOpen(LWindow*, bool&, uint32_t&, int&, int) { return false; }
bool LVideoTransitionPropertiesDialogs::DoorsOpen(LWindow*, bool&, bool&, bool&, int&, int) { return false; }
bool LVideoTransitionPropertiesDialogs::CubeSpinOpen(LWindow*, float&, int&, bool&, int&, int) { return false; }
bool LVideoTransitionPropertiesDialogs::TileFlipOpen(LWindow*, uint32_t&, uint32_t&, uint32_t&, bool&, bool&, int&,
                                                     int) {
  return false;
}
bool LVideoTransitionPropertiesDialogs::ZoomOpen(LWindow*, LVideoTransitionZoomProperties&, int&, int) { return false; }
bool LVideoTransitionPropertiesDialogs::SlideOpen(LWindow*, LVideoTransitionSlideProperties&, int&, int, int) {
  return false;
}
bool LVideoTransitionPropertiesDialogs::BounceOpen(LWindow*, LVideoTransitionSlideProperties&, int&, int&, int, int) {
  return false;
}

// Null takes the dialogs out again and brings back the cancelled answers.
void LVideoTransitionSetPropertiesDialogs(LVideoTransitionPropertiesDialogs* dialogs) { installed.store(dialogs); }

LVideoTransitionPropertiesDialogs& LVideoTransitionGetPropertiesDialogs() {
  // Loaded once, so the pointer tested is the one used even if another thread installs a new one
  // in between.
  LVideoTransitionPropertiesDialogs* dialogs = installed.load();
  return dialogs ? *dialogs : cancelled;
}

bool QMTransitionPropertiesDialogZoomOpen(LWindow* parent, QMTransitionBase& transition, int maximum) {
  // Capturing by reference is fine because EditWith runs the function before it returns.
  return EditWith<LVideoTransitionZoomProperties>(transition, maximum, [&](auto& settings, int& duration) {
    return LVideoTransitionGetPropertiesDialogs().ZoomOpen(parent, settings, duration, maximum);
  });
}

bool QMTransitionPropertiesDialogSlideOpen(LWindow* parent, QMTransitionBase& transition, int maximum) {
  return EditWith<LVideoTransitionSlideProperties>(transition, maximum, [&](auto& settings, int& duration) {
    return LVideoTransitionGetPropertiesDialogs().SlideOpen(parent, settings, duration, maximum, kSlideDecimals);
  });
}

// Bounce edits the same slide properties as Slide, with the number of bounces beside them.
bool QMTransitionPropertiesDialogBounceOpen(LWindow* parent, QMTransitionBase& transition, int maximum) {
  return EditWith<LVideoTransitionBounceSettings>(transition, maximum, [&](auto& settings, int& duration) {
    return LVideoTransitionGetPropertiesDialogs().BounceOpen(parent, settings.slide, settings.bounces, duration,
                                                             maximum, kSlideDecimals);
  });
}

bool QMTransitionPropertiesDialogDoorsOpen(LWindow* parent, QMTransitionBase& transition, int maximum) {
  return EditWith<LVideoTransitionDoorsSettings>(transition, maximum, [&](auto& settings, int& duration) {
    // Three bools in a row: the compiler would accept them in any order, so they must match the
    // parameters of DoorsOpen.
    return LVideoTransitionGetPropertiesDialogs().DoorsOpen(parent, settings.sideDoors, settings.zoom,
                                                            settings.closing, duration, maximum);
  });
}

bool QMTransitionPropertiesDialogBlindsOpen(LWindow* parent, QMTransitionBase& transition, int maximum) {
  return EditWith<LVideoTransitionBlindsSettings>(transition, maximum, [&](auto& settings, int& duration) {
    // The fields are passed by reference, so the dialog writes straight into the settings that
    // EditWith turns back into text.
    return LVideoTransitionGetPropertiesDialogs().BlindsOpen(parent, settings.horizontal, settings.count, duration,
                                                             maximum);
  });
}

bool QMTransitionPropertiesDialogCubeSpinOpen(LWindow* parent, QMTransitionBase& transition, int maximum) {
  return EditWith<LVideoTransitionCubeSpinSettings>(transition, maximum, [&](auto& settings, int& duration) {
    return LVideoTransitionGetPropertiesDialogs().CubeSpinOpen(parent, settings.distance, settings.direction,
                                                               settings.sineCurve, duration, maximum);
  });
}

bool QMTransitionPropertiesDialogTileFlipOpen(LWindow* parent, QMTransitionBase& transition, int maximum) {
  return EditWith<LVideoTransitionTileFlipSettings>(transition, maximum, [&](auto& settings, int& duration) {
    // Three whole numbers and then two bools; columns and rows swapped would compile and turn the
    // grid, 5 by 3 into 3 by 5.
    return LVideoTransitionGetPropertiesDialogs().TileFlipOpen(parent, settings.columns, settings.rows,
                                                               settings.order, settings.jitter, settings.perspective,
                                                               duration, maximum);
  });
}
