// The transition catalogue: type numbers 1 to 44 (36 is not assigned)
// turned into new transitions with their defaults, copies, display names,
// the renderer family that draws each type and the default settings texts.
// Numbers outside the catalogue give no transition and an empty name.
#pragma once

#include "llib/effects/transition.h"
#include "llib/gen/owning_ptr.h"

// The highest type number this program knows; a project line with a
// greater one comes from a newer program.
inline constexpr int kVideoTransitionLastType = 44;

enum class LVideoTransitionRenderer {
  kNone,
  kFade,    // fades through black or white, cross fade
  kMask,    // a mask picture between the clips
  kOpenGL,  // drawn offscreen with OpenGL
};

// A new transition with a fresh handle and its type's defaults; none for 0,
// 36 and numbers outside 1 to 44.
LPtr<QMTransitionBase> QMTransitionCreate(int type);
// A transition of the same type with the same handle, clips, durations and
// settings; none when the type has no class.
LPtr<QMTransitionBase> QMTransitionCopy(const QMTransitionBase& transition);
// "" for 36 and numbers outside the catalogue.
const char* LVideoTransitionGetName(int type);
LVideoTransitionRenderer LVideoTransitionGetRenderer(int type);
// The settings text a new transition of the type starts with; "" for types
// without settings.
const char* LVideoTransitionGetDefaultSettings(int type);

// Edits a transition of a type with settings of its own (settings and
// duration) up to a maximum duration; true when confirmed.
using QMTransitionPropertiesOpener = bool (*)(LWindow* parent, QMTransitionBase& transition, int maximum);
// Null for the types that only have a duration to edit.
QMTransitionPropertiesOpener LVideoTransitionGetPropertiesOpener(int type);
