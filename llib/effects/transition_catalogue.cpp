/*
 * Answers questions about a transition type from one constant table whose index is the type
 * number. Lookups go through Find, which turns a number outside the table into null, and each
 * function then picks its own neutral answer. Creating a transition reads the table twice: once
 * for the function that makes the object, and again when the base constructor fetches the default
 * settings for its type.
 */
#include "llib/effects/transition_catalogue.h"

#include "llib/effects/transition_dialogs.h"
#include "llib/effects/transition_types.h"

namespace {

using Renderer = LVideoTransitionRenderer;

// The last two members have defaults, so a row for a type that only has a duration can leave them
// out.
struct CatalogueEntry {
  // Repeats the row's index, so that the compiler can check the order of the table.
  int type;
  const char* name;
  Renderer renderer;
  // Null where the type has no class; the caller owns what it returns.
  QMTransitionBase* (*create)();
  const char* settings = "";
  QMTransitionPropertiesOpener opener = nullptr;
};

// Gives each class a plain function whose address fits in the constant table; the class needs a
// constructor without arguments.
template <class Transition>
QMTransitionBase* New() {
  return new Transition();
}

// Types 38 and 39 share one class and differ only in this argument.
template <bool kHorizontal>
QMTransitionBase* NewRandomLines() {
  return new QMTransitionRandomLines(kHorizontal);
}

// Indexed by type number.
constexpr CatalogueEntry kCatalogue[] = {
  {0, "No Transition", Renderer::kNone, nullptr},
  {1, "Fade", Renderer::kFade, New<QMTransitionFadeToBlack>},
  {2, "Cross Fade", Renderer::kFade, New<QMTransitionFadeCross>},
  {3, "Fade through white", Renderer::kFade, New<QMTransitionFadeToWhite>},
  {4, "Wipe - Bottom to Top", Renderer::kMask, New<QMTransitionWipeBT>},
  {5, "Wipe - Top to Bottom", Renderer::kMask, New<QMTransitionWipeTB>},
  {6, "Wipe - Left to Right", Renderer::kMask, New<QMTransitionWipeLR>},
  {7, "Wipe - Right to Left", Renderer::kMask, New<QMTransitionWipeRL>},
  {8, "Reveal - Bottom to Top", Renderer::kMask, New<QMTransitionRevealBT>},
  {9, "Reveal - Top to Bottom", Renderer::kMask, New<QMTransitionRevealTB>},
  {10, "Reveal - Left to Right", Renderer::kMask, New<QMTransitionRevealLR>},
  {11, "Reveal - Right to Left", Renderer::kMask, New<QMTransitionRevealRL>},
  {12, "Split - Horizontal, In", Renderer::kMask, New<QMTransitionSplitHIn>},
  {13, "Split - Horizontal, Out", Renderer::kMask, New<QMTransitionSplitHOut>},
  {14, "Split - Vertical, In", Renderer::kMask, New<QMTransitionSplitVIn>},
  {15, "Split - Vertical, Out", Renderer::kMask, New<QMTransitionSplitVOut>},
  {16, "Fan - Bottom to Top", Renderer::kMask, New<QMTransitionFanBT>},
  {17, "Fan - Top to Bottom", Renderer::kMask, New<QMTransitionFanTB>},
  {18, "Radial - Clockwise", Renderer::kMask, New<QMTransitionRadialCW>},
  {19, "Radial - Counter-Clockwise", Renderer::kMask, New<QMTransitionRadialCCW>},
  {20, "Radial (Smooth) - Clockwise", Renderer::kMask, New<QMTransitionRadialSmoothCW>},
  {21, "Radial (Smooth) - Counter-Clockwise", Renderer::kMask, New<QMTransitionRadialSmoothCCW>},
  {22, "Circle", Renderer::kMask, New<QMTransitionCircle>},
  {23, "Diamond", Renderer::kMask, New<QMTransitionDiamond>},
  {24, "Heart", Renderer::kMask, New<QMTransitionHeart>},
  {25, "Rectangle", Renderer::kMask, New<QMTransitionRectangle>},
  {26, "Star", Renderer::kMask, New<QMTransitionStar>},
  {27, "Checker Board", Renderer::kMask, New<QMTransitionCheckerboard>},
  {28, "Dissolve Rough", Renderer::kMask, New<QMTransitionDissolveRough>},
  {29, "Shatter", Renderer::kOpenGL, New<QMTransitionShatter>},
  {30, "Squares", Renderer::kMask, New<QMTransitionSquares>},
  {31, "Flip", Renderer::kOpenGL, New<QMTransitionFlip>},
  {32, "Page Curl", Renderer::kOpenGL, New<QMTransitionPageCurl>},
  {33, "Roll", Renderer::kOpenGL, New<QMTransitionRoll>},
  {34, "Zoom", Renderer::kOpenGL, New<QMTransitionZoom>, "0.0 0.0 0.0 0.0", QMTransitionPropertiesDialogZoomOpen},
  {35, "Slide", Renderer::kOpenGL, New<QMTransitionSlide>, "0 50 100 50 0 3", QMTransitionPropertiesDialogSlideOpen},
  {36, "", Renderer::kNone, nullptr},  // never assigned
  {37, "Dissolve", Renderer::kMask, New<QMTransitionDissolve>},
  {38, "Horizontal Lines", Renderer::kMask, NewRandomLines<true>},
  {39, "Vertical Lines", Renderer::kMask, NewRandomLines<false>},
  {40, "Cube Spin", Renderer::kOpenGL, New<QMTransitionCubeSpin>, "0 1 1", QMTransitionPropertiesDialogCubeSpinOpen},
  {41, "Bounce", Renderer::kOpenGL, New<QMTransitionBounce>, "50 100 50 0 0 3 3",
   QMTransitionPropertiesDialogBounceOpen},
  {42, "Doors", Renderer::kOpenGL, New<QMTransitionDoors>, "1 1 0", QMTransitionPropertiesDialogDoorsOpen},
  {43, "Blinds", Renderer::kOpenGL, New<QMTransitionBlinds>, "0 5", QMTransitionPropertiesDialogBlindsOpen},
  {44, "Tile Flip", Renderer::kOpenGL, New<QMTransitionTileFlip>, "5 5 0 1 1",
   QMTransitionPropertiesDialogTileFlipOpen},
};
// Catches a row that was swapped, left out or put in the wrong place, which would give a type
// another one's name and class.
constexpr bool IsIndexedByType() {
  for (int i = 0; i <= kVideoTransitionLastType; ++i) {
    if (kCatalogue[i].type != i) return false;
  }
  return true;
}
// The size is tested first, so a short table fails there before the loop could read past its end.
// A new type needs both its row and a higher kVideoTransitionLastType; now 45 rows stand for 0 to
// 44.
static_assert(sizeof kCatalogue / sizeof kCatalogue[0] == kVideoTransitionLastType + 1 && IsIndexedByType());

// Types 0 and 36 do have a row, so a found entry does not mean that the type can be created.
const CatalogueEntry* Find(int type) {
  if (type < 0 || type > kVideoTransitionLastType) return nullptr;
  return &kCatalogue[type];
}

}  // namespace

// An unknown number and a row without a class both end in an empty pointer, which callers have to
// test.
LPtr<QMTransitionBase> QMTransitionCreate(int type) {
  const CatalogueEntry* entry = Find(type);
  return LPtr<QMTransitionBase>(entry && entry->create ? entry->create() : nullptr);
}

LPtr<QMTransitionBase> QMTransitionCopy(const QMTransitionBase& transition) {
  LPtr<QMTransitionBase> copy = QMTransitionCreate(transition.GetType());
  // The new object's fresh handle is overwritten by the original's, so both answer to the same
  // handle afterwards. The assignment is the base class's and is not virtual: a member added to a
  // derived class would not be copied, only what the base holds.
  if (copy) *copy = transition;
  return copy;
}

// Type 0 has a name to show, "No Transition", while 36 and unknown numbers give an empty one.
const char* LVideoTransitionGetName(int type) {
  const CatalogueEntry* entry = Find(type);
  return entry ? entry->name : "";
}

LVideoTransitionRenderer LVideoTransitionGetRenderer(int type) {
  const CatalogueEntry* entry = Find(type);
  return entry ? entry->renderer : Renderer::kNone;
}

// The base constructor calls this for each new transition. The result is not null and points to
// constant text, so it stays valid.
const char* LVideoTransitionGetDefaultSettings(int type) {
  const CatalogueEntry* entry = Find(type);
  return entry ? entry->settings : "";
}

// Null means either an unknown type or one without a dialog of its own; both lead to the plain
// duration dialog. In the table, rows with an opener are the ones with a settings text.
QMTransitionPropertiesOpener LVideoTransitionGetPropertiesOpener(int type) {
  const CatalogueEntry* entry = Find(type);
  return entry ? entry->opener : nullptr;
}
